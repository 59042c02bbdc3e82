/*
 * Runs platform::UrlClient against loopback servers. The tests cover a normal GET with its request
 * head and body limit, replies and addresses that must give no answer, and a cancel from another
 * thread while the server stays silent. Each Get returns an optional, empty when there was no
 * usable answer; a 404 still counts as an answer.
 */
#include "platform/core/UrlClient.h"

#include "LoopbackHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr uint32_t kTimeoutSeconds = 30;

// Polls a condition in short turns, up to a generous limit.
template <typename Condition>
bool Eventually(Condition condition)
{
    // 3000 turns of 10 ms make at least 30 seconds before it gives up.
    for (int turn = 0; turn < 3000; ++turn) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(UrlClientTest, AGetGivesTheStatusAndBodyOfTheAnswer)
{
    LoopbackHttp server("HTTP/1.1 404 Not Found\r\nX: y\r\n\r\n0123456789");
    platform::UrlClient client(kTimeoutSeconds);
    const std::optional<platform::UrlAnswer> answer = client.Get(server.Url("/tiles/a?x=1&y=2"), 100);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->body, "0123456789");

    // The second argument caps the body: with 4, the ten digits come back as "0123".
    const std::optional<platform::UrlAnswer> head = client.Get(server.Url(), 4);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->body, "0123");

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /tiles/a?x=1&y=2 HTTP/1.0\r\n", 0), 0u);
    EXPECT_NE(requests[0].find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nAccept: */*\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].rfind("GET / HTTP/1.0\r\n", 0), 0u);
}

TEST(UrlClientTest, WhatIsNoWebServerGivesNoAnswer)
{
    platform::UrlClient client(kTimeoutSeconds);
    // In turn: no status line, a head without its closing blank line, no bytes at all, and a
    // status of two digits.
    for (const char* reply :
         {"hello\r\n\r\nbody", "HTTP/1.0 200 OK\r\nno end of the head", "", "HTTP/1.0 20 OK\r\n\r\n"}) {
        LoopbackHttp server(reply);
        EXPECT_FALSE(client.Get(server.Url(), 10)) << reply;
    }
    LoopbackHttp stopped;
    stopped.Stop();
    EXPECT_FALSE(client.Get(stopped.Url(), 10)) << "nothing listens";
    for (const char* url : {"ftp://127.0.0.1/", "not an address", "http://", "ondra://map/x", ""})
        EXPECT_FALSE(client.Get(url, 10)) << url;
}

TEST(UrlClientTest, CancelEndsARequestTheServerNeverAnswers)
{
    LoopbackHttp server;
    server.SetMode(LoopbackHttp::Mode::Silent);
    // A time limit far beyond the test's: only the cancel can end the request.
    platform::UrlClient client(3600);
    // Starts out filled, so the empty value checked below must have come from Get.
    std::optional<platform::UrlAnswer> answer{platform::UrlAnswer{}};
    std::thread request([&] { answer = client.Get(server.Url(), 10); });
    // Once the server has recorded the request, the client is waiting for the reply, so the cancel
    // meets a request under way.
    ASSERT_TRUE(Eventually([&] { return server.Requests().size() == 1; }));
    client.Cancel();
    // The join comes before answer is read, as the other thread writes it.
    request.join();
    EXPECT_FALSE(answer);
    // Later requests are refused without reaching the server.
    server.SetMode(LoopbackHttp::Mode::Answer);
    EXPECT_FALSE(client.Get(server.Url(), 10));
    // Still the one connection from the cancelled request, though the server would now answer.
    EXPECT_EQ(server.Accepted(), 1);
}

/*
 * Tests the HTTP client against loopback servers, both one with fixed answers and one that the
 * test answers by hand. Get blocks until it has a result, so hand-made answers come from a second
 * thread, joined before its results are read. An answer with any valid status counts as an answer,
 * while a broken reply, an unreachable server, an unusable address or a cancel gives an empty
 * optional. Cancel is called from another thread than the one waiting in Get, and its effect on
 * the client is lasting.
 */
#include "platform/core/UrlClient.h"

#include "support/TileServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr uint32_t kTimeoutSeconds = 60;

}  // namespace

TEST(UrlClientTest, AGetGivesTheStatusAndBodyOfTheAnswer)
{
    testsupport::TileServer server;
    platform::UrlClient client(kTimeoutSeconds);
    const std::optional<platform::UrlAnswer> home = client.Get(server.ProbeUrl(), 1000);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, 200);
    EXPECT_EQ(home->body, "<html><body>tiles</body></html>");
    // A 404 is still an answer, with its status and body, and not a failure.
    const std::optional<platform::UrlAnswer> missing = client.Get(server.Origin() + "/nothing?x=1", 1000);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "not found");
    // The second argument limits the body: 4 keeps "<htm" of the page, and 0 below gives an empty
    // body.
    const std::optional<platform::UrlAnswer> head = client.Get(server.ProbeUrl(), 4);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->body, "<htm");
    EXPECT_EQ(client.Get(server.ProbeUrl(), 0)->body, "");
}

TEST(UrlClientTest, TheRequestAsksForAnythingAtItsPathAndQuery)
{
    testsupport::TileServer listener(testsupport::TileServer::Answers::ByTest);
    std::string request;
    std::thread answer([&] { request = listener.AnswerOne("HTTP/1.0 204 No Content\r\n\r\n"); });
    platform::UrlClient client(kTimeoutSeconds);
    const std::optional<platform::UrlAnswer> answered = client.Get(listener.Origin() + "/tiles/a?x=1&y=2", 10);
    answer.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 204);
    EXPECT_EQ(request.rfind("GET /tiles/a?x=1&y=2 HTTP/1.0\r\n", 0), 0u);
    // The origin is the fixed prefix followed by the port, so cutting the prefix leaves the port
    // that the Host line must name.
    const std::string port = listener.Origin().substr(std::string("http://127.0.0.1:").size());
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + port + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nUser-Agent: OndraViewer"), std::string::npos);
}

TEST(UrlClientTest, WhatIsNoWebServerGivesNoAnswer)
{
    platform::UrlClient client(kTimeoutSeconds);
    // In turn: no status line, a head without its closing blank line, nothing at all, and a status
    // of two digits instead of three.
    for (const char* reply :
         {"hello\r\n\r\nbody", "HTTP/1.0 200 OK\r\nno end of the head", "", "HTTP/1.0 20 OK\r\n\r\n"}) {
        testsupport::TileServer listener(testsupport::TileServer::Answers::ByTest);
        std::thread answer([&] { listener.AnswerOne(reply); });
        EXPECT_FALSE(client.Get(listener.ProbeUrl(), 10)) << reply;
        answer.join();
    }
    testsupport::TileServer stopped;
    stopped.Stop();
    EXPECT_FALSE(client.Get(stopped.ProbeUrl(), 10)) << "nothing listens";
    // Another scheme, no scheme, no host and an empty address are all refused.
    for (const char* url : {"ftp://127.0.0.1/", "not an address", "http://", "ondra://map/x", ""})
        EXPECT_FALSE(client.Get(url, 10)) << url;
}

TEST(UrlClientTest, CancelEndsARequestTheServerNeverAnswers)
{
    testsupport::TileServer listener(testsupport::TileServer::Answers::ByTest);
    // A time limit far beyond the test's: only the cancel can end the request.
    platform::UrlClient client(3600);
    // It starts filled, so finding it empty at the end proves that Get returned nothing.
    std::optional<platform::UrlAnswer> answer{platform::UrlAnswer{}};
    std::thread request([&] { answer = client.Get(listener.ProbeUrl(), 10); });
    std::string asked;
    // This returns once the request has arrived, so the cancel below meets a client that is
    // already waiting.
    const int connection = listener.AcceptRequest(&asked);
    ASSERT_GE(connection, 0);
    ASSERT_FALSE(asked.empty()) << "the request was sent and the client waits for its answer";
    client.Cancel();
    request.join();
    EXPECT_FALSE(answer);
    // The connection stays open until the request has ended; closing it sooner could end the
    // request in place of the cancel.
    close(connection);

    // Later requests are refused without reaching any server.
    testsupport::TileServer server;
    EXPECT_FALSE(client.Get(server.ProbeUrl(), 10));
}

/*
 * Follows the update check from the downloaded text to the notice shown to the user. The version
 * is cut out of the server's answer, and an empty version stands for every failure on the way.
 * UpdateNotice then compares it with the running version and gives a text only when they differ.
 * The last test runs the download through CUpdateCheck, which does it on a thread of its own.
 */
#include "map/UpdateCheck.h"

#include "HostStrings.h"
#include "app/LangStrings.h"

#include "support/TileServer.h"

#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::u16string English(uint32_t id)
{
    // The static's initializer runs once, so the tables are registered at the first lookup and not
    // again.
    static const bool registered = (RegisterHostStringTables(), true);
    (void)registered;
    return LoadLangStringFor(kEnglishLanguage, id);
}

}  // namespace

TEST(UpdateCheckTest, TheVersionIsTheTextAfterItsMark)
{
    // Text without the mark gives nothing. With it, the whole leading run of its characters goes,
    // so "VER:EVER2.0" leaves "2.0", but text that begins with something else is kept whole.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"VER:2.0.1.0", u"2.0.1.0"},
        {u"VER:EVER2.0", u"2.0"},
        {u"2.0.1.0", u""},
        {u"VER:", u""},
        {u"x VER:2.0", u"x VER:2.0"},
        {u"", u""},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(VersionFromText(text), version) << std::string(text.begin(), text.end());
}

TEST(UpdateCheckTest, VersionTextIsDownloadedOnlyFromASuccessfulAnswer)
{
    platform::UrlClient client(60);
    testsupport::TileServer listener(testsupport::TileServer::Answers::ByTest);
    std::string request;
    // The download blocks until it is answered, so the answer comes from a second thread. The join
    // below must precede the look at the request, which that thread writes.
    std::thread answer([&] { request = listener.AnswerOne("HTTP/1.0 200 OK\r\n\r\nVER:2.0.1.0"); });
    EXPECT_EQ(DownloadVersionText(client, listener.Origin() + "/v.txt"), u"2.0.1.0");
    answer.join();
    EXPECT_EQ(request.rfind("GET /v.txt ", 0), 0u);

    testsupport::TileServer server;
    EXPECT_EQ(DownloadVersionText(client, server.Origin() + "/VER:1.txt"), u"") << "not found";
    EXPECT_EQ(DownloadVersionText(client, server.ProbeUrl()), u"") << "no version in the text";
    server.Stop();
    EXPECT_EQ(DownloadVersionText(client, server.ProbeUrl()), u"");
}

TEST(UpdateCheckTest, OnlyAnotherVersionIsOffered)
{
    EXPECT_FALSE(UpdateNotice(u"2.0.0.0", u"https://u/p.html", English));
    EXPECT_FALSE(UpdateNotice(u"", u"https://u/p.html", English));
    const std::optional<std::u16string> notice = UpdateNotice(u"2.0.1.0", u"https://u/p.html", English);
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, u"Update file is available. Be sure to move to the update web site?\r\n\r\n"
                       u"Current version : 2.0.0.0   →   Update version : 2.0.1.0\r\n\r\n\r\n\r\nURL : \r\n"
                       u"https://u/p.html");
    // A version of 5000 characters would overrun the notice, which is cut to its greatest length.
    EXPECT_EQ(UpdateNotice(std::u16string(5000, u'9'), u"https://u/p.html", English)->size(), kMaxUpdateNotice);
}

TEST(UpdateCheckTest, CheckReadsTheVendorsVersionFileOnItsOwnThread)
{
    testsupport::TileServer listener(testsupport::TileServer::Answers::ByTest);
    CUpdateCheck check(listener.Origin(), English);
    ASSERT_TRUE(check.Start());
    // The check asks from its own thread, so the test's thread is free to answer.
    const std::string request = listener.AnswerOne("HTTP/1.0 200 OK\r\n\r\nVER:2.0.0.0");
    ASSERT_TRUE(check.Wait(platform::kInfinite));
    EXPECT_EQ(request.rfind(std::string("GET ") + kUpdateVersionPath + " ", 0), 0u);
}

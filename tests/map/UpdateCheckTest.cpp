/*
 * Checks the update check from its text handling up to the whole threaded run: taking the version
 * out of a text, downloading that text, wording the notice, and CUpdateCheck doing its request.
 * Loopback servers supply the answers, and English supplies the notice's strings.
 */
#include "UpdateCheck.h"

#include "HostStrings.h"
#include "LangStrings.h"
#include "LoopbackHttp.h"

#include "platform/core/Event.h"

#include <gtest/gtest.h>

namespace {

std::u16string English(uint32_t id)
{
    // A function-local static, so the string tables are registered once, before the first load.
    static const bool registered = (RegisterHostStringTables(), true);
    (void)registered;
    return LoadLangStringFor(kEnglishLanguage, id);
}

}  // namespace

TEST(UpdateCheckTest, TheVersionIsTheTextAfterItsMark)
{
    // A text without the mark gives nothing, while one with the mark further in comes back whole.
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
    platform::UrlClient client(30);
    LoopbackHttp found("HTTP/1.0 200 OK\r\n\r\nVER:2.0.1.0");
    EXPECT_EQ(DownloadVersionText(client, found.Url("/v.txt")), u"2.0.1.0");
    EXPECT_EQ(found.Requests().at(0).rfind("GET /v.txt ", 0), 0u);
    // The body holds a well-formed version, so only the 404 status can make the result empty.
    LoopbackHttp missing("HTTP/1.0 404 Not Found\r\n\r\nVER:9");
    EXPECT_EQ(DownloadVersionText(client, missing.Url()), u"");
    // The port number outlives Stop, so the same address now refuses the connection.
    missing.Stop();
    EXPECT_EQ(DownloadVersionText(client, missing.Url()), u"");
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
    // A version of 5000 characters shows that the notice is cut to its limit.
    EXPECT_EQ(UpdateNotice(std::u16string(5000, u'9'), u"https://u/p.html", English)->size(), kMaxUpdateNotice);
}

TEST(UpdateCheckTest, CheckReadsTheVendorsVersionFileOnItsOwnThread)
{
    LoopbackHttp server("HTTP/1.0 200 OK\r\n\r\nVER:2.0.0.0");
    CUpdateCheck check(server.Url(""), English);
    ASSERT_TRUE(check.Start());
    // The request list is read only after this wait.
    ASSERT_TRUE(check.Wait(platform::kInfinite));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind(std::string("GET ") + kUpdateVersionPath + " ", 0), 0u);
}

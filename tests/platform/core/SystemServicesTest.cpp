/*
 * Checks small platform services against real process state: the language id taken from the
 * locale, opening a target through the desktop handler, the current folder and the system
 * parameters. Environment variables and the working folder belong to the whole process, so what a
 * test changes must be put back before the next one runs. Environment does so when it goes out of
 * scope, and the folder test returns to its starting folder itself.
 */
#include "platform/core/CurrentDirectory.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"
#include "platform/core/UserLanguage.h"
#include "platform/gfx/StockFonts.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/SystemParameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// Sets environment variables for the test's length.
class Environment {
public:
    void Set(const char* name, const char* value)
    {
        // The old value is copied into a string before setenv or unsetenv runs, since either may
        // invalidate the pointer that getenv gave.
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        // Undone newest first, so a name set twice ends at its first saved value: LC_ALL set to
        // Japanese and then to empty goes back to Japanese, then to what it was before the test.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        std::string value;
        // Tells a variable that was set but empty from one that was absent; the absent one is
        // unset again.
        bool had;
    };
    std::vector<Saved> m_saved;
};

TEST(UserLanguageTest, LocaleNamesGiveTheSystemsLanguageIds)
{
    // An id holds the language in its low ten bits and the regional variant above them: de_DE is
    // 1031 (0x407), de_AT is 3079 (0xC07). An unknown region falls back to the language's default,
    // as de_XX does, and an unknown language to 1033.
    const std::pair<const char*, uint16_t> cases[] = {
        {"ja_JP.UTF-8", 1041}, {"en_US.UTF-8", 1033},  {"C", 1033},           {"POSIX", 1033}, {"", 1033},
        {"en_GB", 2057},       {"en", 1033},           {"zh_TW.UTF-8", 1028}, {"zh_HK", 3076}, {"zh_CN", 2052},
        {"zh_SG", 2052},       {"zh", 2052},           {"de_DE.UTF-8", 1031}, {"de", 1031},    {"de_AT@euro", 3079},
        {"fr_FR", 1036},       {"fr", 1036},           {"es_ES", 3082},       {"es", 3082},    {"es_MX", 2058},
        {"it_IT", 1040},       {"ko_KR.EUC-KR", 1042}, {"ru_RU", 1049},       {"pt_BR", 1046}, {"pt", 2070},
        {"pt_PT", 2070},       {"nl_NL", 1043},        {"th_TH", 1054},       {"pl_PL", 1045}, {"cs_CZ", 1029},
        {"tr_TR", 1055},       {"ar_SA", 1025},        {"ar", 1025},          {"xx_YY", 1033}, {"de_XX", 1031},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(LangIdFromLocale(locale), id) << locale;
}

TEST(UserLanguageTest, LcAllComesBeforeLcMessagesAndLang)
{
    Environment env;
    env.Set("LC_ALL", "ja_JP.UTF-8");
    env.Set("LC_MESSAGES", "de_DE.UTF-8");
    env.Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 1041);
    // An empty LC_ALL counts as not set, so LC_MESSAGES decides next.
    env.Set("LC_ALL", "");
    EXPECT_EQ(GetUserDefaultLangID(), 1031);
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(GetUserDefaultLangID(), 1036);
    env.Set("LANG", nullptr);
    EXPECT_EQ(GetUserDefaultLangID(), 1033);
}

TEST(ShellOpenTest, TheDesktopHandlerGetsTheTargetAsOneArgumentWithoutAShell)
{
    char folder[] = "/tmp/shell_open_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = folder;
    const std::string script = base + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << base << "/args.tmp\"\nmv \"" << base
                          << "/args.tmp\" \"" << base << "/args\"\n";
    chmod(script.c_str(), 0755);
    Environment env;
    const char* path = std::getenv("PATH");
    // The folder goes in front so that this xdg-open is found before an installed one; the rest of
    // PATH stays because the script needs mv.
    env.Set("PATH", (base + ":" + (path ? path : "")).c_str());

    // Shell characters must arrive unexpanded, and a target that starts with a dash gets "./" in
    // front so that the handler can't take it for an option.
    const struct {
        const char16_t* target;
        const char* received;
    } cases[] = {
        {u"https://example.org/a b?x=1&y=$(touch /tmp/owned);", "https://example.org/a b?x=1&y=$(touch /tmp/owned);"},
        {u"--help", "./--help"},
        {u"/tmp/地図.html", "/tmp/地図.html"},
    };
    for (const auto& c : cases) {
        // Without this the wait would end at once on the previous case's arguments.
        unlink((base + "/args").c_str());
        EXPECT_GT(ShellExecute(nullptr, u"OPEN", c.target), 32);
        std::string args;
        // The handler runs in its own process, so its output is polled for, at most 1000 times 10
        // ms, about ten seconds.
        for (int i = 0; i < 1000 && ReadWholeFile(base + "/args", kMaxSettingsFileBytes, &args) != FileRead::Read; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(args, std::string("1\n") + c.received + "\n");
    }
    EXPECT_EQ(ShellExecute(nullptr, u"print", u"/tmp/x"), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecute(nullptr, u"open", u""), SE_ERR_NOASSOC);
    // With no handler to be found the result is a different code from that of an unsupported verb
    // or an empty target.
    env.Set("PATH", "/nonexistent");
    EXPECT_EQ(ShellExecute(nullptr, u"open", u"https://example.org/"), SE_ERR_FNF);
    std::system(("/bin/rm -rf " + base).c_str());
}

TEST(CurrentDirectoryTest, LongUnicodeFoldersRoundTrip)
{
    const std::u16string before = GetCurrentDirectory();
    char folder[] = "/tmp/cwd_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string deep = std::string(folder) + "/フォルダ";
    mkdir(deep.c_str(), 0755);
    // Each level is made before the next, as mkdir makes only one. The length counts UTF-8 bytes
    // and ends at 300 or more, past the 260 characters of Windows' MAX_PATH.
    while (deep.size() < 300) {
        deep += "/a_rather_long_folder_name_of_forty_chars";
        mkdir(deep.c_str(), 0755);
    }
    ASSERT_TRUE(SetCurrentDirectory(ToUtf16(deep)));
    EXPECT_EQ(GetCurrentDirectory(), ToUtf16(deep));
    EXPECT_FALSE(SetCurrentDirectory(u"/nonexistent/folder"));
    EXPECT_FALSE(SetCurrentDirectory(u""));
    // The two refused changes must leave the folder as it was.
    EXPECT_EQ(GetCurrentDirectory(), ToUtf16(deep));
    // Leaves the tree before it is removed, or later tests would run in a deleted folder.
    ASSERT_TRUE(SetCurrentDirectory(before));
    std::system((std::string("rm -rf ") + folder).c_str());
}

TEST(SystemParametersTest, TheMessageFontAndThreeWheelLines)
{
    NonClientMetrics metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_EQ(metrics.messageFont.faceName, MessageFontRequest().faceName);
    EXPECT_EQ(metrics.messageFont.height, MessageFontRequest().height);
    uint32_t lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &lines, 0));
}

}  // namespace

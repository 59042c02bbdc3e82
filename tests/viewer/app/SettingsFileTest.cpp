/*
 * Checks how the viewer's settings file is located, read and written, using a real INI file in a
 * temporary folder. The language tests store a LanguageID, read it back and follow it to the text
 * the viewer shows. The folder test writes through the settings functions and also inspects the
 * raw bytes. The fixture changes process-wide state, the LC_ALL variable and the string tables,
 * and puts the variable back and empties the tables after each test.
 */
#include "HostStrings.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"

#include "platform/core/CurrentDirectory.h"
#include "platform/core/IniFile.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using platform::ToUtf16;

// The locale says Japanese while a test runs, so "the user's language" is told apart from the
// English fallback.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied before setenv, which may invalidate the pointer getenv returned. An
        // empty optional records that the variable was unset, which differs from set but empty.
        const char* old = std::getenv("LC_ALL");
        if (old)
            m_oldLocale = old;
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
    }
    void TearDown() override
    {
        if (m_oldLocale)
            setenv("LC_ALL", m_oldLocale->c_str(), 1);
        else
            unsetenv("LC_ALL");
        platform::StringTable::Instance().Clear();
    }
    void WriteLanguage(const char16_t* value)
    {
        ASSERT_TRUE(platform::WritePrivateProfileString(u"System", u"LanguageID", value, m_path));
    }

    // Must stay declared before m_path, whose initializer asks it for the file's path.
    testsupport::TempDir m_dir;
    std::u16string m_path = ToUtf16(m_dir.File("Default_Folder.ini"));
    std::optional<std::string> m_oldLocale;
};

// With the flag true the file sits beside the program and the config folder plays no part; a
// trailing slash is not doubled.
TEST(SettingsFilePath, BesideTheProgramOrInTheUsersConfigFolder)
{
    EXPECT_EQ(SettingsFilePathFor(u"/opt/viewer", true, u"/home/u/.config"), u"/opt/viewer/Default_Folder.ini");
    EXPECT_EQ(SettingsFilePathFor(u"/media/card/", true, u"/x"), u"/media/card/Default_Folder.ini");
    EXPECT_EQ(SettingsFilePathFor(u"/usr/bin", false, u"/home/u/.config"),
              u"/home/u/.config/OndraViewer/Default_Folder.ini");
}

TEST_F(SettingsFileTest, LanguageIdIsReadAsTheMainWindowReadsIt)
{
    EXPECT_EQ(ReadLanguageId(m_path), 1041) << "no file: the locale's language";
    // Only the exact word NULL selects the locale's language. Other text is read as a leading
    // number: "12ab" gives 12, "abc" gives 0, and 70000 wraps to 16 bits as 70000 - 65536 = 4464.
    const struct {
        const char16_t* stored;
        uint16_t language;
    } cases[] = {
        {u"1041", 1041}, {u"1033", 1033}, {u"NULL", 1041}, {u"null", 0},     {u"2057", 2057},
        {u"12ab", 12},   {u"abc", 0},     {u"", 0},        {u"70000", 4464},
    };
    for (const auto& c : cases) {
        WriteLanguage(c.stored);
        EXPECT_EQ(ReadLanguageId(m_path), c.language) << platform::ToUtf8(c.stored);
    }
}

TEST_F(SettingsFileTest, TheSettingChoosesTheTextsWithTheirFallbacks)
{
    constexpr uint32_t kCaption = 401;     // "Open" in the source dialog's caption
    constexpr uint32_t kFolderGone = 182;  // English and Japanese only
    const std::u16string english = u"Open";
    const std::u16string folderGone = u"Current folder has removed. This program will close.";
    ViewerApp app;
    app.m_settingsPath = m_path;
    const struct {
        const char16_t* stored;
        uint32_t id;
        std::u16string text;
    } cases[] = {
        {u"1041", kCaption, u"参照先"},
        {u"1033", kCaption, english},
        {u"2057", kCaption, english},
        {u"1031", kFolderGone, folderGone},
    };
    for (const auto& c : cases) {
        WriteLanguage(c.stored);
        // The stored value takes effect only once it is read again, so this has to follow the
        // write.
        app.ReadUiLanguage();
        EXPECT_EQ(app.LoadLangString(c.id), c.text) << platform::ToUtf8(c.stored);
    }
    WriteLanguage(u"NULL");
    app.ReadUiLanguage();
    EXPECT_EQ(app.m_wLangID, 1041);
    EXPECT_EQ(app.LoadLangString(kCaption), u"参照先");
}

TEST_F(SettingsFileTest, OutputFolderRoundTripsWithATrailingSeparator)
{
    // Nothing is stored yet, so the current directory stands in.
    EXPECT_EQ(ReadOutputFolder(m_path), platform::GetCurrentDirectory());
    const struct {
        std::string chosen;  // as the file system names it
        std::string stored;
    } cases[] = {{"/media/rec", "/media/rec/"},
                 {"/media/rec/", "/media/rec/"},
                 {"/media/r\xE9serve", "/media/r\xE9serve/"},  // a name that is not UTF-8
                 {"/", "/"}};
    // The cases overwrite one file in turn, so "/" is what remains for the last check of the test.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteOutputFolder(m_path, ToUtf16(c.chosen)));
        EXPECT_EQ(platform::ToUtf8(ReadOutputFolder(m_path)), c.stored);
        std::ifstream file(m_dir.File("Default_Folder.ini"), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        // The newline in the searched text pins the end of the value, so a doubled separator would
        // fail.
        EXPECT_NE(bytes.find("Path=" + c.stored + "\n"), std::string::npos) << "the name's own bytes";
    }
    WriteLanguage(u"1041");
    EXPECT_EQ(ReadOutputFolder(m_path), u"/");  // other sections leave the folder alone
}

}  // namespace

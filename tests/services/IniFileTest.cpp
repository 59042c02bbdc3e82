/*
 * Exercises the reading and writing of INI settings against real files. Most tests put exact bytes
 * in a file, change it through the profile functions and compare the whole file again, so that
 * stray edits to comments, line ends or other sections show up as well as wrong values. A fixture
 * gives each of these tests an empty temporary folder; the UTF-16 test at the end makes its own.
 */
#include "platform/core/IniFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>

using namespace platform;

namespace {

// Holds a new folder for each test and the path of an INI file in it. The file itself does not
// exist until a test writes it.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array rather than a pointer to a literal, since mkdtemp replaces the six X
        // characters in place.
        char folder[] = "/tmp/ini_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        m_path = ToUtf16(m_folder + "/Default_Folder.ini");
    }
    void TearDown() override { std::system(("rm -rf " + m_folder).c_str()); }

    std::string Bytes() const
    {
        std::string bytes;
        ReadWholeFile(ToUtf8(m_path), &bytes);
        return bytes;
    }
    void Put(const std::string& bytes) { ASSERT_TRUE(ReplaceFileContents(ToUtf8(m_path), bytes)); }
    // The default is a text no test stores, so a missing key cannot be mistaken for an empty
    // value.
    std::u16string Get(const char16_t* section, const char16_t* key) const
    {
        return GetPrivateProfileString(section, key, u"<default>", m_path);
    }
    // Counts the names in the folder that do not begin with a dot, which leaves out the entries
    // for the folder itself and its parent.
    int Entries() const
    {
        int count = 0;
        DIR* dir = opendir(m_folder.c_str());
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
        return count;
    }

    std::string m_folder;
    std::u16string m_path;
};

TEST_F(IniFileTest, AMissingFileGivesTheDefaultsAndTheFirstWriteCreatesIt)
{
    EXPECT_EQ(GetPrivateProfileString(u"System", u"LanguageID", u"NULL", m_path), u"NULL");
    // A null default reads as an empty string.
    EXPECT_EQ(GetPrivateProfileString(u"System", u"LanguageID", nullptr, m_path), u"");
    EXPECT_EQ(GetPrivateProfileInt(u"GoogleMap", u"ShowInfo", 7, m_path), 7);
    EXPECT_TRUE(WritePrivateProfileString(u"GoogleMap", u"Enable", nullptr, m_path));  // nothing to delete
    // Deleting from a missing file succeeds without creating one.
    EXPECT_EQ(Entries(), 0);

    ASSERT_TRUE(WritePrivateProfileString(u"GoogleMap", u"Enable", u"1", m_path));
    ASSERT_TRUE(WritePrivateProfileString(u"FolderPath", u"Path", u"/media/カード/バックアップ/", m_path));
    // Goes back to the first section after a second one exists: the key must land under its own
    // heading, not at the end of the file.
    ASSERT_TRUE(WritePrivateProfileString(u"GoogleMap", u"ShowInfo", u"5", m_path));
    EXPECT_EQ(Bytes(), "[GoogleMap]\nEnable=1\nShowInfo=5\n[FolderPath]\nPath=/media/カード/バックアップ/\n");
    EXPECT_EQ(Get(u"FolderPath", u"Path"), u"/media/カード/バックアップ/");
    EXPECT_EQ(Entries(), 1);  // no temporary file left behind
}

TEST_F(IniFileTest, NamesMatchInAnyCaseAndWritesKeepCommentsLineEndsAndSpelling)
{
    // Starts with a UTF-8 byte order mark and uses CRLF line ends, spaces around an equals sign
    // and names in mixed case.
    Put("\xEF\xBB\xBF; settings of the viewer\r\n[System]\r\nLanguageID = 1041 \r\n\r\n"
        "[googlemap]\r\nENABLE=0\r\n; keep me\r\n");
    EXPECT_EQ(Get(u"SYSTEM", u"languageid"), u"1041");
    EXPECT_EQ(Get(u"GoogleMap", u"Enable"), u"0");
    EXPECT_EQ(GetPrivateProfileInt(u"system", u"LanguageID", 0, m_path), 1041);

    ASSERT_TRUE(WritePrivateProfileString(u"GoogleMap", u"Enable", u"1", m_path));
    ASSERT_TRUE(WritePrivateProfileString(u"system", u"Extra", u"x", m_path));
    // Only the value after ENABLE= changes and the new key follows the last one of its section,
    // before the blank line, with CRLF like its neighbours. The byte order mark is not written
    // back.
    EXPECT_EQ(Bytes(), "; settings of the viewer\r\n[System]\r\nLanguageID = 1041 \r\nExtra=x\r\n\r\n"
                       "[googlemap]\r\nENABLE=1\r\n; keep me\r\n");
}

TEST_F(IniFileTest, ValuesReadAsTheyWereWrittenAndNumbersFromTheirLeadingDigits)
{
    struct Case {
        const char16_t* written;
        const char16_t* read;
        int number;
    };
    // Text read back loses outer blanks and a surrounding pair of quotes. The number comes from
    // the leading digits, so 12abc gives 12 and abc gives 0.
    const Case cases[] = {
        {u"", u"", 0},          {u"12abc", u"12abc", 12}, {u"-3", u"-3", -3},
        {u"abc", u"abc", 0},    {u"\"quoted\"", u"quoted", 0}, {u"a=b;c", u"a=b;c", 0},
        {u"  padded ", u"padded", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePrivateProfileString(u"S", u"K", c.written, m_path));
        EXPECT_EQ(Get(u"S", u"K"), c.read) << ToUtf8(c.written);
        // The default of 99 must not appear, because it stands in for a missing key and not for a
        // value without digits.
        EXPECT_EQ(GetPrivateProfileInt(u"S", u"K", 99, m_path), c.number) << ToUtf8(c.written);
    }
}

TEST_F(IniFileTest, NullValueDeletesAKeyNullKeyASectionAndBrokenNamesAreRefused)
{
    Put("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileString(u"a", u"X", nullptr, m_path));
    EXPECT_EQ(Bytes(), "[A]\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileString(u"A", nullptr, nullptr, m_path));
    EXPECT_EQ(Bytes(), "[B]\nz=3\n");

    const struct {
        const char16_t* section;
        const char16_t* key;
        // These names and values would change the structure of the file if written: a line break
        // in a value, for one, would leave its second half as a line of its own.
        const char16_t* value;
    } refused[] = {
        {nullptr, u"k", u"v"}, {u"", u"k", u"v"},      {u"B]x", u"k", u"v"},   {u"B", u"", u"v"},
        {u"B", u"k=1", u"v"},  {u"B", u"[C]", u"v"},   {u"B", u";c", u"v"},    {u"B", u"k", u"two\nlines"},
        {u"B", u"k\r", u"v"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, m_path));
    EXPECT_EQ(Bytes(), "[B]\nz=3\n");
}

TEST_F(IniFileTest, PathsLongerThan260CharactersWork)
{
    std::string folder = m_folder;
    // Each turn adds 41 characters. From the 20 of the temporary folder, seven turns reach 307,
    // and the file name brings the path to 326.
    while (folder.size() < 300)
        folder += "/a_rather_long_folder_name_of_forty_chars";
    const std::u16string path = ToUtf16(folder + "/Default_Folder.ini");
    ASSERT_GT(path.size(), 260u);
    // None of the long folders exist yet, so the write has to create them too.
    ASSERT_TRUE(WritePrivateProfileString(u"FolderPath", u"CsvPath", u"/tmp/", path));
    EXPECT_EQ(GetPrivateProfileString(u"FolderPath", u"CsvPath", u"", path), u"/tmp/");
}

TEST_F(IniFileTest, AFileThatCannotBeReplacedStaysAsItWas)
{
    Put("[A]\nx=1\n");
    // Uses the INI file as if it were a folder, so nothing can be created beneath it.
    const std::u16string inFolderThatIsAFile = m_path + u"/nested.ini";
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"x", u"2", inFolderThatIsAFile));
    EXPECT_EQ(Bytes(), "[A]\nx=1\n");
}

TEST(IniUtf16Test, ALittleEndianUtf16FileWithItsMarkIsRead)
{
    char folder[] = "/tmp/ini_utf16_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/w.ini";
    std::string bytes = "\xFF\xFE";
    // Low byte first, as the mark FF FE announces: U+65E5 is stored as E5 65.
    for (char16_t c : std::u16string(u"[S]\r\nK=日本\r\n")) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    ASSERT_TRUE(ReplaceFileContents(path, bytes));
    EXPECT_EQ(GetPrivateProfileString(u"S", u"K", u"", ToUtf16(path)), u"日本");
    std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace

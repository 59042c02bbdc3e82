/*
 * Tests the profile functions on real files in a temporary folder. Put places an exact file,
 * WritePrivateProfileString changes one key or section in it, Bytes shows the whole file
 * afterwards and Get reads a value back through the same interface. The tests hold the functions
 * to two rules: a write keeps the encoding, line ends, comments and links around its own line, and
 * a call works from what the file holds at that moment. What is no ordinary settings file has to
 * be refused without being waited for or replaced.
 */
#include "platform/core/IniFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"
#include "support/EndsInTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Gives each test a new folder, with m_path naming a file in it that does not exist until the test
// creates it.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, since mkdtemp puts the final name in place of the X's.
        char folder[] = "/tmp/ini_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        m_path = ToUtf16(m_folder + "/Default_Folder.ini");
    }
    void TearDown() override { std::system(("rm -rf " + m_folder).c_str()); }

    std::string Bytes() const
    {
        std::string bytes;
        ReadWholeFile(ToUtf8(m_path), kMaxSettingsFileBytes, &bytes);
        return bytes;
    }
    // A failing ASSERT_TRUE leaves only this helper: the test is marked as failed but runs on in
    // the caller.
    void Put(const std::string& bytes) { ASSERT_TRUE(ReplaceFileContents(ToUtf8(m_path), bytes)); }
    // The default is a text that no test writes, so a missing key can be told from one with an
    // empty value.
    std::u16string Get(const char16_t* section, const char16_t* key) const
    {
        return GetPrivateProfileString(section, key, u"<default>", m_path);
    }
    // Counts the names that do not begin with a dot, which leaves out . and .. along with hidden
    // files. Without an argument it looks in the test's own folder.
    int Entries(const std::string& folder = "") const
    {
        int count = 0;
        DIR* dir = opendir((folder.empty() ? m_folder : folder).c_str());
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
    EXPECT_EQ(GetPrivateProfileString(u"System", u"LanguageID", nullptr, m_path), u"");
    EXPECT_EQ(GetPrivateProfileInt(u"GoogleMap", u"ShowInfo", 7, m_path), 7);
    // Deleting where there is no file counts as success and must not create one, as the next check
    // shows.
    EXPECT_TRUE(WritePrivateProfileString(u"GoogleMap", u"Enable", nullptr, m_path));  // nothing to delete
    EXPECT_EQ(Entries(), 0);

    ASSERT_TRUE(WritePrivateProfileString(u"GoogleMap", u"Enable", u"1", m_path));
    ASSERT_TRUE(WritePrivateProfileString(u"FolderPath", u"Path", u"/media/カード/バックアップ/", m_path));
    // This key joins the end of [GoogleMap], ahead of [FolderPath], not the end of the file.
    ASSERT_TRUE(WritePrivateProfileString(u"GoogleMap", u"ShowInfo", u"5", m_path));
    EXPECT_EQ(Bytes(), "[GoogleMap]\nEnable=1\nShowInfo=5\n[FolderPath]\nPath=/media/カード/バックアップ/\n");
    EXPECT_EQ(Get(u"FolderPath", u"Path"), u"/media/カード/バックアップ/");
    EXPECT_EQ(Entries(), 1);  // no temporary file left behind
}

TEST_F(IniFileTest, NamesMatchInAnyCaseAndWritesKeepCommentsLineEndsAndSpelling)
{
    Put("\xEF\xBB\xBF; settings of the viewer\r\n[System]\r\nLanguageID = 1041 \r\n\r\n"
        "[googlemap]\r\nENABLE=0\r\n; keep me\r\n");
    EXPECT_EQ(Get(u"SYSTEM", u"languageid"), u"1041");
    EXPECT_EQ(Get(u"GoogleMap", u"Enable"), u"0");
    EXPECT_EQ(GetPrivateProfileInt(u"system", u"LanguageID", 0, m_path), 1041);

    ASSERT_TRUE(WritePrivateProfileString(u"GoogleMap", u"Enable", u"1", m_path));
    // The new line goes behind the section's last line that is not blank, ends in CR LF like its
    // neighbours and leaves the blank line between the sections.
    ASSERT_TRUE(WritePrivateProfileString(u"system", u"Extra", u"x", m_path));
    EXPECT_EQ(Bytes(), "\xEF\xBB\xBF; settings of the viewer\r\n[System]\r\nLanguageID = 1041 \r\nExtra=x\r\n\r\n"
                       "[googlemap]\r\nENABLE=1\r\n; keep me\r\n");
}

TEST_F(IniFileTest, ValuesReadAsTheyWereWrittenAndNumbersFromTheirLeadingDigits)
{
    struct Case {
        const char16_t* written;
        const char16_t* read;
        int number;
    };
    const Case cases[] = {
        {u"", u"", 0},
        {u"12abc", u"12abc", 12},
        {u"-3", u"-3", -3},
        {u"abc", u"abc", 0},
        {u"\"quoted\"", u"quoted", 0},
        {u"a=b;c", u"a=b;c", 0},
        {u"  padded ", u"padded", 0},
    };
    // The 99 must not come back, since the key is there: a value without leading digits counts as
    // 0. Reading drops the blanks around a value and the quotes that enclose it.
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePrivateProfileString(u"S", u"K", c.written, m_path));
        EXPECT_EQ(Get(u"S", u"K"), c.read) << ToUtf8(c.written);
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

    // Besides null and empty names, these are texts a line could not give back: B]x ends the
    // section header early, k=1 splits at the wrong sign, [C] looks like a header, ;c like a
    // comment, and a line end cuts the line in two.
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } refused[] = {
        {nullptr, u"k", u"v"}, {u"", u"k", u"v"},           {u"B]x", u"k", u"v"},
        {u"B", u"", u"v"},     {u"B", u"k=1", u"v"},        {u"B", u"[C]", u"v"},
        {u"B", u";c", u"v"},   {u"B", u"k", u"two\nlines"}, {u"B", u"k\r", u"v"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, m_path));
    EXPECT_EQ(Bytes(), "[B]\nz=3\n");
}

TEST_F(IniFileTest, PathsLongerThan260CharactersWork)
{
    std::string folder = m_folder;
    // Adds 41 characters a turn, from 20 to 307 in seven turns. The folders are not made here, so
    // the write has to create them.
    while (folder.size() < 300)
        folder += "/a_rather_long_folder_name_of_forty_chars";
    const std::u16string path = ToUtf16(folder + "/Default_Folder.ini");
    ASSERT_GT(path.size(), 260u);
    ASSERT_TRUE(WritePrivateProfileString(u"FolderPath", u"CsvPath", u"/tmp/", path));
    EXPECT_EQ(GetPrivateProfileString(u"FolderPath", u"CsvPath", u"", path), u"/tmp/");
}

TEST_F(IniFileTest, AFileThatCannotBeReplacedStaysAsItWas)
{
    Put("[A]\nx=1\n");
    // Takes the settings file itself for a folder, so nothing can be created under this path.
    const std::u16string inFolderThatIsAFile = m_path + u"/nested.ini";
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"x", u"2", inFolderThatIsAFile));
    EXPECT_EQ(Bytes(), "[A]\nx=1\n");
}

// One write and the exact file it has to leave: before and after are whole files as bytes, which
// differ just in the key's line or by the lines added.
struct KeptBytesCase {
    const char* name;
    std::string before;
    const char16_t* section;
    const char16_t* key;
    std::string value;  // as bytes: a value that is not UTF-8 is written as it stands
    std::string after;
};

// Puts the mark FF FE first, then each unit's low byte before its high one: 設, U+8A2D, becomes 2D
// 8A.
std::string Utf16Le(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// As an editor writes "Unicode big endian": its mark, then each unit's high byte first.
std::string Utf16Be(const std::u16string& text)
{
    std::string bytes = "\xFE\xFF";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

TEST_F(IniFileTest, AWriteChangesOnlyItsLineAndKeepsEveryOtherByte)
{
    // The strings with a NUL give their length, 18, because one built from the literal alone would
    // stop at the NUL. A last line without an end gets one in the file's style when a key is added
    // behind it, but stays without when another line changes.
    const KeptBytesCase cases[] = {
        {"bytes that are not UTF-8 anywhere",
         "; caf\xE9\n[FolderPath]\nPath=/media/\xE9t\xE9/\n[GoogleMap]\nEnable=1\n", u"GoogleMap", u"Enable", "0",
         "; caf\xE9\n[FolderPath]\nPath=/media/\xE9t\xE9/\n[GoogleMap]\nEnable=0\n"},
        {"a value that is not UTF-8 is written as its bytes", "[FolderPath]\nPath=/tmp/\n", u"FolderPath", u"Path",
         "/media/\xE9t\xE9\xFF/", "[FolderPath]\nPath=/media/\xE9t\xE9\xFF/\n"},
        {"a byte-order mark and CR LF", "\xEF\xBB\xBF[GoogleMap]\r\nEnable=1\r\n", u"GoogleMap", u"Enable", "0",
         "\xEF\xBB\xBF[GoogleMap]\r\nEnable=0\r\n"},
        {"CR alone", "[System]\rLanguageID=1041\r[GoogleMap]\rEnable=1\r", u"GoogleMap", u"Enable", "0",
         "[System]\rLanguageID=1041\r[GoogleMap]\rEnable=0\r"},
        {"a key added to a CR file", "[A]\rx=1\r\r[B]\rz=3\r", u"A", u"y", "2", "[A]\rx=1\ry=2\r\r[B]\rz=3\r"},
        {"a section added to a CR LF file", "[A]\r\nx=1\r\n", u"B", u"k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"mixed line ends and no end on the last line", "[A]\r\nx=1\ny=2\r[B]\nz=3", u"A", u"y", "5",
         "[A]\r\nx=1\ny=5\r[B]\nz=3"},
        {"a key after a last line without an end", "[A]\r\nx=1", u"A", u"y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"blanks around the value and the key's spelling", "[A]\n  Key =  old  \n", u"a", u"KEY", "new",
         "[A]\n  Key =  new  \n"},
        {"a NUL and control bytes", std::string("[A]\nx=\x01\x00\x7F\n[B]\nk=1\n", 18), u"B", u"k", "2",
         std::string("[A]\nx=\x01\x00\x7F\n[B]\nk=2\n", 18)},
        {"UTF-16 with its mark", Utf16Le(u"; 設定\r\n[GoogleMap]\r\nEnable=1\r\n"), u"GoogleMap", u"Enable", "0",
         Utf16Le(u"; 設定\r\n[GoogleMap]\r\nEnable=0\r\n")},
        {"big-endian UTF-16 with its mark", Utf16Be(u"; 設定\r\n[System]\r\nLanguageID=1041\r\n"), u"System",
         u"LanguageID", "1033", Utf16Be(u"; 設定\r\n[System]\r\nLanguageID=1033\r\n")},
        {"a key added to big-endian UTF-16", Utf16Be(u"[FolderPath]\r\nPath=/tmp/\r\n"), u"FolderPath", u"CsvPath",
         "/media/日本/", Utf16Be(u"[FolderPath]\r\nPath=/tmp/\r\nCsvPath=/media/日本/\r\n")},
    };
    for (const KeptBytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.before);
        // ToUtf16 turns bytes that are not UTF-8 into escape characters and the write turns them
        // back: the byte E9 is passed as U+DCE9 and reaches the file as E9 again. The temporary
        // string lives until the call returns.
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, ToUtf16(c.value).c_str(), m_path));
        EXPECT_EQ(Bytes(), c.after);
        EXPECT_EQ(ToUtf8(Get(c.section, c.key)), c.value);
    }
}

TEST_F(IniFileTest, EveryLineEndIsReadAsOne)
{
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string e = end;
        Put("[System]" + e + "LanguageID=1041" + e + "[GoogleMap]" + e + "Enable=0" + e);
        EXPECT_EQ(Get(u"System", u"LanguageID"), u"1041");
        EXPECT_EQ(Get(u"GoogleMap", u"Enable"), u"0");
        EXPECT_EQ(Get(u"System", u"Enable"), u"<default>") << "keys stay in their own section";
    }
}

TEST_F(IniFileTest, ChangesMadeByOthersAreSeen)
{
    Put("[A]\nx=1\n");
    EXPECT_EQ(Get(u"A", u"x"), u"1");
    // With the size unchanged, a reader that kept the old contents and compared sizes alone would
    // still give 1.
    Put("[A]\nx=2\n");  // the same size
    EXPECT_EQ(Get(u"A", u"x"), u"2");
    ASSERT_TRUE(WritePrivateProfileString(u"A", u"y", u"3", m_path));
    // Drops the y just written, so the write after it must leave x=4 and the new z but no y.
    Put("[A]\nx=4\n");
    ASSERT_TRUE(WritePrivateProfileString(u"A", u"z", u"5", m_path));
    EXPECT_EQ(Bytes(), "[A]\nx=4\nz=5\n") << "a write starts from what the file holds now";
    unlink(ToUtf8(m_path).c_str());
    EXPECT_EQ(Get(u"A", u"x"), u"<default>");
}

TEST_F(IniFileTest, AWriteThroughALinkReplacesTheLinksTargetAndKeepsTheLink)
{
    const std::string elsewhere = m_folder + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
    const std::string target = elsewhere + "/real.ini";
    ASSERT_TRUE(ReplaceFileContents(target, "[A]\r\nx=1\r\n"));
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    // Two links in a row: m_path leads to middle.ini, and that to elsewhere/real.ini. This
    // relative one has to be resolved from the folder the link is in, not from the working
    // directory.
    ASSERT_EQ(symlink("elsewhere/real.ini", (m_folder + "/middle.ini").c_str()), 0);  // relative to its folder
    ASSERT_EQ(symlink((m_folder + "/middle.ini").c_str(), ToUtf8(m_path).c_str()), 0);

    ASSERT_TRUE(WritePrivateProfileString(u"A", u"x", u"2", m_path));
    struct stat st {};
    // lstat looks at the link itself where stat would follow it, so this shows that no plain file
    // took the link's place.
    ASSERT_EQ(lstat(ToUtf8(m_path).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((m_folder + "/middle.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(target, kMaxSettingsFileBytes, &bytes), FileRead::Read);
    EXPECT_EQ(bytes, "[A]\r\nx=2\r\n");
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(), 3) << "no temporary file beside the link";
    EXPECT_EQ(Entries(elsewhere), 1) << "no temporary file beside the target";
}

TEST_F(IniFileTest, ALinkToAFileNotYetThereCreatesIt)
{
    const std::string target = m_folder + "/later.ini";
    // The link points at nothing until the write creates the file it names.
    ASSERT_EQ(symlink(target.c_str(), ToUtf8(m_path).c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString(u"A", u"x", u"1", m_path));
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(target, kMaxSettingsFileBytes, &bytes), FileRead::Read);
    EXPECT_EQ(bytes, "[A]\nx=1\n");
}

// What a refused file is; `Make` puts it at the path.
struct RefusedCase {
    const char* name;
    FileRead state;
    std::function<void(const std::string& path)> make;
};

constexpr unsigned kWatchdogSeconds = 20;

TEST_F(IniFileTest, WhatIsNoSettingsFileIsNeitherWaitedForNorReadNorReplaced)
{
    const std::string path = ToUtf8(m_path);
    // Eight bytes over the limit: a sound section, then semicolons that make one long comment
    // line.
    const std::string tooLarge = "[A]\nx=1\n" + std::string(kMaxSettingsFileBytes, ';');
    const RefusedCase cases[] = {
        {"a FIFO", FileRead::NotAFile, [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", FileRead::NotAFile,
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"a folder", FileRead::NotAFile, [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }},
        {"a file over the limit", FileRead::TooLarge,
         [&tooLarge](const std::string& p) { ASSERT_TRUE(ReplaceFileContents(p, tooLarge)); }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf " + path).c_str());
        c.make(path);
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        // The calls run first under a time limit, since opening a FIFO can wait for a writer that
        // never comes and /dev/zero has no end. Without it the plain checks below could hang the
        // whole run.
        ASSERT_TRUE(testsupport::EndsInTime(kWatchdogSeconds, [this] {
            Get(u"A", u"x");
            WritePrivateProfileString(u"A", u"x", u"2", m_path);
        })) << "waits for ever or runs out of memory";

        EXPECT_EQ(GetPrivateProfileFileState(m_path), c.state);
        EXPECT_EQ(Get(u"A", u"x"), u"<default>");
        EXPECT_EQ(GetPrivateProfileInt(u"A", u"x", 7, m_path), 7);
        EXPECT_FALSE(WritePrivateProfileString(u"A", u"x", u"2", m_path));
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // The same inode means that no new file was swapped in, not even one with equal mode and
        // size.
        EXPECT_EQ(after.st_ino, before.st_ino) << "left in its place";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    std::system(("rm -rf " + path).c_str());
    // Cuts eight semicolons off the end, which leaves a file of exactly the limit with x=1 still
    // at the front.
    Put(tooLarge.substr(0, kMaxSettingsFileBytes));
    EXPECT_EQ(Get(u"A", u"x"), u"1") << "a file of the limit's size is read";
    EXPECT_EQ(GetPrivateProfileFileState(m_path), FileRead::Read);
}

TEST(IniUtf16Test, ALittleEndianUtf16FileWithItsMarkIsRead)
{
    char folder[] = "/tmp/ini_utf16_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/w.ini";
    // The mark that tells the reader the byte order; the loop then writes low bytes first, so 日,
    // U+65E5, becomes E5 65.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : std::u16string(u"[S]\r\nK=日本\r\n")) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    ASSERT_TRUE(ReplaceFileContents(path, bytes));
    EXPECT_EQ(GetPrivateProfileString(u"S", u"K", u"", ToUtf16(path)), u"日本");
    std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace

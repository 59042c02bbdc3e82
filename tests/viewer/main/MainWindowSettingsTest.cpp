/*
 * Starts the viewer's main window on a prepared settings file, then checks what the window took
 * from it and what the file holds afterwards. The file has to be in place before CreateMainWindow,
 * since the values are checked right after that call. Where a test starts several windows,
 * DestroyMainWindow ends one before the next start. Expected contents are compared either as
 * single values or byte for byte, so that a rewrite of untouched lines would show up too.
 */
#include "MainWindowFixture.h"
#include "app/SettingsFile.h"

#include "platform/core/IniFile.h"
#include "platform/core/ReplaceFile.h"
#include "support/EndsInTime.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace viewermain {
namespace {

// The helpers reach the file by two routes: SettingsPath() builds its name in the fixture's
// folder, while Value() asks the application's own m_settingsPath. The tests hold only as long as
// both name the same file.
class MainWindowSettingsTest : public MainWindowTest {
protected:
    // The temporary stream truncates the old file and closes at the end of the statement, so the
    // text is on disk before a window starts.
    void WriteSettings(const std::string& text) { std::ofstream(m_dir.File("Default_Folder.ini")) << text; }
    std::string SettingsPath() const { return m_dir.File("Default_Folder.ini"); }
    static std::string Bytes(const std::string& path)
    {
        // Binary mode keeps CR, LF and non-UTF-8 bytes as they are. A file that cannot be opened
        // gives an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool IsLink(const std::string& path)
    {
        // lstat looks at the link itself, where stat would follow it to its target.
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    std::u16string Value(const char16_t* section, const char16_t* key)
    {
        return platform::GetPrivateProfileString(section, key, u"<none>", m_app->m_settingsPath);
    }
};

struct SwitchCase {
    const char* name;
    const char* file;
    int mapEnable;
    int mapSelect;
    int gsensorEnable;
    std::u16string mapWritten;  // "<none>": left unwritten
    std::u16string gsensorWritten;
};

TEST_F(MainWindowSettingsTest, ViewSwitchesAreReadAndEmptyOrUnknownOnesWrittenBack)
{
    // An absent switch and an empty one differ: with no [GoogleMap] section the map is on and the
    // file stays as it was, but "Enable=" turns the map off and puts 0 in the file.
    const SwitchCase cases[] = {
        {"no values: both views on, nothing written", "", 1, 0, 1, u"<none>", u"<none>"},
        {"empty switches take the layout's defaults (map off, G-sensor on) and are written",
         "[GoogleMap]\nEnable=\n[GSensor]\nEnable=\n", 0, 0, 1, u"0", u"1"},
        {"an unknown switch is off and written as 0; select 2 keeps 0",
         "[GoogleMap]\nEnable=yes\nSelect=2\nShowInfo=5\n[GSensor]\nEnable=0\n", 0, 0, 0, u"0", u"0"},
        {"switches on, map choice 1", "[GoogleMap]\nEnable=1\nSelect=1\n[GSensor]\nEnable=1\n", 1, 1, 1, u"1", u"1"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the whole file, so values written back in the previous round cannot reach
        // this one.
        WriteSettings(std::string("[System]\nLanguageID=1033\n") + c.file);
        CWZPLAYDlg& dialog = CreateMainWindow();
        EXPECT_EQ(dialog.Views().MapEnable(), c.mapEnable);
        EXPECT_EQ(dialog.Views().MapSelect(), c.mapSelect);
        EXPECT_EQ(dialog.Views().GSensorEnable(), c.gsensorEnable);
        EXPECT_EQ(Value(u"GoogleMap", u"Enable"), c.mapWritten);
        EXPECT_EQ(Value(u"GSensor", u"Enable"), c.gsensorWritten);
        DestroyMainWindow();
    }
}

TEST_F(MainWindowSettingsTest, ABackupFolderThatIsGoneIsClearedAtStart)
{
    const std::string kept = m_dir.File("backups");
    std::filesystem::create_directory(kept);
    WriteSettings("[System]\nLanguageID=1033\n[FolderPath]\nPath=" + kept + "\n");
    // With the folder present the path survives a start, so the clearing below can only come from
    // its removal.
    EXPECT_EQ(platform::ToUtf8(CreateMainWindow().FolderPath()), kept);
    DestroyMainWindow();

    std::filesystem::remove(kept);
    EXPECT_TRUE(CreateMainWindow().FolderPath().empty());
    EXPECT_EQ(Value(u"FolderPath", u"Path"), u"");
}

// A settings file as a person may have written it; "{PATH}" stands for an existing backup folder.
struct KeptFileCase {
    const char* name;
    std::string text;
    int mapEnable;
    bool throughLink = false;
};

std::string Replaced(std::string text, const std::string& place, const std::string& by)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the place
    // is not replaced again. The place must not be empty, or it would be found without end.
    for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + by.size()))
        text.replace(at, place.size(), by);
    return text;
}

TEST_F(MainWindowSettingsTest, AStartAndAFolderChoiceChangeOnlyThePathAndKeepEveryOtherByte)
{
    const std::string backups = m_dir.File("r\xE9serve");  // a folder whose name is not UTF-8
    std::filesystem::create_directory(backups);
    const std::string chosen = m_dir.File("chosen");
    std::filesystem::create_directory(chosen);
    const KeptFileCase cases[] = {
        {"bytes that are not UTF-8",
         "; r\xE9glages\n[System]\nLanguageID=1033\n[GoogleMap]\nEnable=0\n"
         "[FolderPath]\nPath={PATH}\n[Other]\nname=\xFF\xFE\x80\n",
         0},
        {"a byte-order mark and CR LF",
         "\xEF\xBB\xBF[System]\r\nLanguageID=1033\r\n\r\n[FolderPath]\r\n"
         "Path = {PATH} \r\n; the end\r\n",
         1},
        {"CR alone", "[System]\rLanguageID=1033\r[GoogleMap]\rEnable=0\r[FolderPath]\rPath={PATH}\r", 0},
        {"mixed line ends", "[System]\r\nLanguageID=1033\n[GoogleMap]\rEnable=0\r\n[FolderPath]\nPath={PATH}", 0},
        {"a link to a file elsewhere", "[System]\nLanguageID=1033\n[FolderPath]\nPath={PATH}\n[GSensor]\nEnable=1\n", 1,
         true},
    };
    const std::string elsewhere = m_dir.File("elsewhere");
    std::filesystem::create_directory(elsewhere);
    const std::string target = elsewhere + "/settings.ini";
    for (const KeptFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a link itself and not its target, and accepts that nothing is there.
        std::filesystem::remove(SettingsPath());
        const std::string before = Replaced(c.text, "{PATH}", backups);
        ASSERT_TRUE(platform::ReplaceFileContents(c.throughLink ? target : SettingsPath(), before));
        if (c.throughLink) {
            ASSERT_EQ(symlink(target.c_str(), SettingsPath().c_str()), 0);
        }
        // The file whose bytes count: behind a link that is the target, since the link holds no
        // settings.
        const std::string written = c.throughLink ? target : SettingsPath();

        CWZPLAYDlg& dialog = CreateMainWindow();
        EXPECT_EQ(dialog.Views().MapEnable(), c.mapEnable);
        // The lone byte E9 in the folder's name has to survive the way to UTF-16 and back.
        EXPECT_EQ(platform::ToUtf8(dialog.FolderPath()), backups) << "the folder is kept and used";
        EXPECT_EQ(Bytes(written), before) << "a start writes nothing";
        EXPECT_TRUE(Messages().empty());

        ASSERT_TRUE(WriteOutputFolder(m_app->m_settingsPath, platform::ToUtf16(chosen)));
        // The folder is passed without a final slash and stored with one. Blanks around the value
        // stay: "Path = {PATH} " becomes "Path = ", the chosen folder, "/" and the blank.
        EXPECT_EQ(Bytes(written), Replaced(c.text, "{PATH}", chosen + "/"));
        // Replacing the file by a rename onto the link's name would leave a plain file here and
        // the target unchanged.
        EXPECT_EQ(IsLink(SettingsPath()), c.throughLink);
        DestroyMainWindow();
    }
}

TEST_F(MainWindowSettingsTest, AnEmptySwitchWrittenBackAtStartChangesOnlyItsLine)
{
    // "Enable=" followed by CR occurs once, so the expected text differs from this one by a single
    // added 0. Select=1 is still read although the map is off.
    const std::string before = "\xEF\xBB\xBF; caf\xE9\r[System]\rLanguageID=1033\r[GoogleMap]\rEnable=\rSelect=1\r";
    ASSERT_TRUE(platform::ReplaceFileContents(SettingsPath(), before));
    CWZPLAYDlg& dialog = CreateMainWindow();
    EXPECT_EQ(dialog.Views().MapSelect(), 1);
    EXPECT_EQ(Bytes(SettingsPath()), Replaced(before, "Enable=\r", "Enable=0\r"));
}

constexpr unsigned kWatchdogSeconds = 20;

struct UnusedFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::u16string message;  // its start
};

TEST_F(MainWindowSettingsTest, ASettingsFileThatIsNoFileOrTooLargeIsToldAboutAndLeftAsItIs)
{
    // The 21 bytes in front of the filler put the file over the limit. They also switch the map
    // off, so a start that used even the beginning of the file would fail the check for the
    // default 1.
    const std::string tooLarge = "[GoogleMap]\nEnable=0\n" + std::string(platform::kMaxSettingsFileBytes, '\n');
    // Opening a FIFO for reading waits for a writer, and /dev/zero never reaches an end, so a
    // plain read of either would not return.
    const UnusedFileCase cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         u"The settings file " + platform::ToUtf16(SettingsPath()) + u" is not a regular file."},
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         u"The settings file " + platform::ToUtf16(SettingsPath()) + u" is not a regular file."},
        {"a file over 1 MiB",
         [&tooLarge](const std::string& p) { ASSERT_TRUE(platform::ReplaceFileContents(p, tooLarge)); },
         u"The settings file " + platform::ToUtf16(SettingsPath()) + u" is larger than 1 MiB."},
    };
    for (const UnusedFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsPath());
        c.make(SettingsPath());
        struct stat before {};
        // An ASSERT inside a make function leaves only that function, so this also stops the test
        // when no entry was created.
        ASSERT_EQ(lstat(SettingsPath().c_str(), &before), 0);
        // Tries a read under a time limit first, so that a hang is reported here and not met in
        // CreateMainWindow.
        ASSERT_TRUE(testsupport::EndsInTime(kWatchdogSeconds, [this] { ReadLanguageId(m_app->m_settingsPath); }))
            << "the start would wait for ever or run out of memory";
        // Counted after the trial read, so the one new message expected below belongs to the
        // window's start.
        const size_t shown = Messages().size();

        CWZPLAYDlg& dialog = CreateMainWindow();
        ASSERT_EQ(Messages().size(), shown + 1);
        // rfind from position 0 can match only at the very beginning, which makes this a test for
        // the message's start.
        EXPECT_EQ(Messages().back().rfind(c.message, 0), 0u) << platform::ToUtf8(Messages().back());
        EXPECT_EQ(dialog.Views().MapEnable(), 1) << "the defaults";
        EXPECT_FALSE(WriteOutputFolder(m_app->m_settingsPath, u"/tmp"));
        DestroyMainWindow();
        struct stat after {};
        ASSERT_EQ(lstat(SettingsPath().c_str(), &after), 0);
        // The same inode shows that no new file was renamed into this place; for the link it is
        // the link's own inode.
        EXPECT_EQ(after.st_ino, before.st_ino) << "left in its place";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

}  // namespace
}  // namespace viewermain

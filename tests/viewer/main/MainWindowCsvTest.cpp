/*
 * Drives the main window's CSV export from its tool button to the file on disk and checks the
 * bytes written, the folder remembered and the messages shown. A test creates the window, usually
 * drops a folder of three recordings on it, then sends the export command; a hook stands in for
 * the folder chooser and answers with an empty output folder. The results are read back from that
 * folder, the settings file, the recorded chooser requests and the collected messages. The window
 * has to exist before recordings are dropped or a command is sent.
 */
#include "MainWindowFixture.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace platform;
using viewermain::MainWindowTest;
using viewermain::RecordingAt;

namespace {

// Length in bytes of the title line in code page 932, its CR LF included: the Japanese characters
// take two bytes each, the commas and "No." one each. The first data row therefore starts at this
// offset.
constexpr size_t kTitleLength = 88;

// Splits a text at a separator.
std::vector<std::string> Split(const std::string& text, char separator)
{
    // A separator at the very end adds no empty part, so a title and three rows that each end in a
    // newline give four parts, not five. Splitting at the newline leaves the CR on each line.
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// The file read back by the system's iconv program from code page 932 into UTF-8.
std::string ReadBackFromCp932(const std::string& path)
{
    std::string text;
    // The path goes to the shell between single quotes, so it must not contain one itself.
    FILE* pipe = popen(("iconv -f cp932 -t utf-8 '" + path + "'").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    // A byte sequence that iconv rejects makes it exit with an error; the text is then dropped as
    // a whole, and the caller's line count fails instead of passing on half a file.
    return pclose(pipe) == 0 ? text : std::string();
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // The directory is read without descending and in no set order, so comparing the result with a
    // list is only reliable for a single name.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class MainWindowCsvTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_out = m_dir.File("out");
        std::filesystem::create_directories(m_out);
        // The folder chooser picks the output folder, without a trailing separator.
        m_backend->SetFileChooserHook([this](const FileChooserRequest&, std::u16string* path) {
            *path = ToUtf16(m_out);
            // The path is filled in even when the answer is false, so a cancelled export shows
            // that the window goes by the answer and not by the path. The member is read at each
            // call, which lets a test change the answer midway.
            return m_chooserAnswers;
        });
    }
    // Three recordings: two that follow each other and one an hour later, dropped as a folder.
    void OpenThreeRecordings()
    {
        // The first recording runs two seconds from 12:00:00 and the second starts at 12:00:02, so
        // they form group 01; the one at 13:00:00 starts group 02.
        const std::string folder =
            FolderOfRecordings({RecordingAt(2, 10, {2026, 1, 1, 12, 0, 0}), RecordingAt(2, 10, {2026, 1, 1, 12, 0, 2}),
                                RecordingAt(3, 10, {2026, 1, 1, 13, 0, 0})});
        ASSERT_TRUE(DropOnMainWindow({ToUtf16(folder)}));
        Pump();
        // Three recordings and the header row. A failed assertion here leaves only this helper,
        // not the test that called it.
        ASSERT_EQ(m_dialog->Grid()->GetRowCount(), 4);
    }
    void Command(int id)
    {
        // Sent as a button click, with the button's own handle, then pumped so that posted
        // follow-up work is done before the test looks.
        SendMessage(m_dialog->Handle(), WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(m_dialog->GetDlgItem(id)));
        Pump();
    }
    std::u16string StoredCsvFolder() const
    {
        // The fallback "(none)" tells a folder that was never stored from one that was.
        return GetPrivateProfileString(u"FolderPath", u"CsvPath", u"(none)", m_app->m_settingsPath);
    }

    std::string m_out;
    bool m_chooserAnswers = true;
};

TEST_F(MainWindowCsvTest, TheCommandWritesTheListIntoTheChosenFolderInCodePage932)
{
    CreateMainWindow();
    OpenThreeRecordings();
    // Playback has to be running first, or the pause made by the export could not be seen.
    Command(CWZPLAYDlg::kPlayButton);
    ASSERT_FALSE(m_dialog->Playback().Paused());

    Command(CWZPLAYDlg::kToolCsv);
    EXPECT_TRUE(m_dialog->Playback().Paused()) << "playback pauses for the export";
    EXPECT_TRUE(Messages().empty());
    // The file is named after the start of the first recording, 2026/01/01 12:00:00.
    ASSERT_EQ(FilesIn(m_out), std::vector<std::string>{"Dv_20260101_120000.csv"});
    const std::string path = m_out + "/Dv_20260101_120000.csv";

    // Read in binary so that the CR LF and the code page bytes are compared as written.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), kTitleLength);
    EXPECT_EQ(bytes.substr(kTitleLength - 2, 2), "\r\n");
    EXPECT_EQ(bytes.substr(0, 8), "\x83\x74\x83\x40\x83\x43\x83\x8B") << "ファイル in code page 932";
    EXPECT_EQ(bytes.substr(kTitleLength, 7), "01-001,");

    const std::vector<std::string> lines = Split(ReadBackFromCp932(path), '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ファイルNo.,録画トリガー,録画サイズ,フレームレート,日付,開始時刻,録画時間,データサイズ\r");
    const struct {
        const char* number;
        const char* start;
        const char* length;
    } expected[] = {
        {"01-001", "12:00:00", "00:00:02"}, {"01-002", "12:00:02", "00:00:02"}, {"02-001", "13:00:00", "00:00:03"}};
    for (size_t row = 0; row < 3; ++row) {
        const std::vector<std::string> fields = Split(lines[row + 1], ',');
        ASSERT_EQ(fields.size(), 8u) << lines[row + 1];
        EXPECT_EQ(fields[0], expected[row].number);
        EXPECT_EQ(fields[3], "10fps");
        EXPECT_EQ(fields[4], "2026/01/01");
        EXPECT_EQ(fields[5], expected[row].start);
        EXPECT_EQ(fields[6], expected[row].length);
        EXPECT_EQ(fields[7].back(), '\r');
    }
    // The chooser gave the folder without a trailing separator; it is stored with one.
    EXPECT_EQ(StoredCsvFolder(), ToUtf16(m_out + "/"));
}

TEST_F(MainWindowCsvTest, TheChooserStartsInTheFolderChosenLastAndCancellingWritesNothing)
{
    CreateMainWindow();
    OpenThreeRecordings();
    m_chooserAnswers = false;
    Command(CWZPLAYDlg::kToolCsv);
    ASSERT_EQ(m_backend->FileChoosers().size(), 1u);
    const FileChooserRequest first = m_backend->FileChoosers().front();
    EXPECT_TRUE(first.selectFolder);
    EXPECT_EQ(first.title, u"Select the output folder");
    // With no folder stored yet, the chooser starts in the current directory.
    EXPECT_EQ(first.initialPath, ToUtf16(std::filesystem::current_path().string()));
    EXPECT_EQ(StoredCsvFolder(), u"(none)");
    EXPECT_TRUE(FilesIn(m_out).empty());
    EXPECT_TRUE(Messages().empty());

    m_chooserAnswers = true;
    Command(CWZPLAYDlg::kToolCsv);
    // The first accepted export stores the folder and the second starts from it, which makes three
    // requests with the cancelled one. Both exports use the same name, so one file remains.
    Command(CWZPLAYDlg::kToolCsv);
    ASSERT_EQ(m_backend->FileChoosers().size(), 3u);
    EXPECT_EQ(m_backend->FileChoosers().back().initialPath, ToUtf16(m_out + "/"));
    EXPECT_EQ(FilesIn(m_out).size(), 1u);
}

TEST_F(MainWindowCsvTest, WithoutRecordingsNothingIsWrittenAndThePersonIsTold)
{
    CreateMainWindow();
    Command(CWZPLAYDlg::kToolCsv);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"There are no recordings to write to a CSV file."});
    // The empty list is noticed before the chooser is opened, so the person is not asked for a
    // folder in vain.
    EXPECT_TRUE(m_backend->FileChoosers().empty());
    EXPECT_TRUE(FilesIn(m_out).empty());
}

TEST_F(MainWindowCsvTest, AFolderThatCannotBeWrittenIsNamedInAMessage)
{
    CreateMainWindow();
    OpenThreeRecordings();
    // The chooser still answers with this folder, so the export gets as far as opening the file
    // and fails there; the message carries the system's reason.
    std::filesystem::remove(m_out);
    Command(CWZPLAYDlg::kToolCsv);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{ToUtf16("The CSV file " + m_out +
                                                              "/Dv_20260101_120000.csv could not be written.\n"
                                                              "(No such file or directory)")});
}

// A FIFO at the file's name is left alone, not waited on; the message names the file and says
// what is there. A run that waited would hold the test up, so the FIFO has a reader standing by
// that the test would see written to.
TEST_F(MainWindowCsvTest, AFifoAtTheFilesNameIsNamedInAMessageAndLeftAlone)
{
    CreateMainWindow();
    OpenThreeRecordings();
    // This must be the name the export itself derives from the first recording, or it would write
    // a regular file beside the FIFO.
    const std::string fifo = m_out + "/Dv_20260101_120000.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening without blocking returns at once although nobody writes yet.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Command(CWZPLAYDlg::kToolCsv);
    char byte = 0;
    // Zero means end of file: nothing was written and no writer holds the FIFO open. Data would
    // give 1, and an open but silent writer -1.
    EXPECT_EQ(read(reader, &byte, 1), 0) << "the list went into the FIFO";
    close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(Messages(), std::vector<std::u16string>{ToUtf16("The CSV file " + fifo +
                                                              " could not be written.\n(a FIFO, not a regular file)")});
}

}  // namespace

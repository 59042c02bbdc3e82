/*
 * Drives the viewer through its window as a user would and checks what comes out: a CSV file on
 * disk and, after a restart, changed words on the screen. The fixture prepares the output folder
 * and its settings entry first, so that the folder chooser has something to offer. The test then
 * works in a fixed order: drop, export, compare each CSV field with the trip's table, close, edit
 * the settings, start again. A screenshot taken before the restart is kept as the baseline for the
 * new column titles. Waits poll up to a time limit, since the viewer runs as a separate process.
 */
#include "JourneySteps.h"
#include "JourneyTrip.h"
#include "ViewerDriveFixture.h"
#include "support/display/XDropSource.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <fstream>
#include <iterator>

namespace gtktest {
namespace {

constexpr int kCsvButton = 1125;
constexpr int kOpenButton = 32786;
constexpr char kCsvChooserTitle[] = "Select the output folder";
// The source dialog's caption in Japanese, a reference target.
constexpr char kJapaneseOpenTitle[] = "参照先";
constexpr char kEnglishOpenTitle[] = "Open";
constexpr char16_t kJapanese[] = u"1041";
constexpr int kHeadingsHeight = 20;
constexpr std::uintmax_t kMegabyte = 1024 * 1024;
constexpr double kOtherWords = 0.02;
// "ファイルNo.,録画トリガー,録画サイズ,フレームレート,日付,開始時刻,録画時間,データサイズ" in Shift_JIS.
constexpr size_t kTitleLineBytes = 88;
constexpr unsigned char kTitleStart[] = {0x83, 0x74, 0x83, 0x40, 0x83, 0x43, 0x83, 0x8B, 'N', 'o', '.', ','};

// Splits at CR LF pairs. A closing CR LF adds no empty line, so "a\r\nb\r\n" gives two lines,
// while text after the last pair still counts as a line. Empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    if (from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}

// Splits at each comma and keeps empty fields, so the result has one more field than the line has
// commas: "a,,b" gives three. Quotes have no special meaning here.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', from)) {
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

// A person drops a trip's folder on the viewer, keeps its list as CSV, then switches the viewer
// to Japanese in its settings file and starts it again.
class JourneyFolderCsvJapanese : public ViewerDrive {
protected:
    JourneyFolderCsvJapanese()
    {
        cardRecordings = 1;
        cardSeconds = 2;
        // The output folder the person picked the last time, which the folder chooser opens on.
        std::filesystem::create_directories(csvFolder);
        // Written in the constructor, which GoogleTest runs before the fixture's SetUp.
        platform::WritePrivateProfileString(u"FolderPath", u"CsvPath", platform::ToUtf16(csvFolder + "/").c_str(),
                                            platform::ToUtf16(session.SettingsFile()));
    }
    // The CSV file the export wrote, once it holds every recording's line.
    std::optional<std::string> WrittenCsv(size_t lines)
    {
        std::optional<std::string> written;
        PollUntil(
            [&] {
                for (const auto& entry : std::filesystem::directory_iterator(csvFolder)) {
                    // The file is written under a passing name and then renamed to its own.
                    if (entry.path().extension() != ".csv")
                        continue;
                    std::ifstream in(entry.path(), std::ios::binary);
                    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    // A file with more lines than asked for is accepted too, so the caller has to
                    // check the exact count itself. On a timeout the result stays empty and
                    // csvName keeps its old value.
                    if (Lines(text).size() >= lines) {
                        written = text;
                        csvName = entry.path().filename().string();
                        return true;
                    }
                }
                return false;
            },
            kStartLimit);
        return written;
    }
    std::optional<TopWindow> OpenSourceDialog(const char* title)
    {
        Click(layout->ButtonCentre(kOpenButton));
        return WaitForTitle(session.Screen(), session.Viewer()->Pid(), title, kStartLimit);
    }

    // The band of the grid's column titles, in the window's shots.
    Rect Headings() const
    {
        const Rect grid = InShot(layout->Grid());
        return Rect{grid.left, grid.top, grid.right, grid.top + kHeadingsHeight};
    }

    // Initialised after the base class, whose session it reads, and before the constructor's body,
    // which creates the folder.
    const std::string csvFolder = session.Folder() + "/csv";
    std::string csvName;
};

TEST_F(JourneyFolderCsvJapanese, ADroppedFolderIsExportedAsCsvAndTheNextStartSpeaksJapanese)
{
    std::string error;
    const std::string trip = MakeTripFolder(session, "trip", &error);
    ASSERT_FALSE(trip.empty()) << error;
    ASSERT_TRUE(WaitForListedGrid()) << "the card is not listed; the viewer said:\n" << session.Viewer()->Output();

    const Point middle{client.left + client.Width() / 2, client.top + client.Height() / 2};
    ASSERT_TRUE(DropFiles(session.DisplayName(), mainWindow, middle, {trip}, &error)) << error;
    const int tripRows = static_cast<int>(std::size(kTrip));
    // The card holds a single recording, so with a trip of several recordings the last row can be
    // filled only once the dropped folder is listed.
    ASSERT_TRUE(PollUntil([&] { return layout->ShowsRow(Shot(), tripRows); }, kStartLimit))
        << "the folder's recordings are not listed; the viewer said:\n"
        << session.Viewer()->Output();
    const PixelBuffer english = Shot();
    Keep(english, "journey-folder-listed.png");

    // The CSV button asks for the output folder; the person takes the one it offers.
    XScreen& screen = session.Screen();
    const pid_t pid = session.Viewer()->Pid();
    Click(layout->ButtonCentre(kCsvButton));
    const auto chooser = WaitForTitle(screen, pid, kCsvChooserTitle, kStartLimit);
    ASSERT_TRUE(chooser) << "no folder chooser: " << Titles(screen.WindowsOf(pid));
    Keep(screen.Shot(screen.Bounds()), "journey-csv-chooser.png");
    screen.TypeKey("Return");
    ASSERT_TRUE(PollUntil([&] { return !ShowsTitle(screen, pid, kCsvChooserTitle); }, kStartLimit));

    // One title line and one line for each recording of the trip.
    const auto csv = WrittenCsv(1 + tripRows);
    ASSERT_TRUE(csv) << "no CSV file in " << csvFolder;
    EXPECT_EQ(csvName, "Dv_20260504_102030.csv") << "named for the first recording's start";
    const std::vector<std::string> lines = Lines(*csv);
    ASSERT_EQ(lines.size(), 1u + tripRows) << *csv;
    // Lines() cuts the line ending off, so its two bytes are added back: 86 bytes of text and CR
    // LF make 88.
    EXPECT_EQ(lines[0].size() + 2, kTitleLineBytes);
    // The array has no terminating zero, so sizeof is exactly the 12 bytes to compare: four
    // two-byte characters and "No.,".
    EXPECT_EQ(lines[0].compare(0, sizeof kTitleStart, reinterpret_cast<const char*>(kTitleStart), sizeof kTitleStart),
              0);
    // Group number, then the number within the group: the third recording opens a second group and
    // counts from 01 again. The loop indexes this array by row, so a longer trip needs more
    // entries here.
    const char* const numbers[] = {"01-001", "01-002", "02-001"};
    for (int i = 0; i < tripRows; ++i) {
        SCOPED_TRACE(lines[i + 1]);
        const std::vector<std::string> fields = Fields(lines[i + 1]);
        ASSERT_EQ(fields.size(), 8u);
        const std::string start = kTrip[i].start;
        EXPECT_EQ(fields[0], numbers[i]) << "the recordings made one after the other are one group";
        EXPECT_EQ(fields[1], "") << "neither a manual nor an event recording";
        EXPECT_EQ(fields[2], "VGA") << "640x480";
        EXPECT_EQ(fields[3], "30fps");
        // The date is cut by position: year at 0, month at 5, day at 8, and the time from 11 on. A
        // start on 4 May 2026 gives 2026/05/04.
        EXPECT_EQ(fields[4], start.substr(0, 4) + "/" + start.substr(5, 2) + "/" + start.substr(8, 2));
        EXPECT_EQ(fields[5], start.substr(11));
        // Holds only for recordings under ten seconds: 5 gives 00:00:05, but 12 would give
        // 00:00:012.
        EXPECT_EQ(fields[6], "00:00:0" + std::to_string(kTrip[i].seconds));
        const auto bytes = std::filesystem::file_size(trip + "/" + kTrip[i].name);
        // Whole division rounds down, so 2,500,000 bytes are expected as 2MB and anything under a
        // megabyte as 0MB.
        EXPECT_EQ(fields[7], std::to_string(bytes / kMegabyte) + "MB");
    }

    // The language is the settings file's; a new start reads it.
    screen.AskToClose(mainWindow);
    // The old process must be gone before the settings file is edited, so that it cannot write to
    // the file after the change.
    ASSERT_EQ(session.Viewer()->WaitForExit(kStartLimit), 0) << session.Viewer()->Output();
    const std::u16string settings = platform::ToUtf16(session.SettingsFile());
    ASSERT_TRUE(platform::WritePrivateProfileString(u"System", u"LanguageID", kJapanese, settings));
    session.StartViewer(card);
    // Asks for the same size as before, so that the title band of the new layout also fits the
    // English shot.
    const auto window = session.WaitForMainWindow(client.Width(), client.Height(), kStartLimit);
    ASSERT_TRUE(window) << "no main window; the viewer said:\n" << session.Viewer()->Output();
    // The new window may stand elsewhere on the screen; clicks and shot areas are worked out from
    // the layout, so it is rebuilt from the new rectangle.
    client = window->rect;
    layout = std::make_unique<ViewerLayout>(client);
    ASSERT_TRUE(WaitForListedGrid()) << "the card is not listed; the viewer said:\n" << session.Viewer()->Output();
    const PixelBuffer japanese = Shot();
    Keep(japanese, "journey-japanese-main.png");
    // The grid's column titles are other words, in other glyphs.
    EXPECT_GT(ChangedShare(english, Headings(), japanese, Headings()), kOtherWords);

    const auto open = OpenSourceDialog(kJapaneseOpenTitle);
    ASSERT_TRUE(open) << "no Japanese source dialog: " << Titles(session.Screen().WindowsOf(session.Viewer()->Pid()));
    Keep(session.Screen().Shot(open->rect), "journey-japanese-open.png");
    EXPECT_FALSE(ShowsTitle(session.Screen(), session.Viewer()->Pid(), kEnglishOpenTitle));
    session.Screen().AskToClose(open->id);
    EXPECT_TRUE(PollUntil([&] { return !ShowsTitle(session.Screen(), session.Viewer()->Pid(), kJapaneseOpenTitle); },
                          kStartLimit));
    // Read back after the restart, to show that the viewer did not replace the value while
    // starting.
    EXPECT_EQ(platform::GetPrivateProfileString(u"System", u"LanguageID", u"", settings), kJapanese)
        << "the viewer keeps the language it was given";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest

#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "support/BackupSound.h"
#include "support/PollUntil.h"
#include "support/ToolRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace gtktest {
namespace {

// Two locked recordings make the card's first group, five unlocked ones its second.
constexpr int kLocked = 2;
constexpr int kCardRecordings = 7;
constexpr int kCardSeconds = 2;
constexpr int kFramesPerRecording = 60;
// The second group's first recording, in the grid.
constexpr int kSecondGroupRow = kLocked + 1;
// The backup dialog's list rows and its action button, in the dialog's client area as its
// template places them under the viewer's dialog font.
constexpr int kCheckBoxX = 24;
constexpr int kFirstRowY = 74;
constexpr int kRowPitch = 22;
// Around a check box's or a radio button's middle: where its mark shows.
constexpr int kCheckBoxHalf = 5;
constexpr Point kActionButton{397, 322};
constexpr std::array<int, 3> kTickedRows{1, 3, 5};
// The source dialog's SD card and PATH choices, in its client area.
constexpr Point kCardRadio{24, 52};
constexpr Point kPathRadio{24, 85};
// A click the dialog did not take is given again after this long, as a person gives it.
constexpr std::chrono::seconds kClickTaken{5};
constexpr int kClickTries = 3;
// A grid row's text: a row's middle lines differ from its ground by a seventh where it lists a
// recording, by a fortieth (the scroll bar beside it) where it is empty.
constexpr int kTextHalfHeight = 6;
constexpr double kRowText = 0.08;
// A backup's length may differ from its recording's by the last frame's and sound block's span.
constexpr double kDurationTolerance = 0.1;
// The recordings' sound: the recorder's rate and the tool's steady tone.
constexpr int kSoundRate = 8080;
constexpr double kTone = 440.0;
constexpr double kToneTolerance = 5.0;

// What ffprobe tells of a file's video stream: whether it read it without an error, and the
// frames it counted and the container's duration.
struct Probe {
    bool ok = false;
    int frames = 0;
    double seconds = 0.0;
    std::string output;
};

Probe ProbeVideo(const std::string& file)
{
    Probe probe;
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=codec_type,nb_read_frames:format=duration -of default=noprint_wrappers=1 \"" +
                                file + "\" 2>&1";
    const testsupport::ToolRun run = testsupport::RunCommandLine(command);
    probe.output = run.output;
    const bool exited = run.status == 0;
    const size_t frames = probe.output.find("nb_read_frames=");
    const size_t duration = probe.output.find("duration=");
    probe.ok = exited && probe.output.find("codec_type=video") != std::string::npos && frames != std::string::npos &&
               duration != std::string::npos && probe.output.find("error") == std::string::npos;
    if (probe.ok) {
        probe.frames = std::atoi(probe.output.c_str() + frames + std::strlen("nb_read_frames="));
        probe.seconds = std::atof(probe.output.c_str() + duration + std::strlen("duration="));
    }
    return probe;
}

bool AllPlay(const std::vector<std::string>& files)
{
    return std::all_of(files.begin(), files.end(),
                       [](const std::string& file) { return ProbeVideo(file).frames == kFramesPerRecording; });
}

std::vector<std::string> AviFilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".avi")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class JourneyBackupTest : public ViewerDrive {
protected:
    JourneyBackupTest()
    {
        cardRecordings = kCardRecordings;
        cardSeconds = kCardSeconds;
        cardOptions = "--lock " + std::to_string(kLocked);
        std::filesystem::create_directories(backups);
        // The backup folder the settings name ends with its separator, as the viewer keeps it.
        platform::WritePrivateProfileString(u"FolderPath", u"Path", platform::ToUtf16(backups + "/").c_str(),
                                            platform::ToUtf16(session.SettingsFile()));
    }

    // Whether the grid's row shows text on its ground.
    bool RowHasText(const PixelBuffer& shot, size_t row) const
    {
        const Rect grid = InShot(layout->Grid());
        const int middle = layout->GridRowMiddle(static_cast<int>(row)) - client.top;
        return InkShare(shot, Rect{grid.left, middle - kTextHalfHeight, grid.right, middle + kTextHalfHeight}) >
               kRowText;
    }

    // Clicks the radio button at `choice` until the one at `chosen` gives up its mark, clicking
    // again where the dialog did not take the click; whether it did.
    bool MoveRadioChoice(const Point& choice, const Point& chosen)
    {
        const Rect around{chosen.x - kCheckBoxHalf, chosen.y - kCheckBoxHalf, chosen.x + kCheckBoxHalf,
                          chosen.y + kCheckBoxHalf};
        const Rect whole{0, 0, around.Width(), around.Height()};
        const PixelBuffer before = session.Screen().Shot(around);
        for (int tries = 0; tries < kClickTries; ++tries) {
            Click(choice);
            if (testsupport::PollUntil(
                    [&] { return ChangedShare(before, whole, session.Screen().Shot(around), whole) > 0.0; },
                    kClickTaken))
                return true;
        }
        return false;
    }

    std::string backups = session.Folder() + "/backups";
};

TEST_F(JourneyBackupTest, ThreeRecordingsTickedInTheBackupDialogBecomeAviFilesTheViewerOpensAgain)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(kSecondGroupRow)});
    Click(layout->ButtonCentre(CWZPLAYDlg::kSaveButton));
    // The folder chooser starts at the backup folder the settings name; the person takes it.
    const auto folderChooser = WaitForOtherWindow(kBackupFolderTitle);
    ASSERT_TRUE(folderChooser) << "no folder chooser; the viewer said:\n" << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(folderChooser->id)) << "the folder chooser does not take the keys";
    Keep(session.Screen().Shot(folderChooser->rect), "journey-backup-folder.png");
    session.Screen().TypeKey("Return");
    const auto dialog = WaitForOtherWindow(kBackupTitle);
    ASSERT_TRUE(dialog) << "no backup dialog; the viewer said:\n" << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(dialog->id)) << "the backup dialog does not take the input";
    Keep(session.Screen().Shot(dialog->rect), "journey-backup-dialog.png");

    // Rows 1, 3 and 5 ticked: three groups of one recording each, three files.
    // The person looks for each tick before the next click.
    for (int row : kTickedRows)
        EXPECT_TRUE(ClickAndSeeChange(
            Point{dialog->rect.left + kCheckBoxX, dialog->rect.top + kFirstRowY + (row - 1) * kRowPitch},
            kCheckBoxHalf))
            << "row " << row << " shows no tick";
    Keep(session.Screen().Shot(dialog->rect), "journey-backup-ticked.png");
    session.Screen().Click(dialog->rect.left + kActionButton.x, dialog->rect.top + kActionButton.y);

    std::vector<std::string> files;
    const bool saved = WaitFor([&] {
        files = AviFilesIn(backups);
        return files.size() == kTickedRows.size() && AllPlay(files);
    });
    ASSERT_TRUE(saved) << files.size() << " files in " << backups << "; the viewer said:\n"
                       << session.Viewer()->Output();
    for (const std::string& file : files) {
        const Probe probe = ProbeVideo(file);
        EXPECT_TRUE(probe.ok) << file << ": " << probe.output;
        EXPECT_EQ(probe.frames, kFramesPerRecording) << file;
        EXPECT_NEAR(probe.seconds, kCardSeconds, kDurationTolerance) << file;
    }
    // Each file plays its recording's tone: FFmpeg gives back the recording's own samples.
    const testsupport::Sound recorded = testsupport::RecordedSound(session.Folder(), kCardSeconds, kSoundRate);
    ASSERT_EQ(recorded.samples.size(), static_cast<size_t>(kCardSeconds * kSoundRate)) << recorded.output;
    for (const std::string& file : files) {
        const testsupport::Sound sound = testsupport::SoundByFfmpeg(file);
        EXPECT_EQ(sound.rate, kSoundRate) << file << ": " << sound.output;
        EXPECT_NEAR(testsupport::ToneFrequency(sound.samples, sound.rate), kTone, kToneTolerance) << file;
        EXPECT_TRUE(sound.samples == recorded.samples) << file << ": the sound differs from the recording's";
    }
    Keep(Shot(), "journey-backup-done.png");

    // The source dialog's PATH names the backup folder; chosen, the viewer lists the three files.
    Click(layout->ButtonCentre(CWZPLAYDlg::kOpenButton));
    const auto source = WaitForOtherWindow(kSourceTitle);
    ASSERT_TRUE(source) << "no source dialog; the viewer said:\n" << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(source->id)) << "the source dialog does not take the input";
    EXPECT_TRUE(MoveRadioChoice(Point{source->rect.left + kPathRadio.x, source->rect.top + kPathRadio.y},
                                Point{source->rect.left + kCardRadio.x, source->rect.top + kCardRadio.y}))
        << "PATH is not chosen";
    Keep(session.Screen().Shot(source->rect), "journey-backup-source.png");
    Click(Point{source->rect.left + kSourceOk.x, source->rect.top + kSourceOk.y});
    PixelBuffer reopened;
    const bool listed = WaitForShot([&](const PixelBuffer& shot) {
        reopened = shot;
        return RowHasText(shot, kTickedRows.size()) && !RowHasText(shot, kTickedRows.size() + 1);
    });
    Keep(reopened, "journey-backup-reopened.png");
    EXPECT_TRUE(listed) << "the grid does not list the three backups; the viewer said:\n" << session.Viewer()->Output();
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// The group list keeps no place on the screen; it holds the keyboard's focus when the window
// opens, where a person ticks its rows with Space and moves down with the arrow key.
TEST_F(JourneyBackupTest, TwoGroupsTickedInTheGroupListBackUpStraightAwayOneFilePerGroup)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(mainWindow)) << "the main window does not take the keys";
    session.Screen().TypeKey("space");
    session.Screen().TypeKey("Down");
    session.Screen().TypeKey("space");
    Click(layout->ButtonCentre(CWZPLAYDlg::kSaveButton));
    const auto folderChooser = WaitForOtherWindow(kBackupFolderTitle);
    ASSERT_TRUE(folderChooser) << "no folder chooser; the viewer said:\n" << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(folderChooser->id)) << "the folder chooser does not take the keys";
    session.Screen().TypeKey("Return");

    std::vector<std::string> files;
    const bool saved = WaitFor([&] {
        files = AviFilesIn(backups);
        return files.size() == 2 && ProbeVideo(files[0]).frames == kLocked * kFramesPerRecording &&
               ProbeVideo(files[1]).frames == (kCardRecordings - kLocked) * kFramesPerRecording;
    });
    Keep(Shot(), "journey-backup-groups.png");
    ASSERT_TRUE(saved) << files.size() << " files in " << backups << "; the viewer said:\n"
                       << session.Viewer()->Output();
    // Straight away: the backup dialog, where recordings are picked one by one, never showed.
    const std::vector<TopWindow> shown = session.Screen().WindowsOf(session.Viewer()->Pid());
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](const TopWindow& w) { return w.title == kBackupTitle; }));
}

}  // namespace
}  // namespace gtktest

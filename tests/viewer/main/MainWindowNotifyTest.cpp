/*
 * Checks how the main window reacts to notifications from the library: file change, play time,
 * stop, GPS and G-sensor data, job progress and errors, repair, disk change and a timed value. A
 * typical test creates the window, puts its state at values the handler has to change, queues
 * messages with Post, runs them with Pump and then reads the window's state and controls. Nothing
 * happens at the moment of posting, so an expectation is only meaningful after a pump. Message
 * order matters too, since a file change sets up the slider range for later play times and a
 * G-sensor block is judged against the information record sent before it.
 */
#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "gsensor/InfoView.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "controls/ColorCStatic/ColorCStatic.h"

#include "platform/controls/listview/ListViewControl.h"
#include "platform/core/DriveTable.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace viewermain {
namespace {

// The library's notifications, posted as the library posts them: WPARAM the controller.
class MainWindowNotifyTest : public MainWindowTest {
protected:
    // Only queues the message. Several calls before one Pump reach the window as a batch in the
    // order posted, and whatever the value points to has to stay alive until then.
    void Post(uint32_t message, platform::LPARAM value)
    {
        platform::PostMessage(m_dialog->Handle(), message,
                              reinterpret_cast<platform::WPARAM>(m_dialog->Source().FirstController()), value);
    }
    void PostAndPump(uint32_t message, platform::LPARAM value)
    {
        Post(message, value);
        Pump();
    }
    // A GPS sample from the library's heap, which WZ_Delete releases.
    static _GpsValEntry* NewSample(int32_t time, uint8_t valid)
    {
        // Ownership passes to the window once the sample is posted, so a test never frees it or
        // reads it again.
        auto* sample = static_cast<_GpsValEntry*>(std::malloc(sizeof(_GpsValEntry)));
        *sample = _GpsValEntry{time, valid, 35.5, 139.7, 40.0, 90.0};
        return sample;
    }
    // Passes the bare address and copies nothing. G-sensor records sent this way are the test's
    // own locals, unlike GPS samples, which the receiver releases.
    static platform::LPARAM Pointer(const void* record) { return reinterpret_cast<platform::LPARAM>(record); }
};

TEST_F(MainWindowNotifyTest, FileChangeSetsTheSliderRangeFromTheFrameCount)
{
    CWZPLAYDlg& window = CreateMainWindow();
    struct Case {
        platform::LPARAM frames;
        int expectedMax;
    };
    // Slider positions count from zero, so 300 frames end at 299 and a single frame at 0. An empty
    // file also gives 0, not -1.
    for (const Case& c : {Case{300, 299}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.frames);
        // Leaves a seek pending, so that the check below shows the notifications ending it.
        window.Views().StartSeek();
        Post(WM_WZ_FILE_CHANGED, c.frames);
        Post(WM_WZ_REDRAW_SLIDER, 0);
        Post(WM_WZ_PLAY_TIME, 0);
        Pump();
        EXPECT_EQ(window.Playback().SliderMax(), c.expectedMax);
        EXPECT_FALSE(window.Views().SeekPending());
        EXPECT_EQ(window.PositionSlider()->GetRangeMin(), 0);
        EXPECT_EQ(window.PositionSlider()->GetRangeMax(), c.expectedMax);
    }
}

TEST_F(MainWindowNotifyTest, PlayTimeMovesThePositionForwardOnlyUnlessForced)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // 600 frames give a range of 0 to 599, which holds all the positions used in the cases.
    PostAndPump(WM_WZ_FILE_CHANGED, 600);
    PostAndPump(WM_WZ_REDRAW_SLIDER, 0);
    struct Case {
        int lastTime;
        int forced;
        int time;
        int expectedPosition;
    };
    // In the second case the position stays at 300 while the last time still drops to 120: the
    // position resists going back, the last time does not.
    const Case cases[] = {
        {100, 0, 150, 150},  // forward
        {300, 0, 120, 300},  // backward: ignored
        {300, 1, 120, 120},  // backward after a stop: shown
        {200, 0, 200, 200},  // the same time again: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Each case sets its own starting point, because the one before has moved the last time.
        // Without this the forced case would start from 120, and its 120 would count as the same
        // time and not as a step back.
        window.Playback().SetLastTime(c.lastTime);
        window.Playback().SetForcePos(c.forced);
        MainWindowSteps::SetPlayPosition(window, c.lastTime);
        PostAndPump(WM_WZ_PLAY_TIME, c.time);
        EXPECT_EQ(window.Playback().PlayPos(), c.expectedPosition);
        EXPECT_EQ(window.PositionSlider()->GetPos(), c.expectedPosition);
        EXPECT_EQ(window.Playback().LastTime(), c.time) << "the last time always follows the library";
    }
}

TEST_F(MainWindowNotifyTest, PlayStoppedResetsThePlayDisplayOnlyWithASource)
{
    CWZPLAYDlg& window = CreateMainWindow();
    PostAndPump(WM_WZ_FILE_CHANGED, 600);
    PostAndPump(WM_WZ_REDRAW_SLIDER, 0);
    // The zero character stands for no source. It comes last and must leave all the values set
    // below untouched.
    for (const char kind : {CWZPLAYDlg::kKindCard, CWZPLAYDlg::kKindList, CWZPLAYDlg::kKindFile, '\0'}) {
        SCOPED_TRACE(kind);
        window.Source().SetKind(kind);
        MainWindowSteps::SetPlayPosition(window, 250);
        window.Playback().SetSliderPos(250);
        window.Playback().SetForcePos(false);
        // Like the 250s above, 7 differs from what a stop sets, so both a reset to 4 and a missing
        // reset can be seen.
        window.Playback().SetSpeed(7);
        PostAndPump(WM_WZ_PLAY_STOPPED, 0);
        const bool reset = kind != '\0';
        EXPECT_EQ(window.Playback().PlayPos(), reset ? 0 : 250);
        EXPECT_EQ(window.PositionSlider()->GetPos(), reset ? 0 : 250);
        EXPECT_EQ(window.Playback().SliderPos(), reset ? 0 : 250);
        // With the position forced, the next play time is shown even if it lies before the last
        // one, as it does when playback starts again from the beginning.
        EXPECT_EQ(window.Playback().ForcePos(), reset ? 1 : 0);
        EXPECT_EQ(window.Playback().Speed(), reset ? 4 : 7);
    }
    Shot("notify-stopped");
}

// The expectations tell which samples are applied and which are dropped. The release itself shows
// only in a leak check, as a dropped sample has to be freed just like an applied one.
TEST_F(MainWindowNotifyTest, GpsSamplesAreFreedOnEveryPath)
{
    CWZPLAYDlg& window = CreateMainWindow();
    window.Views().SetMapShowInfo(CWZPLAYDlg::kShowView);

    window.Source().SetOpening(true);
    PostAndPump(WM_WZ_GPS_DATA, Pointer(NewSample(10, 1)));
    EXPECT_EQ(int32_t{window.Views().GpsCur().time}, -1) << "a sample while a source opens changes nothing";

    window.Source().SetOpening(false);
    window.InfoView()->SetLoading(true);
    PostAndPump(WM_WZ_GPS_DATA, Pointer(NewSample(11, 1)));
    EXPECT_EQ(int32_t{window.Views().GpsCur().time}, -1) << "nor one while the panel loads";

    window.InfoView()->SetLoading(false);
    PostAndPump(WM_WZ_GPS_DATA, Pointer(NewSample(12, 1)));
    PostAndPump(WM_WZ_GPS_DATA, Pointer(NewSample(13, 1)));
    PostAndPump(WM_WZ_GPS_DATA, Pointer(NewSample(14, 1)));
    EXPECT_EQ(int32_t{window.Views().GpsCur().time}, 14);
    EXPECT_DOUBLE_EQ(double{window.Views().GpsCur().latitude}, 35.5);
    // Three valid samples have been applied by now, 12, 13 and 14, yet the count reads two.
    EXPECT_EQ(window.Views().ValidFixCount(), 2) << "the first-fix count stops at two";

    window.Views().ResetFixCount();
    PostAndPump(WM_WZ_GPS_DATA, Pointer(NewSample(15, 0)));
    // A sample without a valid fix still becomes the current one; it also switches the map to its
    // placeholder.
    EXPECT_EQ(uint8_t{window.Views().GpsCur().valid}, 0);
    EXPECT_EQ(window.Views().ValidFixCount(), 1);
    EXPECT_TRUE(window.Map().Switches().Placeholder());

    PostAndPump(WM_WZ_GPS_DATA, 0);  // no sample at all: nothing to free, nothing read
    EXPECT_EQ(int32_t{window.Views().GpsCur().time}, 15);

    // Samples still queued when the window closes: the sanitizer's leak check holds the test.
    Post(WM_WZ_GPS_DATA, Pointer(NewSample(16, 1)));
    Post(WM_WZ_GPS_DATA, Pointer(NewSample(17, 0)));
    // No pump comes before this, so both samples are still in the queue and closing the window has
    // to release them. Pumping first would send them down the ordinary path already covered above.
    DestroyMainWindow();
}

TEST_F(MainWindowNotifyTest, GSensorBlockIsKeptOnlyWhenItsSizeMatchesThePlayersRecord)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // Without the graph, which takes the early-data flag with each block, the window's flag stays.
    ShowGraph(window, false);
    const GSENSOR_VALENTRY samples[3] = {{0, 1, 2, 512}, {15, -3, 4, 500}, {30, 5, -6, 520}};
    // The length is in bytes, not in samples, and is compared with the size of the kept data
    // below.
    GSensorInfo record{static_cast<int32_t>(sizeof samples), {1, 2, 3}};

    PostAndPump(WM_WZ_GSENSOR_DATA, Pointer(samples));
    EXPECT_TRUE(window.KeptGSensor().Data().empty()) << "a block without an information record";

    PostAndPump(WM_WZ_GSENSOR_INFO, Pointer(&record));
    EXPECT_EQ(window.KeptGSensor().Info().length, record.length);
    EXPECT_EQ(window.KeptGSensor().Info().gain[2], 3);
    // A pending seek marks the next block as awaited. The block ends the seek, which is why the
    // second one further down, sent without a new StartSeek, counts as early.
    window.Views().StartSeek();  // as a selection leaves it
    PostAndPump(WM_WZ_GSENSOR_DATA, Pointer(samples));
    ASSERT_EQ(window.KeptGSensor().Data().size(), sizeof samples);
    EXPECT_EQ(std::memcmp(window.KeptGSensor().Data().data(), samples, sizeof samples), 0);
    EXPECT_FALSE(window.Views().SeekPending());
    EXPECT_FALSE(window.Views().GDataEarly()) << "the data came for the recording asked for";

    // The player has moved to a recording with another amount of samples before the block
    // arrived: the block is not the one the kept record describes.
    const GSENSOR_VALENTRY one[1] = {{0, 7, 7, 7}};
    // Changed in place with no new information message: the window's copy still tells of three
    // samples while the player's record now tells of one. That mismatch is what leaves the kept
    // data empty.
    record.length = static_cast<int32_t>(sizeof one);
    PostAndPump(WM_WZ_GSENSOR_DATA, Pointer(one));
    EXPECT_TRUE(window.KeptGSensor().Data().empty());
    EXPECT_TRUE(window.Views().GDataEarly()) << "no recording was being selected";

    record.length = 0;
    PostAndPump(WM_WZ_GSENSOR_INFO, Pointer(&record));
    PostAndPump(WM_WZ_GSENSOR_DATA, Pointer(samples));
    EXPECT_TRUE(window.KeptGSensor().Data().empty()) << "a recording without samples";
}

TEST_F(MainWindowNotifyTest, JobProgressAdvancesByItsShareOfTheTotalAndStopsAtTheEnd)
{
    CWZPLAYDlg& window = CreateMainWindow();
    struct Case {
        double total;  // seconds or recordings of the job
        int notes;     // progress notifications
        int expectedBar;
    };
    // Each notification adds its share of 100, so a total of 4 moves the bar by 25 a time. A total
    // of 0 has no share to add and leaves the bar at 0.
    const Case cases[] = {
        {4.0, 1, 25},
        {4.0, 4, 100},
        {4.0, 5, 100},  // past the end: the bar stays where it was
        {0.0, 3, 0},    // nothing ticked: the bar does not move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        SCOPED_TRACE(c.notes);
        window.Progress()->SetPos(0);
        window.Jobs().BeginProgress(c.total);
        for (int i = 0; i < c.notes; ++i)
            PostAndPump(WM_WZ_JOB_PROGRESS, 0);
        EXPECT_EQ(window.Progress()->GetPos(), c.expectedBar);
        // A full bar does not end the job: the exit button stays disabled even at 100.
        EXPECT_FALSE(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kExitButton)));
    }
}

TEST_F(MainWindowNotifyTest, JobErrorsShowTheirMessageAndEndTheJob)
{
    CWZPLAYDlg& window = CreateMainWindow();
    struct Case {
        platform::LPARAM code;
        const char16_t* message;  // none: the notification is ignored
    };
    const Case cases[] = {
        {-9, u"Please make sure your SD Card is UNLocked !!"},
        {-10, u"Initialization failed.\n\nPossibly display resolution too low."},
        {kWzJobReadOnlyValue,
         u"The card is read-only: its recordings can be listed and played, but nothing can be written to it."},
        {kWzJobOutputValue, u"The backup or export files could not be written to the folder you chose."},
        {kWzJobNotRecorderCard, u"Disk not formatted !!"},
        {-18, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Messages pile up over the cases, so each case compares with the number it started from.
        const size_t before = Messages().size();
        window.Jobs().SetRunning(true);
        // Two records, a running job and one progress step give the error something to clear. The
        // ignored code must leave the job running with both records in place.
        window.Jobs().HandOver(std::vector<JobGroupRecord>(2));
        window.Jobs().BeginProgress(2.0);
        PostAndPump(WM_WZ_JOB_PROGRESS, 0);
        platform::EnableWindow(window.GetDlgItem(CWZPLAYDlg::kExitButton), false);
        PostAndPump(WM_WZ_JOB_ERROR, c.code);
        if (!c.message) {
            EXPECT_EQ(Messages().size(), before);
            EXPECT_TRUE(window.Jobs().Running());
            EXPECT_EQ(window.Jobs().Records().size(), 2u);
            continue;
        }
        ASSERT_EQ(Messages().size(), before + 1);
        EXPECT_EQ(Messages().back(), c.message);
        EXPECT_FALSE(window.Jobs().Running());
        EXPECT_TRUE(window.Jobs().Records().empty());
        EXPECT_EQ(window.Jobs().Progress(), 0.0);
        EXPECT_TRUE(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kExitButton)));
        EXPECT_FALSE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kProgressBar)));
    }
}

TEST_F(MainWindowNotifyTest, RepairDoneIsSilentOnceWhenAskedTo)
{
    CWZPLAYDlg& window = CreateMainWindow();
    window.Jobs().SuppressRepairMessage();
    // This uses up the suppression, so the second completion below shows its message.
    PostAndPump(WM_WZ_REPAIR_DONE, 0);
    EXPECT_TRUE(Messages().empty());
    // The job's opening step, then one recording repaired.
    PostAndPump(WM_WZ_JOB_PROGRESS, 0);
    PostAndPump(WM_WZ_JOB_PROGRESS, 0);
    PostAndPump(WM_WZ_REPAIR_DONE, 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), u"Repair complete!!");
}

TEST_F(MainWindowNotifyTest, DiskChangedEndsTheProgramWhenTheStartFolderIsGone)
{
    // The window notes the folder it starts in.
    std::filesystem::create_directories(m_dir.File("present"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.File("present"));
    CWZPLAYDlg& window = CreateMainWindow();
    // Restored at once, so the process does not stand in the folder when it is removed. The window
    // keeps to the folder noted at its creation.
    std::filesystem::current_path(previous);
    // Kept as a value because the window is destroyed later, and its handle is still needed to
    // check that.
    const platform::HWND handle = window.Handle();
    PostAndPump(WM_WZ_DISK_CHANGED, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(platform::IsWindow(handle));

    // Removes only an empty folder, so nothing may be written into it before this.
    std::filesystem::remove(m_dir.File("present"));
    PostAndPump(WM_WZ_DISK_CHANGED, 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), u"Current folder has removed. This program will close.");
    EXPECT_FALSE(platform::IsWindow(handle));
}

// The card the window opened at start is pulled out: its image goes and its drive with it, then
// the library's card monitor says so. The window closes the source as if nothing were open.
TEST_F(MainWindowNotifyTest, DiskChangedAfterTheCardIsTakenAwayClosesTheCardSource)
{
    // Has to exist before the window is created, since the window opens the card while starting.
    RecordedCard card(3, 2);
    ASSERT_TRUE(card.Ok());
    CWZPLAYDlg& window = CreateMainWindow();
    ASSERT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
    ASSERT_EQ(window.Source().FileCount(), 3);
    ASSERT_EQ(static_cast<const VideoPaneOwner&>(window).UiState(), CWZPLAYDlg::kUiCardOpen);
    ASSERT_EQ(window.Lists().LastRecord(), 2);
    ASSERT_GT(window.GroupList()->GetItemCount(), 0);
    // Taken while the card is open, as the measure of an empty grid: once the source is closed,
    // only this many cells may remain.
    const int headerCells = window.Grid()->GetFixedRowCount() * window.Grid()->GetColumnCount();
    ASSERT_GT(window.Grid()->GetRowCount() * window.Grid()->GetColumnCount(), headerCells);
    // Puts a stepping label on the video, so that its removal with the source can be seen.
    Command(window, CWZPLAYDlg::kFastButton);
    ASSERT_EQ(window.Video1()->OsdText(), u"2X");

    // Both the image and its drive must be gone before the message is handled, or the card would
    // still seem to be there.
    std::filesystem::remove(card.Image().Path());
    platform::DriveTable::Instance().UnregisterImage(card.Image().Path());
    PostAndPump(WM_WZ_DISK_CHANGED, 0);

    ASSERT_TRUE(platform::IsWindow(window.Handle())) << "the start folder is still there";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(window.Source().FileCount(), 0) << "a closed source has no recordings to go full screen on";
    EXPECT_EQ(static_cast<const VideoPaneOwner&>(window).UiState(), CWZPLAYDlg::kUiNoSource);
    // The last record is an index from zero: 2 for the three recordings above, -1 when there are
    // none.
    EXPECT_EQ(window.Lists().LastRecord(), -1);
    EXPECT_EQ(window.Lists().CurFile(), 0);
    EXPECT_FALSE(window.Source().Loaded());
    EXPECT_EQ(window.Video1()->OsdText(), u"") << "the stepping label goes with the source";
    EXPECT_FALSE(window.Playback().Stepping());
    EXPECT_EQ(window.GroupList()->GetItemCount(), 0);
    EXPECT_EQ(window.Grid()->GetRowCount() * window.Grid()->GetColumnCount(), headerCells) << "the header alone";
    EXPECT_FALSE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));
    EXPECT_TRUE(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kOpenButton)));
    Shot("disk-changed-card-taken-away");
}

TEST_F(MainWindowNotifyTest, TimedValueClearsTheRO1StateWithoutAGraph)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // Starts from 1, so that the -1 below can only come from the notification.
    window.Views().SetRo1State(1);
    PostAndPump(WM_WZ_TIMED_VALUE, 1234);
    EXPECT_EQ(window.Views().Ro1State(), -1);
}

}  // namespace
}  // namespace viewermain

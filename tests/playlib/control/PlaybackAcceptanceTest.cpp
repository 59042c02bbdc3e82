#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "card/QDiskSystem.h"
#include "PlaybackFixtures.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "support/ToolRun.h"

namespace playbacktest {
namespace {

// Messages that tell where playback stands, in the order the viewer sees them.
bool IsProgress(uint32_t message)
{
    return message == WM_WZ_FILE_CHANGED || message == WM_WZ_REDRAW_SLIDER || message == WM_WZ_PLAY_TIME ||
           message == WM_WZ_PLAY_NEXT || message == WM_WZ_PLAY_STOPPED;
}

struct Box {
    int left, top, right, bottom;
};

// Where the picture lies in the pane: the part that is not the black surround, found along a
// row and a column that cross no black of the test picture itself.
Box PictureBox(const platform::PixelBuffer& pane)
{
    Box box{0, 0, pane.width, pane.height};
    const int column = pane.width * 3 / 5;
    while (box.top < pane.height && NearBlack(pane.At(column, box.top)))
        ++box.top;
    while (box.bottom > box.top && NearBlack(pane.At(column, box.bottom - 1)))
        --box.bottom;
    const int row = (box.top + box.bottom) * 2 / 3;
    while (box.left < pane.width && NearBlack(pane.At(box.left, row)))
        ++box.left;
    while (box.right > box.left && NearBlack(pane.At(box.right - 1, row)))
        --box.right;
    return box;
}

// Checks one recording's part of the progress messages from `at`: the start of the recording
// (frames, slider, time 0) and frame numbers that only rise; returns where the part ends.
size_t CheckRecordingPlayed(const std::vector<Notice>& progress, size_t at, int32_t frames)
{
    EXPECT_LT(at + 3, progress.size());
    if (at + 3 >= progress.size())
        return progress.size();
    EXPECT_EQ(progress[at].message, WM_WZ_FILE_CHANGED);
    EXPECT_EQ(progress[at].value, frames);
    EXPECT_EQ(progress[at + 1].message, WM_WZ_REDRAW_SLIDER);
    EXPECT_EQ(progress[at + 2].message, WM_WZ_PLAY_TIME);
    EXPECT_EQ(progress[at + 2].value, 0);
    size_t i = at + 3;
    if (progress[i].message == WM_WZ_PLAY_NEXT)
        ++i;
    intptr_t last = 0;
    int shown = 0;
    for (; i < progress.size() && progress[i].message == WM_WZ_PLAY_TIME; ++i, ++shown) {
        EXPECT_GE(progress[i].value, last) << "frame times fall back at message " << i;
        last = progress[i].value;
    }
    EXPECT_EQ(last, frames - 1);
    // Frames are shown at their time: hardly any is passed over.
    EXPECT_GE(shown, frames * 9 / 10);
    return i;
}

class PlaybackAcceptance : public PlaybackTest {
protected:
    std::vector<Notice> Progress()
    {
        std::vector<Notice> progress;
        for (const Notice& notice : Notices())
            if (IsProgress(notice.message))
                progress.push_back(notice);
        return progress;
    }
};

TEST_F(PlaybackAcceptance, TwoRecordingsPlayInStartOrderWithTheirTimeStamps)
{
    // Half-height pictures carry the recording time burned in; the later recording is written
    // first, so that the list's order comes from the start times.
    MakeRecording(m_dir.File("a.avi"), Options(10, 30, 720, 240, {2026, 5, 1, 8, 0, 12}));
    MakeRecording(m_dir.File("b.avi"), Options(10, 30, 720, 240, {2026, 5, 1, 8, 0, 0}));
    ASSERT_EQ(m_player->LoadFileList(platform::ToUtf16(m_dir.Path()).c_str()), 2);
    int32_t index = -1;
    const WZFileInfo* first = m_player->RecordList().GetFirstRecord(&index);
    ASSERT_NE(first, nullptr);
    const WZFileInfo* second = m_player->RecordList().GetNextRecord(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(platform::ToUtf8(first->path), m_dir.File("b.avi"));
    EXPECT_EQ(platform::ToUtf8(second->path), m_dir.File("a.avi"));
    EXPECT_EQ(second->startTime[5], 12);

    const size_t trace = TraceMark();
    ASSERT_EQ(m_player->SeekList(0), 0);
    const int64_t started = NowMs();
    ASSERT_EQ(m_player->Play(), 0);
    ASSERT_TRUE(PumpUntilNotice(WM_WZ_PLAY_STOPPED, 30000));
    const int64_t stopped = NoticesOf(WM_WZ_PLAY_STOPPED).front().atMs;
    EXPECT_NEAR(static_cast<double>(stopped - started), 20000.0, 1000.0);

    const std::vector<Notice> progress = Progress();
    const size_t firstEnd = CheckRecordingPlayed(progress, 0, 300);
    // The change to the second recording: it starts, then the list index moves on.
    ASSERT_LT(firstEnd + 3, progress.size());
    EXPECT_EQ(progress[firstEnd + 3].message, WM_WZ_PLAY_NEXT);
    EXPECT_EQ(progress[firstEnd + 3].value, 1);
    const size_t secondEnd = CheckRecordingPlayed(progress, firstEnd, 300);
    ASSERT_EQ(secondEnd + 1, progress.size());
    EXPECT_EQ(progress.back().message, WM_WZ_PLAY_STOPPED);

    // Sound and picture stayed in step: the play-mode thread never had to seek to resync.
    const std::string traced = TraceSince(trace);
    EXPECT_EQ(traced.find("Seek to"), std::string::npos) << traced;
    // Every frame carries a GPS state; the ones with a new fix tell the viewer where the car is.
    EXPECT_GE(NoticesOf(WM_WZ_GPS_DATA).size(), 20u);
    EXPECT_TRUE(NoticesOf(WM_WZ_GPS_CLEAR).empty()) << "no frame carries a state that clears the position";
    // The user data of the marked seconds reach the viewer as the video passes them.
    EXPECT_FALSE(NoticesOf(WM_WZ_TIMED_VALUE).empty());

    // The first frame of the last recording stays in the pane with its time stamp: light text
    // outlined in black along the picture's bottom right, where the test picture itself has
    // only colour bars.
    const platform::PixelBuffer pane = PanePng();
    ASSERT_EQ(pane.width, kPaneWidth);
    const Box picture = PictureBox(pane);
    ASSERT_GT(picture.bottom - picture.top, kPaneHeight / 2);
    const int bandTop = picture.bottom - (picture.bottom - picture.top) * 7 / 100;
    const int middle = (picture.left + picture.right) / 2;
    int dark = 0;
    int light = 0;
    int darkLeft = 0;
    for (int y = bandTop; y < picture.bottom; ++y)
        for (int x = picture.left; x < picture.right; ++x) {
            const uint32_t pixel = pane.At(x, y);
            if (x < middle)
                darkLeft += NearBlack(pixel);
            else {
                dark += NearBlack(pixel);
                light += NearWhite(pixel);
            }
        }
    EXPECT_GT(dark, 300);
    EXPECT_GT(light, 300);
    EXPECT_EQ(darkLeft, 0);
}

TEST_F(PlaybackAcceptance, TheRecordingsOfACardPlayInTurn)
{
    const std::string image = m_dir.File("card.img");
    testsupport::ToolRun run = testsupport::RunTool("ondra-card", "make " + image + " 4G");
    ASSERT_EQ(run.status, 0) << run.output;
    run = testsupport::RunTool("ondra-card", "record " + image + " --count 2 --seconds 2");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto drive = platform::DriveTable::Instance().RegisterImage(image);
    ASSERT_TRUE(drive);
    ASSERT_EQ(LibDiskSystem().Init(static_cast<char16_t>(drive->letter), 1), kDiskInitOk);

    ASSERT_EQ(m_player->SetMediaSourceMode(kSourceCard), 0);
    EXPECT_EQ(m_player->GetMediaSourceMode(), kSourceCard);
    ASSERT_EQ(m_player->LoadFileList(u""), 2);
    ASSERT_EQ(m_player->SeekList(0), 0);
    const int64_t started = NowMs();
    ASSERT_EQ(m_player->Play(), 0);
    const bool ended = PumpUntilNotice(WM_WZ_PLAY_STOPPED, 10000);
    m_player->CloseAll();
    LibDiskSystem().Release();
    platform::DriveTable::Instance().UnregisterImage(image);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(static_cast<double>(NoticesOf(WM_WZ_PLAY_STOPPED).front().atMs - started), 4000.0, 1000.0);

    const std::vector<Notice> progress = Progress();
    const size_t firstEnd = CheckRecordingPlayed(progress, 0, 60);
    ASSERT_LT(firstEnd + 3, progress.size());
    EXPECT_EQ(progress[firstEnd + 3].message, WM_WZ_PLAY_NEXT);
    EXPECT_EQ(progress[firstEnd + 3].value, 1);
    EXPECT_EQ(CheckRecordingPlayed(progress, firstEnd, 60) + 1, progress.size());
    // The card's GPS and G-sensor blocks reach the viewer as the host files' chunks do.
    EXPECT_GE(NoticesOf(WM_WZ_GPS_DATA).size(), 4u);
    EXPECT_EQ(NoticesOf(WM_WZ_GSENSOR_DATA).size(), 2u);
}

}  // namespace
}  // namespace playbacktest

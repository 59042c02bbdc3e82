/*
 * Checks the controller's output side: the chain of pacer, video, audio and queues for each
 * channel, and how volume, colours, channel choice, snapshots and stopping act on it. Most tests
 * first call ShowAFrame, which leaves a still picture in the pane with nothing playing. Repaints
 * are detected by painting the pane white behind the controller's back and looking whether the
 * picture has returned.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "player/Buffer2.h"
#include "PlaybackFixtures.h"
#include "output/CAudioCtx.h"
#include "output/FpsCtrl.h"
#include "output/LibPlayerAudio.h"
#include "output/VideoCtx.h"
#include "platform/core/Text.h"
#include "platform/ui/WindowBacking.h"

namespace playbacktest {
namespace {

class ControllerChannels : public PlaybackTest {
protected:
    // Shows the first frame of a small recording in the pane.
    void ShowAFrame()
    {
        MakeRecording(m_dir.File("rec.avi"), Options(1, 5, 160, 120));
        ASSERT_EQ(m_player->LoadFileList(platform::ToUtf16(m_dir.Path()).c_str()), 1);
        ASSERT_EQ(m_player->SeekList(0), 0);
    }

    // Writes straight into the window's pixels under its lock, so the controller knows nothing of
    // it and only a real repaint brings the picture back.
    void WhitenPane()
    {
        const std::shared_ptr<platform::WindowBacking> backing = platform::GetWindowBacking(m_pane);
        auto lock = backing->Lock();
        const platform::Rect client = backing->ClientArea();
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                backing->Pixels().At(x, y) = 0xFFFFFF;
    }

    // Samples a single point, halfway across and a quarter of the way down, so it tells white from
    // picture there and nothing about the rest of the pane.
    bool PaneIsWhite()
    {
        const platform::PixelBuffer pane = PanePng();
        return pane.At(kPaneWidth / 2, kPaneHeight / 4) == 0xFFFFFF;
    }
};

TEST_F(ControllerChannels, InitMakesBothChannelsOutputChains)
{
    for (int channel = 0; channel < WZCtrl::kChannels; ++channel) {
        SCOPED_TRACE(channel);
        ASSERT_NE(m_ctrl->Pacer(channel), nullptr);
        ASSERT_NE(m_ctrl->VideoCtx(channel), nullptr);
        ASSERT_NE(m_ctrl->AudioCtx(channel), nullptr);
        ASSERT_NE(m_ctrl->VideoQueue(channel), nullptr);
        ASSERT_NE(m_ctrl->AudioQueue(channel), nullptr);
        // Thirty frames a second, about 33.3 ms each. The exact comparison of doubles holds only
        // while the controller's value comes out bit for bit the same.
        EXPECT_EQ(m_ctrl->Pacer(channel)->Period(), 1000.0 / 30.0);
        EXPECT_EQ(m_ctrl->VideoQueue(channel)->BlockSize(), 0x300000);
        EXPECT_EQ(m_ctrl->VideoQueue(channel)->GetGrowth(), 0x40000);
        EXPECT_EQ(m_ctrl->VideoQueue(channel)->FrameLimit(), 3600);
        EXPECT_EQ(m_ctrl->AudioQueue(channel)->BlockSize(), 441000);
        EXPECT_EQ(m_ctrl->AudioCtx(channel)->Controller(), m_ctrl.get());
    }
    // Channel 0 is set up with its pacer and buffer: the player's frames show there.
    EXPECT_EQ(m_ctrl->VideoCtx(0)->ChannelIndex(), 0);
    EXPECT_EQ(m_ctrl->VideoCtx(0)->Pacer(), m_ctrl->Pacer(0));
    EXPECT_EQ(m_ctrl->VideoCtx(1)->ChannelIndex(), 1);
    // Indexes just outside the range, 2 and -1, give null instead of reading past the channels.
    EXPECT_EQ(m_ctrl->VideoCtx(2), nullptr);
    EXPECT_EQ(m_ctrl->AudioQueue(-1), nullptr);

    // A second initialisation keeps what exists.
    CVideoCtx* video = m_ctrl->VideoCtx(0);
    CVBuffer2* queue = m_ctrl->VideoQueue(1);
    EXPECT_TRUE(m_ctrl->Init());
    EXPECT_EQ(m_ctrl->VideoCtx(0), video);
    EXPECT_EQ(m_ctrl->VideoQueue(1), queue);
}

TEST_F(ControllerChannels, TheVolumeGoesToThePlayersSound)
{
    // Both channels set the one sound output of the player, so the latest call wins, whichever
    // channel it names.
    m_ctrl->SetVolume(1, -2500);
    EXPECT_EQ(m_ctrl->Volume(1), -2500);
    EXPECT_EQ(LibPlayerAudio().Volume(), -2500);
    m_ctrl->SetVolume(0, 0);
    EXPECT_EQ(LibPlayerAudio().Volume(), 0);
    m_ctrl->SetVolume(2, -100);
    EXPECT_EQ(LibPlayerAudio().Volume(), 0) << "a channel the controller does not have changes nothing";
}

TEST_F(ControllerChannels, ChannelModeAndColoursRepaintThePicture)
{
    ShowAFrame();
    WhitenPane();
    // Confirms that the sampled point really is white; otherwise the check after SetColor would
    // pass without any repaint.
    ASSERT_TRUE(PaneIsWhite());
    m_ctrl->SetColor(10, 0x10000, 0x10000);
    EXPECT_FALSE(PaneIsWhite());
    EXPECT_EQ(m_ctrl->Brightness(), 10);

    // Whitened again so that the picture seen next is due to SetChannel and not to the colour
    // change.
    WhitenPane();
    m_ctrl->SetChannel(0);
    EXPECT_FALSE(PaneIsWhite());
}

TEST_F(ControllerChannels, ASnapshotIsTakenOfThePictureShownAtOnce)
{
    ShowAFrame();
    const std::string path = m_dir.File("shot.jpg");
    // The file is looked for straight after the call, so it has to be written before
    // RequestSnapShot returns, and the pending mark has to be cleared by then.
    ASSERT_EQ(m_ctrl->RequestSnapShot(0, 0, 0, platform::ToUtf16(path).c_str()), 1);
    // Nothing plays: the picture already shown was painted again with the request.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(m_ctrl->SnapShotPending(0));
}

TEST_F(ControllerChannels, StopEmptiesTheChannelsFrameBuffers)
{
    ShowAFrame();  // the player opened the buffers as its staging areas
    _frame_t record{};
    record.ftype = 16;
    ASSERT_TRUE(m_ctrl->VideoQueue(0)->Push(record));
    // Shows that the record really went in; without it, a count of 0 after Stop would prove
    // nothing.
    ASSERT_EQ(m_ctrl->VideoQueue(0)->GetCount(), 1);
    m_ctrl->Stop();
    EXPECT_EQ(m_ctrl->VideoQueue(0)->GetCount(), 0);
}

}  // namespace
}  // namespace playbacktest

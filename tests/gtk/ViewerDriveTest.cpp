#include "ScreenChecks.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"

#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace gtktest {
namespace {

using namespace std::chrono_literals;
using platform::PixelBuffer;
using platform::Point;
using platform::Rect;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kRecordings = 4;
constexpr int kSeconds = 5;
constexpr uint32_t kUnmarkedRow = 0xFFFFFF;
constexpr int kPlayButton = 1002;
constexpr int kSlowButton = 1031;
// A frame of the test recordings is mostly lit; a moving picture changes much of it at once.
constexpr int kDarkLevel = 0x20;
constexpr double kFrameShown = 0.5;
constexpr double kMoving = 0.05;
constexpr double kStill = 0.002;
constexpr auto kStartLimit = 30s;
constexpr auto kSettle = 700ms;
constexpr auto kWatch = 500ms;
constexpr int kDragSteps = 20;

class ViewerDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!session.DisplayReady())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        std::string error;
        const std::string card = session.MakeCard(kRecordings, kSeconds, "", &error);
        ASSERT_FALSE(card.empty()) << error;
        session.StartViewer(card);
        const Rect size = ViewerLayout::ClientSize();
        const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
        ASSERT_TRUE(window) << "no main window; the viewer said:\n" << session.Viewer()->Output();
        client = window->rect;
        layout = std::make_unique<ViewerLayout>(client);
    }

    PixelBuffer Shot() { return session.Screen().Shot(client); }
    Rect InShot(const Rect& onScreen) const
    {
        return Rect{onScreen.left - client.left, onScreen.top - client.top, onScreen.right - client.left,
                    onScreen.bottom - client.top};
    }
    uint32_t RowColour(const PixelBuffer& shot, int row) const
    {
        const Rect grid = InShot(layout->Grid());
        return MainColourOfLine(shot, layout->GridRowMiddle(row) - client.top, grid.left, grid.right);
    }
    bool WaitForListedGrid()
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (layout->ShowsListedRows(Shot()))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // How much of the video changes while the test watches it.
    double VideoChange()
    {
        const Rect video = InShot(layout->Video());
        const PixelBuffer first = Shot();
        std::this_thread::sleep_for(kWatch);
        return ChangedShare(first, video, Shot(), video);
    }
    void Click(const Point& at)
    {
        session.Screen().Click(at.x, at.y);
        std::this_thread::sleep_for(kSettle);
    }
    // The thumb's middle along the slider: the middle of what differs from the strip's own colour.
    int ThumbMiddle(const PixelBuffer& shot) const
    {
        const Rect slider = InShot(layout->PositionSlider());
        const int line = (slider.top + slider.bottom) / 2;
        const uint32_t strip = MainColourOfLine(shot, line, slider.left, slider.right);
        int sum = 0, count = 0;
        for (int x = slider.left; x < slider.right; ++x)
            if (shot.At(x, line) != strip) {
                sum += x;
                ++count;
            }
        return count ? sum / count : -1;
    }
    void Keep(const PixelBuffer& shot, const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/" + name));
    }

    ViewerSession session{ONDRA_BIN_DIR, kScreenWidth, kScreenHeight};
    Rect client;
    std::unique_ptr<ViewerLayout> layout;
};

TEST_F(ViewerDrive, OpensTheCardAndPlaysPausesStepsAndSeeksAsClicked)
{
    const bool listed = WaitForListedGrid();
    std::this_thread::sleep_for(kSettle);
    Keep(Shot(), "viewer-opened.png");
    ASSERT_TRUE(listed) << "the card's recordings are not listed; the viewer said:\n" << session.Viewer()->Output();

    // The third row, clicked, is the one marked; its recording's first frame is shown.
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(3)});
    const PixelBuffer chosen = Shot();
    Keep(chosen, "viewer-row3.png");
    const uint32_t marked = RowColour(chosen, 3);
    EXPECT_NE(marked, kUnmarkedRow);
    for (int row : {1, 2, 4})
        EXPECT_EQ(RowColour(chosen, row), kUnmarkedRow) << "row " << row;
    EXPECT_GT(LitShare(chosen, InShot(layout->Video()), kDarkLevel), kFrameShown);

    // Play runs the picture and the slider's thumb; Pause holds both.
    const int thumbAtStart = ThumbMiddle(chosen);
    Click(layout->ButtonCentre(kPlayButton));
    EXPECT_GT(VideoChange(), kMoving) << "the picture does not move while playing";
    Keep(Shot(), "viewer-playing.png");
    Click(layout->ButtonCentre(kPlayButton));
    EXPECT_LT(VideoChange(), kStill) << "the picture moves while paused";
    const PixelBuffer paused = Shot();
    Keep(paused, "viewer-paused.png");
    const int thumbPaused = ThumbMiddle(paused);
    EXPECT_GT(thumbPaused, thumbAtStart);

    // Stepping forward shows later frames, one at a time.
    Click(layout->ButtonCentre(kSlowButton));
    const PixelBuffer stepped = Shot();
    const Rect video = InShot(layout->Video());
    EXPECT_GT(ChangedShare(paused, video, stepped, video), kStill) << "frame step shows no other frame";
    Keep(stepped, "viewer-stepped.png");

    // Dragging the thumb to the slider's far part seeks there.
    const Rect slider = layout->PositionSlider();
    const int line = (slider.top + slider.bottom) / 2;
    const int from = client.left + ThumbMiddle(stepped);
    const int to = slider.left + slider.Width() * 4 / 5;
    session.Screen().Drag(Point{from, line}, Point{to, line}, kDragSteps);
    std::this_thread::sleep_for(kSettle);
    const PixelBuffer sought = Shot();
    Keep(sought, "viewer-sought.png");
    EXPECT_GT(ThumbMiddle(sought), ThumbMiddle(stepped) + slider.Width() / 3);
    EXPECT_GT(ChangedShare(stepped, video, sought, video), kStill) << "the seek shows no other frame";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest

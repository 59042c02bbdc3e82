#pragma once

#include "ScreenChecks.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"

#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

namespace gtktest {

using namespace std::chrono_literals;
using platform::PixelBuffer;
using platform::Point;
using platform::Rect;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kRecordings = 4;
constexpr int kSeconds = 5;
constexpr uint32_t kUnmarkedRow = 0xFFFFFF;
constexpr auto kStartLimit = 30s;
constexpr auto kSettle = 700ms;
constexpr auto kWatch = 500ms;
constexpr int kDragSteps = 20;

// The real viewer on a virtual display of its own, started on a fresh card image of a few
// recordings, with its main window found and its parts placed.
class ViewerDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!session.DisplayReady())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        std::string error;
        card = session.MakeCard(cardRecordings, cardSeconds, "", &error);
        ASSERT_FALSE(card.empty()) << error;
        session.StartViewer(card, startArguments);
        const Rect size = ViewerLayout::ClientSize();
        const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
        ASSERT_TRUE(window) << "no main window; the viewer said:\n" << session.Viewer()->Output();
        client = window->rect;
        mainWindow = window->id;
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
    // The card the viewer starts on; a test's constructor may ask for another.
    int cardRecordings = kRecordings;
    int cardSeconds = kSeconds;
    // More of the viewer's command line, after the card's.
    std::vector<std::string> startArguments;
    // The card image the viewer started on.
    std::string card;
    unsigned long mainWindow = 0;
    Rect client;
    std::unique_ptr<ViewerLayout> layout;
};

}  // namespace gtktest

#pragma once

#include "JourneySteps.h"
#include "ToolkitWarnings.h"
#include "support/display/ScreenChecks.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"

#include "main/WZPLAYDlg.h"
#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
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
constexpr auto kWatch = 500ms;
constexpr int kDragSteps = 20;
// The large view mode's window: as wide as this screen lets it be, taller than the start mode's.
constexpr int kLargeMinWidth = 1200;
constexpr int kLargeMinHeight = 780;
// A playing picture changes at least this share of the video between two looks.
constexpr double kVideoMoving = 0.05;
// A paused picture changes at most this share (the on-video label may blink).
constexpr double kVideoStill = 0.002;
// The captions of the windows the journeys open from the main window.
constexpr char kToolBoxTitle[] = "Setting";
constexpr char kBackupFolderTitle[] = "Select the backup folder";
constexpr char kBackupTitle[] = "Save";

// A window a journey opens from the main window: what it is (for the failure's trace), the name
// of its picture, its caption, and the person's way of opening it.
struct OpenedWindow {
    const char* what;
    const char* shot;
    const char* title;
    std::function<void()> open;
};

// The real viewer on a virtual display of its own, started on a fresh card image of a few
// recordings, with its main window found and its parts placed.
class ViewerDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!session.DisplayReady())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        std::string error;
        card = session.MakeCard(cardRecordings, cardSeconds, cardOptions, &error);
        ASSERT_FALSE(card.empty()) << error;
        session.StartViewer(card);
        const Rect size = ViewerLayout::ClientSize();
        const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
        ASSERT_TRUE(window) << "no main window; the viewer said:\n" << session.Viewer()->Output();
        client = window->rect;
        mainWindow = window->id;
        layout = std::make_unique<ViewerLayout>(client);
    }

    void TearDown() override
    {
        // The viewer ends first, so that everything it prints is read.
        session.StopViewer();
        EXPECT_EQ(ToolkitWarnings(session.ViewerOutputs()), "") << "GTK or a library under it warned";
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
        return WaitFor([&] { return layout->ShowsListedRows(Shot()); });
    }
    // How much of the video changes while the test watches it.
    double VideoChange()
    {
        const Rect video = InShot(layout->Video());
        const PixelBuffer first = Shot();
        std::this_thread::sleep_for(kWatch);
        return ChangedShare(first, video, Shot(), video);
    }
    // A click, as a person gives it: the viewer takes it in its turn, after all it was given
    // before; a test waits for what the click should show.
    void Click(const Point& at) { session.Screen().Click(at.x, at.y); }
    // A click on a small control (a check box, a radio button), after which the person waits to
    // see it change within `half` pixels of the place; whether it did.
    bool ClickAndSeeChange(const Point& at, int half)
    {
        const Rect around{at.x - half, at.y - half, at.x + half, at.y + half};
        const Rect whole{0, 0, around.Width(), around.Height()};
        const PixelBuffer before = session.Screen().Shot(around);
        Click(at);
        return WaitFor([&] { return ChangedShare(before, whole, session.Screen().Shot(around), whole) > 0.0; });
    }
    // Clicks those of the places that no window in `covered` hides (a click there would reach
    // that window instead); how many it clicked.
    int ClickUncovered(const std::vector<Point>& places, const std::vector<Rect>& covered)
    {
        int clicked = 0;
        for (const Point& at : places)
            if (std::none_of(covered.begin(), covered.end(), [&](const Rect& r) { return r.Contains(at.x, at.y); })) {
                Click(at);
                ++clicked;
            }
        return clicked;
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
    // Polls the condition until it holds or the start limit passes.
    static bool WaitFor(const std::function<bool()>& condition) { return PollUntil(condition, kStartLimit); }
    bool WaitForShot(const std::function<bool(const PixelBuffer&)>& condition)
    {
        return WaitFor([&] { return condition(Shot()); });
    }
    enum class Motion { Moving, Still };
    // Waits until the video moves (playing) or stands (paused, the last frame drawn).
    bool WaitForVideo(Motion motion)
    {
        return WaitFor(
            [&] { return motion == Motion::Moving ? VideoChange() > kVideoMoving : VideoChange() < kVideoStill; });
    }
    // Drags the position slider's thumb to the given share of the slider's width.
    void DragThumbTo(int numerator, int denominator)
    {
        const Rect slider = layout->PositionSlider();
        const int line = (slider.top + slider.bottom) / 2;
        const int from = client.left + ThumbMiddle(Shot());
        const int to = slider.left + slider.Width() * numerator / denominator;
        session.Screen().Drag(Point{from, line}, Point{to, line}, kDragSteps);
    }
    // A window of the viewer's other than its main window, once it shows.
    std::optional<TopWindow> WaitForOtherWindow(const std::string& title = {})
    {
        return session.Screen().WaitForWindow(
            session.Viewer()->Pid(),
            [&](const TopWindow& w) {
                return w.id != mainWindow && (title.empty() || w.title == title) && w.rect.Width() > 0;
            },
            kStartLimit);
    }
    // The backup dialog, as a person opens it: the Save button, then the folder chooser's
    // proposed folder taken with Return.
    void OpenBackupDialog()
    {
        Click(layout->ButtonCentre(CWZPLAYDlg::kSaveButton));
        const auto chooser = WaitForOtherWindow(kBackupFolderTitle);
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(WaitForFocus(chooser->id)) << "the folder chooser does not take the keys";
        session.Screen().TypeKey("Return");
    }
    // Whether the window comes to take the keyboard's input.
    bool WaitForFocus(unsigned long window)
    {
        return WaitFor([&] { return session.Screen().HasFocus(window); });
    }
    // Puts the text before the name a save chooser proposes, as a person types a folder there,
    // once the chooser takes the keys; whether it took them.
    bool TypeIntoChooser(const TopWindow& chooser, const std::string& text)
    {
        if (!WaitForFocus(chooser.id))
            return false;
        session.Screen().TypeKey("Home");
        session.Screen().TypeText(text);
        return true;
    }
    // The one file with the extension (".jpg") a folder holds; empty while it holds none or
    // several. A file the viewer writes passes through another name until it is whole.
    static std::string OnlyFileIn(const std::string& folder, const std::string& extension)
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == extension)
                files.push_back(entry.path().string());
        return files.size() == 1 ? files.front() : std::string();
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
    std::string cardOptions;
    std::string card;
    Rect client;
    unsigned long mainWindow = 0;
    std::unique_ptr<ViewerLayout> layout;
};

}  // namespace gtktest

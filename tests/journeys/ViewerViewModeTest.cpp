#include "ViewerDriveFixture.h"
#include "support/map/MapShots.h"

#include <algorithm>
#include <vector>

namespace gtktest {
namespace {

constexpr int kSizeButton = 1000;
// The size button's place in the large mode, from the window's right edge, and its picture's size.
constexpr int kSizeButtonInset = 75;
constexpr int kButtonHalfWidth = 20;
constexpr int kButtonHalfHeight = 16;
// The play button in the large mode's play row, from the window's left and bottom edges.
constexpr int kLargePlayLeft = 106;
constexpr int kLargePlayAboveBottom = 54;
// The play row's buttons stand this far apart; Slow is the one after Play, Next the third after it.
constexpr int kPlayRowPitch = 45;
constexpr int kNextAfterPlay = 3;
// The step label's green, and how far the enlarged picture's smoothing moves it (the test
// picture's green bar is 63 darker).
constexpr uint32_t kLabelGreen = 0x00FF00;
constexpr int kLabelTolerance = 24;
// Enough label pixels to be the letters of "frame forward", not a stray pixel.
constexpr int kLabelPixels = 40;
// The label's letters end this far inside the picture at the least.
constexpr int kLabelInside = 3;
constexpr int kLargeVideoTop = 30;
// Inside the window's frame on either side.
constexpr int kLargeVideoSide = 8;
// Darker than this in every channel is the black around the picture.
constexpr int kBarsLevel = 16;
// The time strip along the window's foot, inside the skin's two-pixel frame; its frame is white.
constexpr int kStripHeight = 24;
constexpr int kSkinFrame = 2;
constexpr uint32_t kStripFrame = 0xFFFFFF;
// The current recording's start date and time beside the slider in the large mode, from the
// window's right and bottom edges.
constexpr int kStartTimeLeftInset = 400;
constexpr int kStartTimeRightInset = 190;
constexpr int kStartTimeAboveBottom = 51;
// The grid never draws a row black: a black row is one not drawn yet.
constexpr uint32_t kUnpaintedRow = 0x000000;
// Next pressed twice from the first recording.
constexpr int kMovedTo = 3;

// The real viewer switched between its start mode and its large mode by the title bar's size
// button, with a card's recordings listed.
class ViewerViewModeTest : public ViewerDrive {
protected:
    std::optional<TopWindow> WaitForClient(const std::function<bool(const Rect&)>& wanted)
    {
        return session.Screen().WaitForWindow(
            session.Viewer()->Pid(), [&wanted](const TopWindow& window) { return wanted(window.rect); }, kStartLimit);
    }
    // Waits until the time strip at the window's foot changes from `before`: the position moves.
    bool WaitForStripChange(const Rect& window, const PixelBuffer& before)
    {
        const Rect strip{0, window.Height() - kStripHeight, window.Width(), window.Height()};
        return WaitFor([&] { return ChangedShare(before, strip, session.Screen().Shot(window), strip) > 0.0; });
    }
    // The large window, once it stands laid out: its time strip is drawn along its foot.
    std::optional<TopWindow> WaitForLargeWindow()
    {
        const auto large = WaitForClient(
            [](const Rect& rect) { return rect.Width() >= kLargeMinWidth && rect.Height() >= kLargeMinHeight; });
        if (!large)
            return large;
        const bool laidOut = WaitFor([&] {
            const PixelBuffer shot = session.Screen().Shot(large->rect);
            return (shot.At(shot.width / 2, shot.height - kSkinFrame - 1) & 0xFFFFFF) == kStripFrame;
        });
        return laidOut ? large : std::nullopt;
    }
    // A button of the large mode's play row, by its place after the play button.
    static Point LargePlayRowButton(const Rect& window, int afterPlay)
    {
        return {window.left + kLargePlayLeft + kPlayRowPitch * afterPlay + kButtonHalfWidth,
                window.bottom - kLargePlayAboveBottom + kButtonHalfHeight};
    }
    static Point LargeSizeButton(const Rect& window)
    {
        return {window.right - kSizeButtonInset + kButtonHalfWidth, window.top + 1 + kButtonHalfHeight};
    }
    // The recordings' rows (from 1) that do not show unmarked.
    std::vector<int> MarkedRows(const PixelBuffer& shot) const
    {
        std::vector<int> rows;
        for (int row = 1; row <= kRecordings; ++row)
            if (RowColour(shot, row) != kUnmarkedRow)
                rows.push_back(row);
        return rows;
    }
    // The current recording's start date and time, which the large mode draws beside the slider.
    PixelBuffer StartTimeText(const Rect& window)
    {
        const PixelBuffer shot = session.Screen().Shot(window);
        return Cut(shot, Rect{shot.width - kStartTimeLeftInset, shot.height - kStartTimeAboveBottom,
                              shot.width - kStartTimeRightInset, shot.height - kStripHeight});
    }
    static bool SameShot(const PixelBuffer& a, const PixelBuffer& b)
    {
        const Rect whole{0, 0, a.width, a.height};
        return ChangedShare(a, whole, b, whole) == 0.0;
    }
    // The window back at its start size, with its parts placed again.
    bool WaitForStartSize()
    {
        const Rect startSize = ViewerLayout::ClientSize();
        const auto back = WaitForClient([&startSize](const Rect& rect) {
            return rect.Width() == startSize.Width() && rect.Height() == startSize.Height();
        });
        if (!back)
            return false;
        client = back->rect;
        layout = std::make_unique<ViewerLayout>(client);
        return true;
    }
    // The colour of most of the line where the first recording's row is in the start mode, in a
    // shot of the window as it is now.
    uint32_t FirstRowLine(const Rect& now)
    {
        const PixelBuffer shot = session.Screen().Shot(now);
        const Rect grid = InShot(layout->Grid());
        return MainColourOfLine(shot, layout->GridRowMiddle(1) - client.top, grid.left, grid.right);
    }
};

TEST_F(ViewerViewModeTest, TheSizeButtonGivesTheLargeVideoAndBringsTheListBack)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    const PixelBuffer startShot = Shot();
    Keep(startShot, "view-mode-2-gtk.png");
    const uint32_t listedRow = RowColour(startShot, 1);

    Click(layout->ButtonCentre(kSizeButton));
    const auto large = WaitForLargeWindow();
    ASSERT_TRUE(large) << "the window did not grow; the viewer said:\n" << session.Viewer()->Output();
    EXPECT_TRUE(WaitFor([&] { return FirstRowLine(large->rect) != listedRow; }))
        << "the list is not hidden behind the large video";
    // Playing shows the position and the length in the time strip.
    const PixelBuffer paused = session.Screen().Shot(large->rect);
    Click(LargePlayRowButton(large->rect, 0));
    EXPECT_TRUE(WaitForStripChange(large->rect, paused)) << "the time strip does not follow playback";
    const PixelBuffer largeShot = session.Screen().Shot(large->rect);
    Keep(largeShot, "view-mode-0-gtk.png");
    const int middle = largeShot.width / 2;
    EXPECT_EQ(largeShot.At(middle, largeShot.height - kSkinFrame - 1) & 0xFFFFFF, kStripFrame)
        << "the strip's foot is not drawn whole above the window's frame";
    EXPECT_NE(largeShot.At(middle, largeShot.height - 1) & 0xFFFFFF, kStripFrame)
        << "the strip covers the window's frame";

    Click(LargeSizeButton(large->rect));
    ASSERT_TRUE(WaitForStartSize()) << "the window did not come back to its start size";
    EXPECT_TRUE(WaitForListedGrid()) << "the list did not come back";
}

// The person moves on two recordings in the large mode and comes back: the grid marks the
// recording that is current, not the one that was when the large mode began.
TEST_F(ViewerViewModeTest, BackFromTheLargeModeTheGridMarksTheRecordingMovedTo)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    uint32_t marked = kUnmarkedRow;
    ASSERT_TRUE(WaitForShot([&](const PixelBuffer& shot) {
        marked = RowColour(shot, 1);
        return MarkedRows(shot) == std::vector<int>{1} && marked != kUnpaintedRow;
    })) << "the first recording alone is not marked at the start";

    Click(layout->ButtonCentre(kSizeButton));
    const auto large = WaitForLargeWindow();
    ASSERT_TRUE(large) << "the window did not grow; the viewer said:\n" << session.Viewer()->Output();
    // The person presses Next and sees the recording's start time beside the slider change,
    // twice.
    for (int press = 0; press < 2; ++press) {
        const PixelBuffer before = StartTimeText(large->rect);
        Click(LargePlayRowButton(large->rect, kNextAfterPlay));
        ASSERT_TRUE(WaitFor([&] { return !SameShot(before, StartTimeText(large->rect)); }))
            << "press " << press + 1 << " on Next does not change the recording";
    }
    Keep(session.Screen().Shot(large->rect), "view-mode-0-third-recording-gtk.png");
    Click(LargeSizeButton(large->rect));
    ASSERT_TRUE(WaitForStartSize()) << "the window did not come back to its start size";

    PixelBuffer shot;
    WaitForShot([&](const PixelBuffer& now) {
        shot = now;
        return MarkedRows(now) == std::vector<int>{kMovedTo} && RowColour(now, kMovedTo) == marked;
    });
    Keep(shot, "view-mode-back-grid-marks-third-gtk.png");
    EXPECT_EQ(MarkedRows(shot), std::vector<int>{kMovedTo}) << "the grid does not mark the third recording alone";
    EXPECT_EQ(RowColour(shot, kMovedTo), marked);
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// The large mode shows a 640 x 480 recording enlarged from its own size: the step label, placed
// in the picture the player draws, shows whole inside the picture on the screen.
TEST_F(ViewerViewModeTest, TheStepLabelShowsInsideTheLargeModesPicture)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    Click(layout->ButtonCentre(kSizeButton));
    // The person presses the button after play once the large mode's play row is drawn.
    const auto large = WaitForLargeWindow();
    ASSERT_TRUE(large) << "the window did not grow; the viewer said:\n" << session.Viewer()->Output();
    Click(LargePlayRowButton(large->rect, 1));

    // The video's place in the large mode, below the title bar, above the play row and inside
    // the window's frame.
    const Rect video{kLargeVideoSide, kLargeVideoTop, large->rect.Width() - kLargeVideoSide,
                     large->rect.Height() - kLargePlayAboveBottom};
    PixelBuffer shot;
    const bool drawn = WaitFor([&] {
        shot = session.Screen().Shot(large->rect);
        return FindColour(Cut(shot, video), kLabelGreen, kLabelTolerance).count >= kLabelPixels;
    });
    Keep(shot, "view-mode-0-step-label-gtk.png");
    ASSERT_TRUE(drawn) << "no step label on the large picture";
    // The label's letters lie inside the picture: between the picture's first and last lit
    // columns along the label's line.
    const PixelBuffer videoShot = Cut(shot, video);
    const ColourSpot label = FindColour(videoShot, kLabelGreen, kLabelTolerance);
    int left = videoShot.width;
    int right = -1;
    for (int x = 0; x < videoShot.width; ++x) {
        const uint32_t pixel = videoShot.At(x, label.centre.y);
        if (((pixel >> 16) & 0xFF) > kBarsLevel || ((pixel >> 8) & 0xFF) > kBarsLevel || (pixel & 0xFF) > kBarsLevel) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GT(label.centre.x, left + (right - left) / 2) << "the label stands in the picture's right half";
    EXPECT_LT(RightmostColumnOf(videoShot, kLabelGreen, kLabelTolerance), right - kLabelInside)
        << "the label reaches the picture's right edge";
}

// The main window has no sizing frame: the window manager offers neither to resize nor to
// maximise it, and a request to maximise leaves it as it was; the size button still sizes it.
TEST_F(ViewerViewModeTest, TheWindowManagerNeitherResizesNorMaximisesTheMainWindow)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    const auto offered = [&](const std::string& action) {
        const std::vector<std::string> actions = session.Screen().AllowedActions(mainWindow);
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    ASSERT_TRUE(WaitFor([&] { return offered("_NET_WM_ACTION_CLOSE"); })) << "the window manager offers nothing";
    for (const char* refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(offered(refused)) << refused;

    session.Screen().AskToMaximise(mainWindow);
    const auto still = WaitForClient([&](const Rect& rect) { return rect == client; });
    EXPECT_TRUE(still) << "maximised by the window manager";

    Click(layout->ButtonCentre(kSizeButton));
    const auto large = WaitForClient(
        [](const Rect& rect) { return rect.Width() >= kLargeMinWidth && rect.Height() >= kLargeMinHeight; });
    EXPECT_TRUE(large) << "the size button no longer sizes the window";
    EXPECT_FALSE(offered("_NET_WM_ACTION_RESIZE"));
}

}  // namespace
}  // namespace gtktest

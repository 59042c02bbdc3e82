/*
 * Checks how the pane leaves the main window to fill the screen and how it comes home. The tests
 * enter with a double click and return by a second one, by a direct call of the handler or by
 * ExitFullScreen. They compare three things that must agree: the pane's real parent and place, the
 * owner's flag and the flag shared by the pane class. The last test makes them disagree on
 * purpose.
 */
#include "VideoPaneFixture.h"

#include "platform/ui/SystemMetrics.h"

using namespace platform;
using panetest::kPaneRect;
using panetest::VideoPaneTest;

namespace {

using VideoPaneFullScreenTest = VideoPaneTest;

bool IsTopmost(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

TEST_F(VideoPaneFullScreenTest, ADoubleClickFillsTheScreenAndASecondOneBringsThePaneBack)
{
    DoubleClickPane();
    // GetParent would also report the owner of a popup, so null here shows that the pane has
    // neither parent nor owner. GA_PARENT gives the desktop for a top-level window.
    EXPECT_EQ(GetParent(m_pane), nullptr);
    EXPECT_EQ(GetAncestor(m_pane, GA_PARENT), GetDesktopWindow());
    Rect rect;
    GetWindowRect(m_pane, &rect);
    EXPECT_EQ(rect, (Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_TRUE(IsTopmost(m_pane));
    EXPECT_TRUE(IsWindowVisible(m_pane));
    EXPECT_TRUE(owner.fullScreen);
    EXPECT_TRUE(CColorCStatic::SharedFullScreen());
    EXPECT_EQ(WindowFromPoint({5, 5}), m_pane);  // over the main window too
    // Entering may draw the text more than once, so the count is kept and leaving only has to
    // raise it.
    const int drawsAfterEntering = owner.osdDraws;
    EXPECT_GE(drawsAfterEntering, 1);

    DoubleClickPane();
    EXPECT_EQ(GetParent(m_pane), m_owner);
    GetWindowRect(m_pane, &rect);
    // Turns screen coordinates into the main window's client coordinates, in which kPaneRect is
    // given.
    MapWindowRect(nullptr, m_owner, &rect);
    EXPECT_EQ(rect, kPaneRect);
    EXPECT_FALSE(IsTopmost(m_pane));
    EXPECT_FALSE(owner.fullScreen);
    EXPECT_FALSE(CColorCStatic::SharedFullScreen());
    EXPECT_GT(owner.osdDraws, drawsAfterEntering);
    // The counters only go up, so a zero sum means that none of the three was called.
    EXPECT_EQ(owner.viewSize1 + owner.viewSize2 + owner.channelCycles, 0);
}

TEST_F(VideoPaneFullScreenTest, NothingHappensWithoutAFileAnOwnerOrWhileTheOwnerIsAlreadyFullScreen)
{
    struct Case {
        const char* name;
        int files;
        bool ownerFullScreen;
        bool withOwner;
    };
    const Case cases[] = {
        {"no file listed", 0, false, true},
        {"owner already full screen", 1, true, true},
        {"no owner", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.files = c.files;
        owner.fullScreen = c.ownerFullScreen;
        pane->SetOwnerDlg(c.withOwner ? &owner : nullptr);
        DoubleClickPane();
        EXPECT_EQ(GetParent(m_pane), m_owner);
        EXPECT_FALSE(CColorCStatic::SharedFullScreen());
        EXPECT_EQ(owner.fullScreen, c.ownerFullScreen);
        // The count is not reset between cases, so it also shows that the earlier ones drew
        // nothing.
        EXPECT_EQ(owner.osdDraws, 0);
    }
}

// The Escape key of the main window and the card going away bring the pane back the same way.
TEST_F(VideoPaneFullScreenTest, EscapeAndExitFullScreenReturnThePaneAndDoNothingWhenItIsHome)
{
    // The second round enters full screen again after the first return, so a state left behind by
    // the first way would show.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "escape" : "exit");
        DoubleClickPane();
        ASSERT_EQ(GetParent(m_pane), nullptr);
        if (way == 0)
            pane->OnLButtonDblClk(0, {0, 0});
        else
            pane->ExitFullScreen();
        EXPECT_EQ(GetParent(m_pane), m_owner);
        EXPECT_FALSE(owner.fullScreen);
        EXPECT_FALSE(CColorCStatic::SharedFullScreen());
    }
    // Home already: even an owner that believes it is full screen leaves the pane in place.
    owner.fullScreen = true;
    // Taken after both returns, whose own redraws must not count against the call below.
    const int draws = owner.osdDraws;
    pane->ExitFullScreen();
    Rect rect;
    GetWindowRect(m_pane, &rect);
    MapWindowRect(nullptr, m_owner, &rect);
    EXPECT_EQ(rect, kPaneRect);
    EXPECT_EQ(owner.osdDraws, draws);
    owner.fullScreen = false;
}

TEST_F(VideoPaneFullScreenTest, APaneBroughtHomeWhileTheSharedFlagStaysGivesTheOwnerItsPreviousView)
{
    struct Case {
        int previousViewMode;
        int viewSize1, viewSize2, channelCycles;
    };
    // Mode 1 leads to OnViewSize1 and mode 2 to OnViewSize2; 0 and 3 stand for the other values,
    // which lead to CycleChannel.
    const Case cases[] = {{1, 1, 0, 0}, {2, 0, 1, 0}, {0, 0, 0, 1}, {3, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousViewMode);
        owner.viewSize1 = owner.viewSize2 = owner.channelCycles = 0;
        owner.previousViewMode = c.previousViewMode;
        DoubleClickPane();
        ASSERT_TRUE(CColorCStatic::SharedFullScreen());
        // The main window put the pane back itself (a relayout) without the pane knowing.
        SetParent(m_pane, m_owner);
        // MoveWindow takes coordinates relative to the parent, so the pane must already be a child
        // again when it gets kPaneRect.
        MoveWindow(m_pane, kPaneRect.left, kPaneRect.top, kPaneRect.Width(), kPaneRect.Height(), true);
        // The parent says the pane is home while the shared flag still says full screen. The click
        // has to clear the flag and not enter full screen a second time.
        DoubleClickPane();
        EXPECT_FALSE(CColorCStatic::SharedFullScreen());
        EXPECT_FALSE(owner.fullScreen);
        EXPECT_EQ(GetParent(m_pane), m_owner);
        EXPECT_EQ(owner.viewSize1, c.viewSize1);
        EXPECT_EQ(owner.viewSize2, c.viewSize2);
        EXPECT_EQ(owner.channelCycles, c.channelCycles);
    }
}

}  // namespace

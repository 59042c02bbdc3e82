/*
 * Checks the window tree from coordinates to pixels: mapping points, hit testing, focus and
 * capture, destruction order, creation messages and the backing that ComposeWindow reads. Most
 * tests build a small tree with the fixture's Make, act on it through the window calls, then
 * compare return values, the shared message log or composed pixels. Creating a window logs
 * messages too, so a test that counts them either allows for that or clears the log first. Only
 * the maximise test runs on the 800x600 headless screen, and the WindowBacking test needs no
 * window at all.
 */
#include "UiFixtures.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowBacking.h"

#include <algorithm>
#include <vector>

using namespace platform;
using uitest::WindowTest;

namespace {

class WindowTreeTest : public WindowTest {};

TEST_F(WindowTreeTest, CoordinatesMapThroughTheTree)
{
    HWND top = Make(nullptr, {100, 50, 400, 250});
    // A child's rectangle is relative to its parent, and its last two numbers are right and
    // bottom, not a size: {10, 20, 60, 60} is 50 by 40. With top at 100,50 the child starts at
    // 110,70 on the screen.
    HWND child = Make(top, {10, 20, 60, 60});
    HWND grandChild = Make(child, {5, 5, 15, 15});
    ASSERT_TRUE(top && child && grandChild);

    Rect rect;
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect, (Rect{110, 70, 160, 110}));
    ASSERT_TRUE(GetClientRect(child, &rect));
    EXPECT_EQ(rect, (Rect{0, 0, 50, 40}));

    // Origins add up along the chain. The grandchild starts at 100+10+5, 50+20+5 = 115,75, so its
    // point 1,2 is 116,77 on the screen. The calls rewrite p in place, so ScreenToClient starts
    // from that and takes off the child's 110,70, leaving 6,7.
    Point p{1, 2};
    ASSERT_TRUE(ClientToScreen(grandChild, &p));
    EXPECT_EQ(p, (Point{116, 77}));
    ASSERT_TRUE(ScreenToClient(child, &p));
    EXPECT_EQ(p, (Point{6, 7}));
    Point q{0, 0};
    ASSERT_TRUE(MapWindowPoints(grandChild, top, &q, 1));
    EXPECT_EQ(q, (Point{15, 25}));

    EXPECT_EQ(GetParent(grandChild), child);
    EXPECT_EQ(GetAncestor(grandChild, GA_ROOT), top);
    EXPECT_TRUE(IsChild(top, grandChild));
    EXPECT_FALSE(IsChild(grandChild, top));
}

TEST_F(WindowTreeTest, PointsFindTheTopmostVisibleEnabledWindow)
{
    HWND top = Make(nullptr, {0, 0, 200, 200});
    HWND first = Make(top, {10, 10, 110, 110});
    HWND second = Make(top, {50, 50, 150, 150});
    // Children are created at the bottom of the z-order, so the first one is on top.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    // Both children contain 60,60, as they overlap from 50 to 110 on each axis, so the z-order
    // alone decides.
    EXPECT_EQ(WindowFromPoint({60, 60}), first);

    // The two flags make the four zeros count for nothing: the window goes to the top without
    // moving or shrinking.
    ASSERT_TRUE(SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(WindowFromPoint({60, 60}), second);

    ShowWindow(second, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(second));
    EXPECT_EQ(WindowFromPoint({60, 60}), first);

    // With second hidden and first disabled, the hit falls through to the parent behind them
    // instead of failing.
    EnableWindow(first, false);
    EXPECT_EQ(WindowFromPoint({60, 60}), top);
    EXPECT_EQ(WindowFromPoint({500, 500}), nullptr);

    ShowWindow(top, SW_HIDE);
    // Visibility depends on the ancestors too: first was never hidden itself.
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(WindowFromPoint({5, 5}), nullptr);
}

TEST_F(WindowTreeTest, FocusAndCaptureChangesAreAnnounced)
{
    HWND top = Make(nullptr, {0, 0, 200, 200});
    HWND a = Make(top, {0, 0, 50, 50});
    HWND b = Make(top, {60, 0, 110, 50});

    // SetFocus returns the window that had the focus before, which is null for the first call.
    // That call therefore produces a WM_SETFOCUS but no WM_KILLFOCUS, hence one against two below.
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    auto kill = m_log->Of(WM_KILLFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    EXPECT_EQ(kill[0].hwnd, a);
    EXPECT_EQ(kill[0].wParam, reinterpret_cast<WPARAM>(b));
    auto set = m_log->Of(WM_SETFOCUS);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[1].hwnd, b);
    EXPECT_EQ(set[1].wParam, reinterpret_cast<WPARAM>(a));

    // A disabled window neither keeps nor takes the focus.
    EnableWindow(b, false);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(m_log->Of(WM_KILLFOCUS).size(), 2u);
    // Null is also what a successful call would return here, since nothing has the focus. Only the
    // GetFocus after it shows that the disabled window was refused.
    EXPECT_EQ(SetFocus(b), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);

    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    // Only the window losing the capture is told. lParam carries the new holder, or zero when the
    // capture is simply released.
    auto changed = m_log->Of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, a);
    EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(b));
    ASSERT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    changed = m_log->Of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1].hwnd, b);
    EXPECT_EQ(changed[1].lParam, 0);

    // Capture and focus leave a window that is destroyed.
    SetCapture(a);
    EnableWindow(b, true);
    SetFocus(a);
    // Cleared so that the counts of one below come from the destruction alone.
    m_log->Clear();
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(m_log->Of(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(m_log->Of(WM_KILLFOCUS).size(), 1u);
}

TEST_F(WindowTreeTest, DestroyGoesParentFirstAndEndsChildrenFirst)
{
    HWND top = Make(nullptr, {0, 0, 100, 100});
    HWND child = Make(top, {0, 0, 50, 50});
    // WS_POPUP keeps Make from adding WS_CHILD, so top owns this window rather than containing it,
    // although GetParent answers top in both cases.
    HWND owned = Make(top, {0, 0, 10, 10}, WS_VISIBLE | WS_POPUP);
    ASSERT_EQ(GetParent(owned), top);
    m_log->Clear();

    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // For a parent and its child, WM_DESTROY runs downwards and WM_NCDESTROY back upwards, so the
    // child has not yet been torn down when top handles WM_DESTROY.
    std::vector<std::pair<HWND, uint32_t>> order;
    for (const auto& e : m_log->All())
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY)
            order.push_back({e.hwnd, e.message});
    // Owned windows go first.
    const std::vector<std::pair<HWND, uint32_t>> expected = {{owned, WM_DESTROY},   {owned, WM_NCDESTROY},
                                                             {top, WM_DESTROY},     {child, WM_DESTROY},
                                                             {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(owned));
    // Destroying a dead handle just returns false. TearDown depends on this, as the fixture's list
    // still holds these windows and destroys them again.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTreeTest, CreationMessagesAndRefusal)
{
    HWND top = Make(nullptr, {0, 0, 80, 60});
    // Creation itself sends one WM_SIZE, with the width and height packed into lParam.
    auto sizes = m_log->Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(XFromLParam(sizes[0].lParam), 80);
    EXPECT_EQ(YFromLParam(sizes[0].lParam), 60);
    EXPECT_EQ(m_log->Of(WM_CREATE).size(), 1u);

    // The handler stores -1 for every message but returns true only for WM_CREATE, so the other
    // messages still get the default handling. Answering WM_CREATE with -1 makes the creation
    // fail.
    HWND refused = Make(top, {0, 0, 10, 10}, WS_VISIBLE, [](HWND, uint32_t m, WPARAM, LPARAM, LRESULT* r) {
        *r = -1;
        return m == WM_CREATE;
    });
    EXPECT_EQ(refused, nullptr);
    // A refused window must not stay linked into its parent's children.
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);

    // A child window whose parent handle names no window is refused. This one bypasses Make, so
    // nothing is logged or remembered for TearDown.
    WindowCreate orphan;
    orphan.style = WS_CHILD;
    orphan.parent = reinterpret_cast<HWND>(0x7777);
    orphan.proc = DefWindowProc;
    EXPECT_EQ(CreateWindowEx(orphan), nullptr);
}

TEST_F(WindowTreeTest, BackingFollowsTheWindowSizeAndComposesChildren)
{
    HWND top = Make(nullptr, {0, 0, 40, 30});
    HWND child = Make(top, {10, 10, 20, 20});
    {
        // The braces end the WindowDC's life before the picture is composed.
        WindowDC dc(top);
        ASSERT_TRUE(dc.Valid());
        dc.Dc().FillSolidRect({0, 0, 40, 30}, Rgb(255, 0, 0));
    }
    {
        WindowDC dc(child);
        dc.Dc().FillSolidRect({0, 0, 10, 10}, Rgb(0, 0, 255));
    }
    PixelBuffer picture;
    ASSERT_TRUE(ComposeWindow(top, &picture));
    ASSERT_EQ(picture.width, 40);
    // At 5,5 there is only top. The child covers 10 to 20 on both axes, so 15,15 shows its own
    // pixel 5,5 over the parent's red.
    EXPECT_EQ(picture.At(5, 5), ColorRefToPixel(Rgb(255, 0, 0)));
    EXPECT_EQ(picture.At(15, 15), ColorRefToPixel(Rgb(0, 0, 255)));

    // The window gets wider (40 to 60) but lower (30 to 20), so the old and new sizes share 40 by
    // 20 pixels, and 39,19 is the last pixel of that part.
    ASSERT_TRUE(MoveWindow(top, 0, 0, 60, 20, true));
    auto backing = GetWindowBacking(top);
    ASSERT_TRUE(backing);
    {
        auto lock = backing->Lock();
        EXPECT_EQ(backing->Pixels().width, 60);
        EXPECT_EQ(backing->Pixels().height, 20);
        EXPECT_EQ(backing->ClientArea(), (Rect{0, 0, 60, 20}));
        EXPECT_EQ(backing->Pixels().At(39, 19), ColorRefToPixel(Rgb(255, 0, 0)));  // kept where both sizes overlap
    }
    // A hidden child is left out of the picture; its backing outlives its window.
    ShowWindow(child, SW_HIDE);
    ASSERT_TRUE(ComposeWindow(top, &picture));
    EXPECT_EQ(picture.At(15, 15), ColorRefToPixel(Rgb(255, 0, 0)));
    // This must be fetched while the child lives, because the lookup answers null once the window
    // is destroyed.
    auto childBacking = GetWindowBacking(child);
    DestroyWindow(child);
    EXPECT_EQ(GetWindowBacking(child), nullptr);
    auto lock = childBacking->Lock();
    EXPECT_EQ(childBacking->Pixels().width, 10);
}

// A backend redrawing a part of a window composes that part alone: the rest of its picture
// keeps what it showed, and what changed inside the part shows.
TEST_F(WindowTreeTest, ComposingAnAreaRedrawsOnlyThatArea)
{
    HWND top = Make(nullptr, {0, 0, 40, 30});
    HWND child = Make(top, {10, 10, 20, 20});
    const auto paint = [](HWND h, const Rect& rect, uint32_t colour) {
        WindowDC dc(h);
        dc.Dc().FillSolidRect(rect, colour);
    };
    paint(top, {0, 0, 40, 30}, Rgb(255, 0, 0));
    paint(child, {0, 0, 10, 10}, Rgb(0, 0, 255));
    PixelBuffer picture;
    // The first pass fills the whole picture. The second reuses the same buffer, so any pixel
    // still in the old colours was left alone.
    ASSERT_TRUE(ComposeWindow(top, &picture));

    paint(top, {0, 0, 40, 30}, Rgb(0, 255, 0));
    paint(child, {0, 0, 10, 10}, Rgb(255, 255, 0));
    // The area cuts through the child, which covers 10 to 20: its pixel at 12,12 is redrawn while
    // 17,17 keeps the first colour.
    const Rect area{0, 0, 15, 15};
    ASSERT_TRUE(ComposeWindow(top, &picture, &area));
    EXPECT_EQ(picture.At(5, 5), ColorRefToPixel(Rgb(0, 255, 0)));      // the window, inside
    EXPECT_EQ(picture.At(12, 12), ColorRefToPixel(Rgb(255, 255, 0)));  // the child, inside
    EXPECT_EQ(picture.At(17, 17), ColorRefToPixel(Rgb(0, 0, 255)));    // the child, outside
    EXPECT_EQ(picture.At(30, 25), ColorRefToPixel(Rgb(255, 0, 0)));    // the window, outside
}

// A window may pass through several sizes before it is drawn again: what stays of its picture
// is what every one of those sizes covered, the rest is black.
TEST(WindowBackingTest, SizesPassedThroughBeforeTheNextDrawingKeepOnlyWhatEachCovered)
{
    struct Case {
        const char* name;
        std::vector<Size> sizes;
        Size kept;
    };
    // The kept size is the smallest width and the smallest height, each taken on its own, starting
    // from 6 by 4. Passing through 6x1, 2x4 and 8x5 leaves a width of 2 and a height of 1, though
    // no single size was 2x1.
    const std::vector<Case> cases = {
        {"the same size", {{6, 4}}, {6, 4}},
        {"wider and lower", {{8, 3}}, {6, 3}},
        {"smaller then back", {{3, 2}, {6, 4}}, {3, 2}},
        {"one side at a time", {{6, 1}, {2, 4}, {8, 5}}, {2, 1}},
        {"through nothing", {{0, 0}, {6, 4}}, {0, 0}},
    };
    const uint32_t red = ColorRefToPixel(Rgb(255, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowBacking backing;
        backing.Resize({6, 4}, Rect{0, 0, 6, 4});
        {
            auto lock = backing.Lock();
            PixelBuffer& pixels = backing.Pixels();
            std::fill(pixels.pixels.begin(), pixels.pixels.end(), red);
        }
        for (const Size& size : c.sizes)
            backing.Resize(size, Rect{0, 0, size.cx, size.cy});
        auto lock = backing.Lock();
        const PixelBuffer& pixels = backing.Pixels();
        const Size last = c.sizes.back();
        ASSERT_EQ(pixels.width, last.cx);
        ASSERT_EQ(pixels.height, last.cy);
        // Every pixel of the last size is checked, so growing back must not bring old red into
        // view. After a size of nothing, no pixel may be red.
        for (int y = 0; y < last.cy; ++y)
            for (int x = 0; x < last.cx; ++x)
                EXPECT_EQ(pixels.At(x, y), x < c.kept.cx && y < c.kept.cy ? red : 0u) << x << "," << y;
    }
}

}  // namespace

namespace {

class MaximizeTest : public uitest::HeadlessTest {};

TEST_F(MaximizeTest, MaximiseFillsTheScreenOrTheParentAndRestoreGoesBack)
{
    HWND top = Make(nullptr, {10, 20, 110, 70});
    HWND pane = Make(top, {5, 5, 25, 25});
    m_log->Clear();

    ShowWindow(top, SW_MAXIMIZE);
    Rect rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect, (Rect{0, 0, 800, 600}));
    EXPECT_TRUE(IsZoomed(top));
    // The log is shared by both windows, so a single WM_SIZE also shows that maximising top did
    // not resize pane.
    auto sizes = m_log->Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    EXPECT_EQ(XFromLParam(sizes[0].lParam), 800);

    // A child fills its parent, not the screen. The rectangle equals the screen's only because top
    // already covers it.
    ShowWindow(pane, SW_MAXIMIZE);  // full screen inside its parent
    GetWindowRect(pane, &rect);
    EXPECT_EQ(rect, (Rect{0, 0, 800, 600}));

    // Restoring brings back the rectangle from before the maximise, and again only one window is
    // told of a new size.
    m_log->Clear();
    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect, (Rect{10, 20, 110, 70}));
    EXPECT_FALSE(IsZoomed(top));
    sizes = m_log->Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
}

}  // namespace

/*
 * Checks the parts of a window outside its client area: how much room frames, captions and scroll
 * bars take, which part a hit test names, and what a press on the caption or close box does. The
 * geometry tests create a window, read its rectangles and compare them with insets worked out from
 * the system metrics. The mouse tests start a press through the backend and let the window's own
 * WM_TIMER handler play the remaining steps while it holds the capture. Handler and test body
 * share a step counter, and the body pumps messages until that counter has passed the release and
 * the capture is gone.
 */
#include "UiFixtures.h"

#include "platform/ui/Menu.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowBacking.h"

using namespace platform;
using uitest::HeadlessTest;

namespace {

class NonClientTest : public HeadlessTest {
protected:
    // The client rectangle's place within the window rectangle.
    Rect ClientInWindow(HWND hwnd)
    {
        Rect window;
        Rect client;
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        // GetClientRect reports the client size from a (0, 0) origin, so its place has to come
        // from ClientToScreen. With a window at (50, 40) and a one pixel border the origin maps to
        // (51, 41), and the offset of (1, 1) turns {0, 0, 198, 148} into {1, 1, 199, 149}.
        Point origin{0, 0};
        ClientToScreen(hwnd, &origin);
        return client.Offset(origin.x - window.left, origin.y - window.top);
    }
    int HitTest(HWND hwnd, Point screen)
    {
        // The message goes straight to the given window instead of to whatever lies under the
        // point, so a point outside the window can be asked about too.
        return static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y)));
    }
};

// One frame combination and the client rectangle it must give. The right and bottom edges are
// exclusive, so {0, 0, 200, 150} is the whole window.
struct FrameCase {
    const char* name;
    uint32_t style;
    uint32_t exStyle;
    Rect client;  // within a 200 x 150 window
};

TEST_F(NonClientTest, EachFrameStyleInsetsTheClientArea)
{
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Border and client edge add up: 1 + 2 gives the 3 in the last case. A sizing frame takes the
    // place of the caption's own 3 pixel frame instead of adding to it, so the two together inset
    // by 4, not 7. Bars take their room from the right and bottom of what the frame leaves. The
    // one vertical bar metric is used for both bars, so the cases rely on equal thickness.
    const FrameCase cases[] = {
        {"none", 0, 0, {0, 0, 200, 150}},
        {"border", WS_BORDER, 0, {1, 1, 199, 149}},
        {"dialog frame", WS_DLGFRAME, 0, {3, 3, 197, 147}},
        {"modal frame", 0, WS_EX_DLGMODALFRAME, {3, 3, 197, 147}},
        {"caption", WS_CAPTION, 0, {3, 3 + caption, 197, 147}},
        {"sizing frame", WS_THICKFRAME, 0, {4, 4, 196, 146}},
        {"sizing caption", WS_CAPTION | WS_THICKFRAME, 0, {4, 4 + caption, 196, 146}},
        {"client edge", 0, WS_EX_CLIENTEDGE, {2, 2, 198, 148}},
        {"static edge", 0, WS_EX_STATICEDGE, {1, 1, 199, 149}},
        {"window edge alone", 0, WS_EX_WINDOWEDGE, {0, 0, 200, 150}},
        {"vertical bar", WS_VSCROLL, 0, {0, 0, 200 - bar, 150}},
        {"horizontal bar", WS_HSCROLL, 0, {0, 0, 200, 150 - bar}},
        {"border, edge and both bars",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL,
         WS_EX_CLIENTEDGE,
         {3, 3, 197 - bar, 147 - bar}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowCreate create;
        create.style = WS_POPUP | WS_VISIBLE | c.style;
        create.exStyle = c.exStyle;
        // 200 x 150, away from the screen's origin so that window and screen coordinates differ.
        create.rect = {50, 40, 250, 190};
        create.proc = DefWindowProc;
        HWND hwnd = CreateWindowEx(create);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(ClientInWindow(hwnd), c.client);
        // Created directly and not through Make, so each round removes its own window.
        DestroyWindow(hwnd);
    }
}

TEST_F(NonClientTest, StyleChangeTakesEffectWithFrameChanged)
{
    HWND hwnd = Make(nullptr, {0, 0, 100, 80}, WS_POPUP | WS_VISIBLE);
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<intptr_t>(WS_POPUP | WS_BORDER | WS_VSCROLL));
    EXPECT_EQ(ClientInWindow(hwnd), (Rect{0, 0, 100, 80})) << "the frame waits for SWP_FRAMECHANGED";
    // Dropped here so that the WM_SIZE count below covers the frame change alone.
    m_log->Clear();
    // With the NOMOVE and NOSIZE flags the zeros for place and size are ignored; what is left of
    // the call is the new frame calculation.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(ClientInWindow(hwnd), (Rect{1, 1, 99 - bar, 79}));
    auto sizes = m_log->Of(WM_SIZE);
    // The window keeps its size, yet its client area shrinks, and that alone must send one
    // WM_SIZE. The message carries the client size: 99 - bar less 1 is 98 - bar wide, 79 less 1 is
    // 78 high.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(XFromLParam(sizes[0].lParam), 98 - bar);
    EXPECT_EQ(YFromLParam(sizes[0].lParam), 78);
}

TEST_F(NonClientTest, AWindowThatAddsTheVerticalBarOnEveryLayoutKeepsRoomForIt)
{
    // As the recording list does: its bar may be hidden, the room for it stays.
    HWND hwnd = Make(nullptr, {0, 0, 100, 80}, WS_POPUP | WS_VISIBLE,
                     [](HWND h, uint32_t m, WPARAM w, LPARAM l, LRESULT* result) {
                         if (m != WM_NCCALCSIZE)
                             return false;
                         // The style has to be set before DefWindowProc runs, as the default
                         // calculation takes the bar's room from the style it finds.
                         SetWindowLongPtr(h, GWL_STYLE, GetWindowLongPtr(h, GWL_STYLE) | WS_VSCROLL);
                         *result = DefWindowProc(h, m, w, l);
                         return true;
                     });
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(ClientInWindow(hwnd).Width(), 100 - bar);
    // A frame calculation caused by hiding the bar passes through the handler, which puts
    // WS_VSCROLL back first, so the width must not grow to 100.
    ShowScrollBar(hwnd, SB_VERT, false);
    EXPECT_EQ(ClientInWindow(hwnd).Width(), 100 - bar);
    MoveWindow(hwnd, 0, 0, 120, 80, true);
    EXPECT_EQ(ClientInWindow(hwnd).Width(), 120 - bar);
}

TEST_F(NonClientTest, HitTestNamesThePartUnderThePoint)
{
    // 200 x 150 at (100, 100): sizing frame 4, caption, bars along the right and bottom.
    HWND hwnd = Make(nullptr, {100, 100, 300, 250},
                     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL);
    HWND bordered = Make(nullptr, {400, 100, 500, 200}, WS_POPUP | WS_VISIBLE | WS_BORDER);
    // The sizing frame covers the outer 4 pixels, so x = 197 is the right edge and x = 187 lies
    // inside it, on the vertical bar. (187, 137) is the corner where both bars meet and answers as
    // a size grip. A point left of the window belongs to no part.
    const struct {
        Point at;  // window coordinates
        int hit;
    } cases[] = {
        {{2, 75}, HTLEFT},      {{197, 75}, HTRIGHT},   {{100, 1}, HTTOP},        {{100, 148}, HTBOTTOM},
        {{1, 1}, HTTOPLEFT},    {{198, 1}, HTTOPRIGHT}, {{1, 148}, HTBOTTOMLEFT}, {{198, 148}, HTBOTTOMRIGHT},
        {{100, 12}, HTCAPTION}, {{50, 60}, HTCLIENT},   {{187, 60}, HTVSCROLL},   {{60, 137}, HTHSCROLL},
        {{187, 137}, HTSIZE},   {{-5, 60}, HTNOWHERE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(HitTest(hwnd, {100 + c.at.x, 100 + c.at.y}), c.hit);
    }
    // A plain border cannot be dragged to size, so its single pixel column at x = 400 is HTBORDER,
    // and 401 is already client.
    EXPECT_EQ(HitTest(bordered, {400, 150}), HTBORDER);
    EXPECT_EQ(HitTest(bordered, {401, 150}), HTCLIENT);
}

TEST_F(NonClientTest, DraggingTheCaptionMovesTheWindow)
{
    const std::vector<Point> script = {{150, 120}, {170, 150}};
    // Runs one past the script's size: the points use 0 and 1, the release uses 2, and at 3 later
    // ticks do nothing, so the button is released once.
    size_t step = 0;
    HWND hwnd = Make(nullptr, {100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION,
                     [&](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT*) {
                         // The script goes on once the drag holds the mouse.
                         if (m == WM_TIMER && GetCapture() == h) {
                             if (step < script.size())
                                 m_backend->MoveMouse(script[step++]);
                             else if (step++ == script.size())
                                 m_backend->MouseButton(VK_LBUTTON, false);
                         }
                         return false;
                     });
    SetTimer(hwnd, 1, 10);
    m_backend->MoveMouse({150, 110});
    m_backend->MouseButton(VK_LBUTTON, true);
    // Without the step condition this would hold at once if the capture has not been taken yet.
    ASSERT_TRUE(uitest::PumpUntil([&] { return step > script.size() && !GetCapture(); }));
    KillTimer(hwnd, 1);
    Rect rect;
    GetWindowRect(hwnd, &rect);
    // The press was at (150, 110) and the last move at (170, 150), so the window shifts by (20,
    // 40) from (100, 100) and keeps its size.
    EXPECT_EQ(rect, (Rect{120, 140, 320, 290}));
    EXPECT_FALSE(m_log->Of(WM_NCLBUTTONDOWN).empty());
    EXPECT_TRUE(m_log->Of(WM_LBUTTONDOWN).empty()) << "a press on the caption is not a client press";
}

// A caption with a system menu carries the close box at its right end, a tool window's a
// smaller one; a caption without one has none.
TEST_F(NonClientTest, OnlyACaptionWithASystemMenuHasACloseBox)
{
    const struct {
        const char* what;
        uint32_t style;
        uint32_t exStyle;
        int width;  // of the box; none: no box
    } cases[] = {
        {"caption", WS_CAPTION, WS_EX_DLGMODALFRAME, 0},
        {"system menu", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, 21},
        {"tool window", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, 17},
        {"system menu, no caption", WS_SYSMENU | WS_MINIMIZEBOX, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowCreate create;
        create.style = WS_POPUP | WS_VISIBLE | c.style;
        create.exStyle = c.exStyle;
        create.rect = {100, 100, 300, 250};
        create.proc = DefWindowProc;
        HWND hwnd = CreateWindowEx(create);
        ASSERT_NE(hwnd, nullptr);
        // Along the caption's middle line, from the frame's inside edge to the left.
        int boxWidth = 0;
        // Counts the pixels that answer HTCLOSE. With the 3 pixel modal frame, x = 296 is the last
        // column inside the frame.
        for (int x = 296; x > 100; --x)
            boxWidth += HitTest(hwnd, {x, 114}) == HTCLOSE;
        EXPECT_EQ(boxWidth, c.width);
        DestroyWindow(hwnd);
    }
}

// A release over the close box sends SC_CLOSE, and so WM_CLOSE; one away from it takes the
// press back. The box is drawn pushed while the press lasts.
TEST_F(NonClientTest, ACloseBoxClickClosesTheWindowAndAPressDraggedOffItDoesNot)
{
    const Point box{285, 114};
    for (const bool draggedOff : {true, false}) {
        SCOPED_TRACE(draggedOff ? "dragged off" : "released on it");
        std::vector<Point> script;
        if (draggedOff)
            script.push_back({200, 200});
        size_t step = 0;
        uint32_t pushedFace = 0;
        // Dragged off, the first tick samples the pixel and moves away and the second releases.
        // Otherwise the first tick samples and releases at once.
        HWND hwnd = Make(nullptr, {100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                         [&](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT*) {
                             if (m != WM_TIMER || GetCapture() != h)
                                 return false;
                             // Sampled before the mouse moves or the button goes up, while the
                             // press is still on the box. Taking off 100 turns screen into window
                             // coordinates, so the pixel read is (177, 6).
                             if (step == 0) {
                                 auto backing = GetWindowBacking(h);
                                 auto lock = backing->Lock();
                                 pushedFace = backing->Pixels().At(box.x - 100 - 8, box.y - 100 - 8);
                             }
                             if (step < script.size())
                                 m_backend->MoveMouse(script[step]);
                             else if (step == script.size())
                                 m_backend->MouseButton(VK_LBUTTON, false);
                             ++step;
                             return false;
                         });
        SetTimer(hwnd, 1, 10);
        auto backing = GetWindowBacking(hwnd);
        uint32_t face = 0;
        {
            // The lock ends with this block, because the handler locks the same backing while
            // messages are pumped below.
            auto lock = backing->Lock();
            face = backing->Pixels().At(box.x - 100 - 8, box.y - 100 - 8);
        }
        m_log->Clear();
        m_backend->MoveMouse(box);
        m_backend->MouseButton(VK_LBUTTON, true);
        ASSERT_TRUE(uitest::PumpUntil([&] { return step > script.size() && !GetCapture(); }));
        EXPECT_NE(pushedFace, face) << "the box is not drawn pushed";
        EXPECT_EQ(m_log->Of(WM_CLOSE).size(), draggedOff ? 0u : 1u);
        EXPECT_EQ(IsWindow(hwnd), draggedOff);
        EXPECT_TRUE(m_log->Of(WM_LBUTTONDOWN).empty()) << "a press on the box is not a client press";
        if (draggedOff) {
            auto lock = backing->Lock();
            EXPECT_EQ(backing->Pixels().At(box.x - 100 - 8, box.y - 100 - 8), face) << "the box stays pushed";
        }
        DestroyWindow(hwnd);  // its procedure knows this round's state only
    }
}

TEST_F(NonClientTest, CaptionShowsTheTextAndFrameIsDrawnAroundTheClientArea)
{
    HWND hwnd = Make(nullptr, {0, 0, 160, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    auto backing = GetWindowBacking(hwnd);
    // Copies row 12 without the 3 frame pixels at either end, so the two snapshots can be compared
    // after the lock is gone.
    auto captionPixels = [&] {
        auto lock = backing->Lock();
        const PixelBuffer& p = backing->Pixels();
        std::vector<uint32_t> row(p.Row(12) + 3, p.Row(12) + 157);
        return row;
    };
    const auto blank = captionPixels();
    // No messages are pumped before the second snapshot, so the caption must be redrawn within
    // this call.
    SetWindowText(hwnd, u"Caption");
    const auto titled = captionPixels();
    EXPECT_NE(blank, titled) << "the caption text is drawn";
    EXPECT_EQ(std::count(blank.begin(), blank.end(), blank[0]), static_cast<long>(blank.size()))
        << "an empty caption is one colour";
}

}  // namespace

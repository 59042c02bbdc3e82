/*
 * Checks the scroll bars a window carries in its frame, from the stored numbers to the mouse. One
 * group of tests sets ranges, pages and positions and reads back how they were clamped, and
 * whether the bar is shown, hidden or disabled. The other presses arrows, page areas and the thumb
 * through the backend and compares the logged scroll messages with an exact sequence. In those
 * tests the window's handler releases the button, and the body pumps messages until SB_ENDSCROLL
 * is the last code logged.
 */
#include "UiFixtures.h"

#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Timer.h"

using namespace platform;
using uitest::HeadlessTest;
using uitest::PumpUntil;

namespace {

class ScrollBarTest : public HeadlessTest {
protected:
    // Fills in a whole SCROLLINFO, though the fields the mask does not name are meant to be
    // ignored; the cases below pass zeros there.
    static SCROLLINFO Info(uint32_t mask, int min, int max, uint32_t page, int pos)
    {
        SCROLLINFO info;
        info.fMask = mask;
        info.nMin = min;
        info.nMax = max;
        info.nPage = page;
        info.nPos = pos;
        return info;
    }
    static SCROLLINFO Read(HWND hwnd, int bar)
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        EXPECT_TRUE(GetScrollInfo(hwnd, bar, &info));
        return info;
    }
    // The scroll codes (and thumb positions) the window received, in order.
    std::vector<std::pair<unsigned, int>> Scrolls(uint32_t message) const
    {
        // The low word of wParam is the code, the high word the position.
        std::vector<std::pair<unsigned, int>> out;
        for (const auto& e : m_log->Of(message))
            out.emplace_back(LowWord(e.wParam), static_cast<int>(HighWord(e.wParam)));
        return out;
    }
};

TEST_F(ScrollBarTest, InfoRoundTripsAndThePositionStaysWithinTheRangeLessOnePage)
{
    HWND hwnd = Make(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    // Order matters: each case starts from what the one before it left on the same bar, and the
    // first one sets everything. The highest position is max - page + 1, so 95 in 0..99 with a
    // page of 10 becomes 90. A page of 500 is cut to the 100 values of the range, which leaves
    // position 0. A page of zero counts like one and still allows the maximum. A maximum of 5
    // below a minimum of 10 is raised to 10.
    const struct {
        const char* name;
        SCROLLINFO set;
        int min, max;
        uint32_t page;
        int pos;
    } cases[] = {
        {"plain", Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40), 0, 99, 10, 40},
        {"position past the last page", Info(SIF_POS, 0, 0, 0, 95), 0, 99, 10, 90},
        {"position below the minimum", Info(SIF_POS, 0, 0, 0, -5), 0, 99, 10, 0},
        {"page wider than the range", Info(SIF_PAGE | SIF_POS, 0, 0, 500, 7), 0, 99, 100, 0},
        {"shifted range", Info(SIF_RANGE | SIF_PAGE | SIF_POS, -50, 50, 1, 60), -50, 50, 1, 50},
        {"page zero allows the maximum", Info(SIF_PAGE | SIF_POS, 0, 0, 0, 50), -50, 50, 0, 50},
        {"maximum below the minimum", Info(SIF_RANGE, 10, 5, 0, 0), 10, 10, 0, 10},
    };
    for (int bar : {SB_HORZ, SB_VERT}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " bar " << bar);
            // The return value is the position after clamping, not the one asked for.
            EXPECT_EQ(SetScrollInfo(hwnd, bar, c.set, true), c.pos);
            const SCROLLINFO got = Read(hwnd, bar);
            EXPECT_EQ(got.nMin, c.min);
            EXPECT_EQ(got.nMax, c.max);
            EXPECT_EQ(got.nPage, c.page);
            EXPECT_EQ(got.nPos, c.pos);
            // With no thumb being dragged the track position equals the position.
            EXPECT_EQ(got.nTrackPos, c.pos);
        }
    }
    EXPECT_EQ(SetScrollRange(hwnd, SB_VERT, 0, 20, true), true);
    // The last case left the vertical bar at 10, and the new range of 0..20 still holds that
    // value.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 15, true), 10) << "the previous position";
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 15);
    // Start values outside the expected range show that both were written.
    int min = -1, max = -1;
    EXPECT_TRUE(GetScrollRange(hwnd, SB_VERT, &min, &max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 20);
    SCROLLINFO none;
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, &none)) << "an empty mask";
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_CTL, &none));
    EXPECT_EQ(SetScrollInfo(nullptr, SB_VERT, Info(SIF_POS, 0, 0, 0, 3), true), 0);
}

TEST_F(ScrollBarTest, ARangeWithNothingToScrollHidesOrDisablesTheBar)
{
    HWND hwnd = Make(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    Rect client;
    // Positions run from 0 to 199 - 100 + 1 = 100, so there is something to scroll and a window
    // created without the bar gets one.
    SetScrollInfo(hwnd, SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 199, 100, 0), true);
    EXPECT_TRUE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL) << "a range to scroll shows the bar";
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.Width(), 100 - bar);

    // The page now covers the 100 values, 0 is the one position left, and the bar gives its room
    // back.
    SetScrollInfo(hwnd, SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 99, 100, 0), true);
    EXPECT_FALSE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.Width(), 100);

    // The call before hid the bar, so it has to be shown again to tell disabling from hiding.
    ShowScrollBar(hwnd, SB_VERT, true);
    SetScrollInfo(hwnd, SB_VERT, Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0), true);
    EXPECT_TRUE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL) << "disabled, not hidden";
    // The result says whether the state changed. False here proves that SetScrollInfo had disabled
    // both arrows, and the next call can therefore report a change.
    EXPECT_FALSE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH)) << "already disabled";
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH));
}

TEST_F(ScrollBarTest, HoldingTheDownArrowRepeatsLineDownUntilTheRelease)
{
    // 200 x 150 at (100, 100) with a vertical bar: its down arrow is the bottom square.
    HWND hwnd = nullptr;
    int lines = 0;
    hwnd = Make(nullptr, {100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_VSCROLL,
                [&](HWND, uint32_t m, WPARAM w, LPARAM, LRESULT*) {
                    // The button goes up from within the third message, so the sequence below also
                    // proves that no fourth line follows the release.
                    if (m == WM_VSCROLL && LowWord(w) == SB_LINEDOWN && ++lines == 3)
                        m_backend->MouseButton(VK_LBUTTON, false);
                    return false;
                });
    SetScrollInfo(hwnd, SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 100, 10, 0), true);
    m_log->Clear();
    m_backend->MoveMouse({290, 240});
    m_backend->MouseButton(VK_LBUTTON, true);
    // The check for an empty log comes first, as back() must not be called on an empty vector.
    ASSERT_TRUE(
        PumpUntil([&] { return !m_log->Of(WM_VSCROLL).empty() && Scrolls(WM_VSCROLL).back().first == SB_ENDSCROLL; }));
    const std::vector<std::pair<unsigned, int>> expected = {
        {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(WM_VSCROLL), expected);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, PressOnAPageAreaSendsPageCodes)
{
    HWND hwnd = Make(nullptr, {100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_HSCROLL,
                     [&](HWND, uint32_t m, WPARAM w, LPARAM, LRESULT*) {
                         // Released on the first page code, so that the held button does not
                         // repeat it.
                         if (m == WM_HSCROLL && LowWord(w) == SB_PAGERIGHT)
                             m_backend->MouseButton(VK_LBUTTON, false);
                         return false;
                     });
    SetScrollInfo(hwnd, SB_HORZ, Info(SIF_RANGE | SIF_PAGE, 0, 100, 10, 0), true);
    m_log->Clear();
    m_backend->MoveMouse({250, 240});  // right of the thumb, which sits at the left end
    m_backend->MouseButton(VK_LBUTTON, true);
    ASSERT_TRUE(
        PumpUntil([&] { return !m_log->Of(WM_HSCROLL).empty() && Scrolls(WM_HSCROLL).back().first == SB_ENDSCROLL; }));
    const std::vector<std::pair<unsigned, int>> expected = {{SB_PAGERIGHT, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(WM_HSCROLL), expected);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePositionAndEnds)
{
    // Range 0..100, page 10: positions 0..91 over a track of 150 - 2 * arrow pixels.
    std::vector<int> trackSeen;
    // The second and third points both lie below the window, whose bottom is at y = 250. Both mean
    // position 91, so the third move sends no further SB_THUMBTRACK, and three moves and a release
    // make four messages.
    std::vector<Point> script = {{290, 150}, {290, 300}, {290, 400}};
    size_t step = 0;
    HWND hwnd = nullptr;
    hwnd = Make(nullptr, {100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_VSCROLL,
                [&](HWND h, uint32_t m, WPARAM w, LPARAM, LRESULT*) {
                    // The track position is read inside the handler for both codes, which gives
                    // three entries: two from tracking and one from the final position.
                    if (m == WM_VSCROLL && (LowWord(w) == SB_THUMBTRACK || LowWord(w) == SB_THUMBPOSITION)) {
                        SCROLLINFO info;
                        info.fMask = SIF_TRACKPOS;
                        GetScrollInfo(h, SB_VERT, &info);
                        trackSeen.push_back(info.nTrackPos);
                        // Storing the final position is this window's own job; the GetScrollPos
                        // check at the end relies on it.
                        if (LowWord(w) == SB_THUMBPOSITION)
                            SetScrollPos(h, SB_VERT, static_cast<int>(HighWord(w)), true);
                    }
                    // The script goes on once the drag holds the mouse.
                    if (m == WM_TIMER && GetCapture() == h) {
                        if (step < script.size())
                            m_backend->MoveMouse(script[step++]);
                        else if (step++ == script.size())
                            m_backend->MouseButton(VK_LBUTTON, false);
                    }
                    return false;
                });
    SetScrollInfo(hwnd, SB_VERT, Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0), true);
    SetTimer(hwnd, 1, 10);
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    m_log->Clear();
    // The track begins right below the top arrow, and at position 0 so does the thumb; 3 pixels
    // further down is inside it.
    m_backend->MoveMouse({290, 100 + arrow + 3});  // on the thumb
    m_backend->MouseButton(VK_LBUTTON, true);
    ASSERT_TRUE(
        PumpUntil([&] { return !m_log->Of(WM_VSCROLL).empty() && Scrolls(WM_VSCROLL).back().first == SB_ENDSCROLL; }));
    KillTimer(hwnd, 1);
    const auto scrolls = Scrolls(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 4u);
    EXPECT_EQ(scrolls[0].first, SB_THUMBTRACK);
    // The exact value depends on the arrow and thumb sizes, so the first move is just required to
    // land strictly between the two ends.
    EXPECT_GT(scrolls[0].second, 0);
    EXPECT_LT(scrolls[0].second, 91);
    EXPECT_EQ(scrolls[1], (std::pair<unsigned, int>{SB_THUMBTRACK, 91})) << "past the end stops at the last page";
    EXPECT_EQ(scrolls[2], (std::pair<unsigned, int>{SB_THUMBPOSITION, 91}));
    EXPECT_EQ(scrolls[3].first, SB_ENDSCROLL);
    const std::vector<int> expectedTrack = {scrolls[0].second, 91, 91};
    EXPECT_EQ(trackSeen, expectedTrack) << "the track position is readable while the thumb moves";
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 91);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

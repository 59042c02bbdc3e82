/*
 * Tests the slider control, from its pure geometry to its messages, input and painting. The
 * geometry tests fix how values map to pixels and back, and the window tests reuse those numbers
 * by giving controls the same client size. Input goes in through the simulated backend and is
 * pumped; the outcome is read from the control's position and from the scroll messages its parent
 * receives. The last tests paint the parent into a picture and probe single pixels for theme
 * colours.
 */
#include "CommonControlsFixture.h"

#include "platform/controls/Trackbar.h"
#include "platform/controls/TrackbarGeometry.h"
#include "platform/ui/Input.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

using namespace platform;

namespace {

// One scroll message as the parent got it: the code comes from the low word of wParam and the
// position from the high word.
struct Scroll {
    uint32_t message;
    unsigned code;
    int pos;
};

// Adds a parent that records scroll messages in arrival order, which lets a test check the
// sequence as well as the end position.
class TrackbarTest : public cctest::CommonControlsTest {
protected:
    HWND MakeScrollParent(Rect rect = {0, 0, 300, 200})
    {
        HWND parent = MakeParent(rect);
        // The capture is evaluated before the new procedure is installed, so old is the previous
        // one and the call below does not recurse. The lambda also holds this, so the window must
        // not get scroll messages once the fixture is gone.
        SetWindowProc(parent, [this, old = GetWindowProc(parent)](HWND h, uint32_t m, WPARAM w, LPARAM l) {
            if (m == WM_HSCROLL || m == WM_VSCROLL)
                m_scrolls.push_back({m, LowWord(w), static_cast<int>(HighWord(w))});
            return old(h, m, w, l);
        });
        return parent;
    }
    // Drops messages and positions so that a whole sequence of codes can be compared in one
    // expectation.
    std::vector<unsigned> Codes() const
    {
        std::vector<unsigned> out;
        for (const Scroll& s : m_scrolls)
            out.push_back(s.code);
        return out;
    }
    // Dispatches what is queued until a look finds the queue empty. Timed events that are not due
    // yet are not waited for; tests that need those pump on a condition or wait.
    void Pump()
    {
        uitest::PumpUntil([] {
            MSG msg;
            return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
    // A point of the control's client area on the screen.
    static Point OnScreen(HWND hwnd, Point client)
    {
        // The point came in by value, so converting it in place leaves the caller's copy alone.
        ClientToScreen(hwnd, &client);
        return client;
    }

    std::vector<Scroll> m_scrolls;
};

TEST(TrackbarGeometry, ThumbAndValuesMapBothWays)
{
    const TrackbarShape shape = TrackbarShapeOf(TBS_AUTOTICKS);
    const Rect client{0, 0, 211, 40};
    // The channel keeps 8 pixels clear at both ends: 211 - 8 = 203.
    const Rect channel = TrackbarChannelRect(client, shape);
    EXPECT_EQ(channel, (Rect{8, 10, 203, 14}));
    // 195 pixels of channel less an 11-pixel thumb leave 184 of travel.
    struct Case {
        // The centre starts at 8 + 5 = 13 and ends at 13 + 184 = 197, so 50 of 100 lands on 13 +
        // 92 = 105. An empty range stays at the start, and 150 is held at the upper end.
        int low, high, value, centre;
    } cases[] = {{0, 100, 0, 13},  {0, 100, 100, 197}, {0, 100, 50, 105}, {1, 20, 1, 13},
                 {1, 20, 20, 197}, {5, 5, 5, 13},      {0, 100, 150, 197}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrackbarValueCoordinate(channel, shape, c.low, c.high, c.value), c.centre) << c.value;
        // The way back is checked just where it is unique: an empty range has no scale, and a
        // value above the range shares its coordinate with the maximum.
        if (c.high > c.low && c.value <= c.high) {
            EXPECT_EQ(TrackbarValueAt(channel, shape, c.low, c.high, c.centre), c.value) << c.value;
        }
    }
    // Coordinates beyond the channel give the nearest end of the range.
    EXPECT_EQ(TrackbarValueAt(channel, shape, 0, 100, -50), 0);
    EXPECT_EQ(TrackbarValueAt(channel, shape, 0, 100, 500), 100);
    // 60 is 47 pixels past the first centre, and 47 * 19 / 184 is about 4.9 steps, so five steps
    // up from 1 make 6.
    EXPECT_EQ(TrackbarValueAt(channel, shape, 1, 20, 60), 6);  // rounds to the nearest value
    // The centre of 105 has 5 pixels on either side, which gives the half-open span 100 to 111.
    EXPECT_EQ(TrackbarThumbRect(channel, shape, 0, 100, 50), (Rect{100, 2, 111, 22}));
}

// Covers what the style bits change: direction, the sides that carry tics, and whether there is a
// thumb.
TEST(TrackbarGeometry, StylesPlaceTheTicsAndTheChannel)
{
    const Rect client{0, 0, 40, 200};
    const TrackbarShape vertical = TrackbarShapeOf(TBS_VERT | TBS_BOTH);
    EXPECT_TRUE(vertical.vertical && vertical.ticsBefore && vertical.ticsAfter);
    const Rect channel = TrackbarChannelRect(client, vertical);
    EXPECT_EQ(channel, (Rect{16, 8, 20, 192}));
    // Value 0 sits at the top, and across the channel the thumb is centred on it: 8 to 28 around
    // 18.
    EXPECT_EQ(TrackbarThumbRect(channel, vertical, 0, 10, 0), (Rect{8, 8, 28, 19}));
    // Both bands keep 2 pixels from the thumb: one ends at 6 before its edge at 8, the other
    // starts at 30 after its edge at 28.
    EXPECT_EQ(TrackbarTicBand(channel, vertical, true).to, 6);
    EXPECT_EQ(TrackbarTicBand(channel, vertical, false).from, 30);
    // TBS_NOTICKS wins over a style that picks a side.
    const TrackbarShape none = TrackbarShapeOf(TBS_NOTICKS | TBS_TOP | TBS_NOTHUMB);
    EXPECT_FALSE(none.ticsBefore || none.ticsAfter || none.thumb);
    EXPECT_TRUE(TrackbarShapeOf(TBS_TOP).ticsBefore && !TrackbarShapeOf(TBS_TOP).ticsAfter);
    // A step of 4 gives 0, 4 and 8, and the upper end 10 is added although the step misses it. Of
    // the extra tics, 3 is new, 4 and 10 are duplicates and 12 is out of range. The result is
    // sorted.
    EXPECT_EQ(TrackbarTicValues(0, 10, 4, {3, 4, 12, 10}), (std::vector<int>{0, 3, 4, 8, 10}));
    // With both ends equal they share a single tic.
    EXPECT_EQ(TrackbarTicValues(3, 3, 1, {}), (std::vector<int>{3}));
}

TEST_F(TrackbarTest, RangeTicsAndSizesRoundTrip)
{
    // The rectangle is 211 by 40, the client size of the geometry test, so the same channel and
    // thumb are expected at the end.
    HWND bar = MakeControl(MakeParent(), kTrackbarClass, TBS_AUTOTICKS, {10, 10, 221, 50});
    ASSERT_TRUE(bar);
    // The low word is the minimum and the high word the maximum.
    SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(1, 20));
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 20);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 1);  // pulled into the range
    SendMessage(bar, TBM_SETPOS, 1, 30);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 20);
    // Lowering the maximum pulls the position down with it, from 20 to 15.
    SendMessage(bar, TBM_SETRANGEMAX, 1, 15);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 15);
    // The range is now 1 to 15, and 14 / 5 in whole numbers is 2.
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 2);  // a fifth of the range
    // The setters for page and line size return the size they replace.
    EXPECT_EQ(SendMessage(bar, TBM_SETPAGESIZE, 0, 4), 2);
    SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(0, 100));
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 4);  // a size set stays
    EXPECT_EQ(SendMessage(bar, TBM_SETLINESIZE, 0, 3), 1);
    EXPECT_EQ(SendMessage(bar, TBM_GETLINESIZE, 0, 0), 3);

    // Tics fall on 0, 25, 50, 75 and 100, the two ends included.
    SendMessage(bar, TBM_SETTICFREQ, 25, 0);
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 5);
    EXPECT_EQ(SendMessage(bar, TBM_SETTIC, 0, 40), 1);
    EXPECT_EQ(SendMessage(bar, TBM_SETTIC, 0, 140), 0);
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 6);
    // The index does not count the tic at the low end: 25 is number 0 and 40 number 1. An index
    // past the last tic gives -1.
    EXPECT_EQ(SendMessage(bar, TBM_GETTIC, 1, 0), 40);
    EXPECT_EQ(SendMessage(bar, TBM_GETTIC, 9, 0), -1);
    // Clearing removes the stepped and the added tics but keeps the two ends.
    SendMessage(bar, TBM_CLEARTICS, 1, 0);
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 2);

    Rect thumb, channel;
    SendMessage(bar, TBM_SETPOS, 1, 50);
    SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_EQ(channel, (Rect{8, 10, 203, 14}));
    EXPECT_EQ(thumb, (Rect{100, 2, 111, 22}));
    // With TBS_NOTICKS even the ends are not counted.
    EXPECT_EQ(SendMessage(MakeControl(GetParent(bar), kTrackbarClass, TBS_NOTICKS, {0, 0, 50, 30}, 101), TBM_GETNUMTICS,
                          0, 0),
              0);
}

TEST_F(TrackbarTest, KeysMoveByLineAndPageAndEndTheTrack)
{
    HWND parent = MakeScrollParent();
    HWND bar = MakeControl(parent, kTrackbarClass, 0, {10, 10, 221, 50});
    // No page size is set, so a page is a fifth of the range: 20 / 5 = 4.
    SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(0, 20));
    SendMessage(bar, TBM_SETPOS, 0, 10);
    SetFocus(bar);
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS));
    // The rows depend on their order, each starting where the one before left the thumb: 10, 11,
    // 10, 14, 10, 20, 20, 0, 0. The second 20 and the second 0 show that a key pressed at the end
    // of the range still notifies.
    struct Press {
        int key;
        unsigned code;
        int pos;
    } presses[] = {{VK_RIGHT, TB_LINEDOWN, 11}, {VK_UP, TB_LINEUP, 10},  {VK_NEXT, TB_PAGEDOWN, 14},
                   {VK_PRIOR, TB_PAGEUP, 10},   {VK_END, TB_BOTTOM, 20}, {VK_DOWN, TB_LINEDOWN, 20},
                   {VK_HOME, TB_TOP, 0},        {VK_LEFT, TB_LINEUP, 0}};
    for (const Press& p : presses) {
        // Cleared so that the codes compared below belong to this key alone.
        m_scrolls.clear();
        m_backend->Key(p.key, true);
        m_backend->Key(p.key, false);
        Pump();
        EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), p.pos) << p.key;
        EXPECT_EQ(Codes(), (std::vector<unsigned>{p.code, TB_ENDTRACK})) << p.key;
        // Guards the index below, which would be invalid on an empty list.
        ASSERT_FALSE(m_scrolls.empty());
        EXPECT_EQ(m_scrolls[0].message, static_cast<uint32_t>(WM_HSCROLL));
    }
}

// The drag moves along the vertical axis, with 184 pixels of travel for 100 values.
TEST_F(TrackbarTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    HWND parent = MakeScrollParent({0, 0, 300, 300});
    HWND bar = MakeControl(parent, kTrackbarClass, TBS_VERT, {10, 10, 50, 221});
    SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(0, 100));
    Rect thumb;
    SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The thumb is taken 2 pixels below its top, not at its centre. Moving by 92, half the travel,
    // must then give exactly 50; a thumb that jumped to centre itself on the pointer would give
    // 48.
    const Point grab{(thumb.left + thumb.right) / 2, thumb.top + 2};
    m_backend->MoveMouse(OnScreen(bar, grab));
    m_backend->MouseButton(VK_LBUTTON, true);
    Pump();
    m_backend->MoveMouse(OnScreen(bar, {grab.x, grab.y + 92}));
    Pump();
    // The point is past the end and beside the control, so the position is held at 100 and the
    // moves must still arrive through the mouse capture.
    m_backend->MoveMouse(OnScreen(bar, {grab.x + 60, grab.y + 500}));  // off the control: still dragging
    Pump();
    m_backend->MouseButton(VK_LBUTTON, false);
    Pump();
    // Two tracks for the two moves, then the final position and the end of the track on release.
    // The press itself sends nothing.
    ASSERT_EQ(m_scrolls.size(), 4u);
    for (const Scroll& s : m_scrolls)
        EXPECT_EQ(s.message, static_cast<uint32_t>(WM_VSCROLL));
    EXPECT_EQ(m_scrolls[0].code, static_cast<unsigned>(TB_THUMBTRACK));
    EXPECT_EQ(m_scrolls[0].pos, 50);
    EXPECT_EQ(m_scrolls[1].code, static_cast<unsigned>(TB_THUMBTRACK));
    EXPECT_EQ(m_scrolls[1].pos, 100);
    EXPECT_EQ(m_scrolls[2].code, static_cast<unsigned>(TB_THUMBPOSITION));
    EXPECT_EQ(m_scrolls[2].pos, 100);
    EXPECT_EQ(m_scrolls[3].code, static_cast<unsigned>(TB_ENDTRACK));
    // The release gives the capture back, while the focus taken by the click stays.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), bar);
}

TEST_F(TrackbarTest, AHeldPressOnTheChannelPagesUntilTheThumbReachesIt)
{
    HWND parent = MakeScrollParent();
    HWND bar = MakeControl(parent, kTrackbarClass, 0, {10, 10, 221, 50});
    SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(0, 100));
    // 160 is 147 pixels past the first centre at 13, and 147 * 100 / 184 rounds to 80.
    const Point target{160, 12};  // the value about 80
    m_backend->MoveMouse(OnScreen(bar, target));
    m_backend->MouseButton(VK_LBUTTON, true);
    // The button stays down, and the pump keeps running while the repeats bring the thumb along.
    ASSERT_TRUE(uitest::PumpUntil([&] { return SendMessage(bar, TBM_GETPOS, 0, 0) >= 80; }));
    // Once the thumb covers the pointer the repeats stop paging.
    const size_t pages = m_scrolls.size();
    // At 80 the thumb spans about 155 to 166 and covers the pointer; the wait leaves time for
    // repeats that should no longer page.
    WaitOnePeriod(600);
    EXPECT_EQ(m_scrolls.size(), pages);
    m_backend->MouseButton(VK_LBUTTON, false);
    Pump();
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 80);
    // A page is 100 / 5 = 20, so reaching 80 from 0 takes four of them.
    std::vector<unsigned> expected(4, TB_PAGEDOWN);
    expected.push_back(TB_ENDTRACK);
    EXPECT_EQ(Codes(), expected);
}

// The parent hears each stage; a part it answers CDRF_SKIPDEFAULT for stays undrawn.
TEST_F(TrackbarTest, CustomDrawAsksForEachPartAndHonoursTheAnswers)
{
    HWND parent = MakeParent({0, 0, 240, 60});
    HWND bar = MakeControl(parent, kTrackbarClass, TBS_AUTOTICKS, {10, 10, 221, 50}, 1109);
    SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(1, 20));
    SendMessage(bar, TBM_SETPOS, 0, 10);
    // The stage and the item are read from the recorded notifications, so the full custom draw
    // record has to be kept, not just its header.
    m_recordSize = [](const NMHDR&) { return sizeof(NMCUSTOMDRAW); };
    m_answer = [](const NMHDR& header) -> LRESULT {
        const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
        // The answer to the first stage decides what follows: one flag asks for a call per part,
        // the other for a call after everything is painted.
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        // The thumb is skipped but still asks for its own closing stage, which is why it alone has
        // an item postpaint below.
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT && draw.dwItemSpec == TBCD_THUMB)
            return CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT;
        return CDRF_DODEFAULT;
    };
    const PixelBuffer pixels = Picture(parent, "trackbar_customdraw");
    std::vector<std::pair<uint32_t, uintptr_t>> stages;
    for (const cctest::Heard& heard : HeardOf(NM_CUSTOMDRAW)) {
        const auto draw = heard.As<NMCUSTOMDRAW>();
        EXPECT_EQ(draw.hdr.idFrom, 1109u);
        stages.emplace_back(draw.dwDrawStage, draw.dwItemSpec);
    }
    // Parts come from back to front, and the thumb's closing stage follows it directly, before the
    // one for the whole control.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected{{CDDS_PREPAINT, 0},
                                                               {CDDS_ITEMPREPAINT, TBCD_TICS},
                                                               {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
                                                               {CDDS_ITEMPREPAINT, TBCD_THUMB},
                                                               {CDDS_ITEMPOSTPAINT, TBCD_THUMB},
                                                               {CDDS_POSTPAINT, 0}};
    EXPECT_EQ(stages, expected);
    Rect thumb;
    SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The control sits at 10,10 in its parent, so its own coordinates are shifted by 10 in the
    // picture. The probe 2 pixels into the thumb lies above the channel, whose colour therefore
    // cannot confuse the check.
    const int midX = 10 + (thumb.left + thumb.right) / 2;
    EXPECT_NE(Pixel(pixels, midX, 10 + thumb.top + 2), DefaultTheme().accent);
    EXPECT_EQ(Pixel(pixels, 10 + thumb.left - 20, 10 + 12), DefaultTheme().accent);  // the channel up to it

    // Empties the record so that the next count covers just the second painting, which the
    // invalidation below brings about.
    m_heard.clear();
    m_answer = [](const NMHDR&) -> LRESULT { return CDRF_SKIPDEFAULT; };
    InvalidateRect(bar, nullptr, true);
    const PixelBuffer skipped = Picture(parent, "trackbar_skipped");
    // Skipping the control at its first stage means no part is asked about, and the channel pixel
    // shows the bare background.
    EXPECT_EQ(HeardOf(NM_CUSTOMDRAW).size(), 1u);
    EXPECT_EQ(Pixel(skipped, 10 + thumb.left - 20, 10 + 12), DefaultTheme().face);
}

// Paints five controls that differ in style or state but share range and position, so differences
// in the picture come from those alone.
TEST_F(TrackbarTest, LooksInItsStates)
{
    HWND parent = MakeParent({0, 0, 300, 230});
    HWND plain = MakeControl(parent, kTrackbarClass, TBS_AUTOTICKS, {10, 10, 230, 44}, 1);
    HWND focused = MakeControl(parent, kTrackbarClass, TBS_AUTOTICKS | TBS_BOTH, {10, 50, 230, 90}, 2);
    HWND selection = MakeControl(parent, kTrackbarClass, TBS_ENABLESELRANGE | TBS_TOP, {10, 96, 230, 130}, 3);
    HWND disabled = MakeControl(parent, kTrackbarClass, TBS_AUTOTICKS, {10, 140, 230, 174}, 4);
    HWND vertical = MakeControl(parent, kTrackbarClass, TBS_VERT | TBS_AUTOTICKS, {240, 10, 280, 220}, 5);
    for (HWND bar : {plain, focused, selection, disabled, vertical}) {
        SendMessage(bar, TBM_SETRANGE, 0, MakeLParam(1, 20));
        SendMessage(bar, TBM_SETPOS, 0, 7);
    }
    // This control has no automatic tics, so the ends of its selection, 5 and 15, get tics of
    // their own.
    SendMessage(selection, TBM_SETSEL, 0, MakeLParam(5, 15));
    SendMessage(selection, TBM_SETTIC, 0, 5);
    SendMessage(selection, TBM_SETTIC, 0, 15);
    EnableWindow(disabled, false);
    SetFocus(focused);
    const PixelBuffer pixels = Picture(parent, "trackbar");
    // Focus shows as a dotted frame; the disabled thumb is grey.
    EXPECT_NE(Pixel(pixels, 10, 50), DefaultTheme().face);
    // The same corner of the control without focus has no frame.
    EXPECT_EQ(Pixel(pixels, 10, 10), DefaultTheme().face);
    Rect thumb;
    SendMessage(disabled, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Five pixels in from the thumb's corner is clear of its outline, so the fill colour is read.
    EXPECT_EQ(Pixel(pixels, 10 + thumb.left + 5, 140 + thumb.top + 5), DefaultTheme().borderDisabled);
}

}  // namespace

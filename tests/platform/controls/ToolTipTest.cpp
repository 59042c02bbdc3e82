/*
 * Tests the tooltip control, first its placement arithmetic and then a live tip window. The window
 * tests register tools with the tip, move a simulated pointer, pump messages until the tip's
 * visibility changes, and then check windows, notifications and pixels. The pointer reaches the
 * tip by two routes: a mouse message relayed by the test, or the tip's own watch on a tool window.
 * A tool is found again by its owner window together with its id, so messages that update, read or
 * delete one must repeat the pair it was added with.
 */
#include "CommonControlsFixture.h"

#include "platform/controls/ToolTip.h"
#include "platform/controls/ToolTipGeometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

using namespace platform;

namespace {

// Gives a test an owner window holding two tool windows side by side, plus a tip that starts with
// no tools. The second tool lies 60 pixels right of the first, which lets a test step between the
// same spots on both.
class ToolTipTest : public cctest::CommonControlsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the window helpers and m_made used below belong to
        // it.
        CommonControlsTest::SetUp();
        m_owner = MakeParent({100, 100, 500, 300});
        m_open = Make(m_owner, {10, 10, 60, 40});
        m_stop = Make(m_owner, {70, 10, 120, 40});
        WindowCreate create;
        create.className = kToolTipClass;
        create.style = WS_POPUP | TTS_ALWAYSTIP;
        create.parent = m_owner;
        m_tip = CreateWindowEx(create);
        ASSERT_TRUE(m_tip);
        // Reached only with a real handle, as the assertion above returns from SetUp on a null
        // one.
        m_made.push_back(m_tip);
    }

    // Registers a whole window as a tool, so the id is the window handle itself and hwnd is the
    // owner that hears the notifications. A failed assertion here leaves just this helper, and the
    // calling test carries on.
    void AddWindowTool(HWND window, const std::u16string& text, uint32_t flags = 0)
    {
        // The record takes a writable pointer, so the constant text is copied; the copy lives
        // until SendMessage has returned.
        std::u16string copy = text;
        TOOLINFO info;
        info.uFlags = TTF_IDISHWND | flags;
        info.hwnd = m_owner;
        info.uId = reinterpret_cast<uintptr_t>(window);
        info.lpszText = copy.data();
        ASSERT_EQ(SendMessage(m_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)), 1);
    }
    // Moves the pointer to a point of a window and relays the move as the viewer's message
    // filter does.
    void MoveOver(HWND window, Point client)
    {
        // ClientToScreen overwrites its argument, and the client point is still needed for the
        // relayed message.
        Point screen = client;
        ClientToScreen(window, &screen);
        m_backend->MoveMouse(screen);
        // Lets the move made by the backend drain from the queue before the same move is relayed.
        // PM_NOREMOVE just looks, leaving the message for the pump to dispatch.
        uitest::PumpUntil([] {
            MSG msg;
            return !PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
        });
        MSG msg{window, WM_MOUSEMOVE, 0, MakeLParam(client.x, client.y), 0};
        SendMessage(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // Reads a tool's text through a buffer of the given room. The filler shows up in the result if
    // the control writes nothing, and returning through c_str() cuts at the terminator: with room
    // 3, "Open" comes back as two letters and a null.
    std::u16string Text(HWND window, size_t room = 64)
    {
        std::u16string buffer(room, u'#');
        TOOLINFO info;
        info.hwnd = m_owner;
        info.uId = reinterpret_cast<uintptr_t>(window);
        info.lpszText = buffer.data();
        SendMessage(m_tip, TTM_GETTEXT, room, reinterpret_cast<LPARAM>(&info));
        return std::u16string(buffer.c_str());
    }
    // Null while no tip is up. Tests ask again after pumping, since the shown tool may have
    // changed.
    const ToolTip::Tool* Shown() { return Control::Get<ToolTip>(m_tip)->ShownTool(); }

    HWND m_owner = nullptr;
    HWND m_open = nullptr;
    HWND m_stop = nullptr;
    HWND m_tip = nullptr;
};

// Without a tool rectangle the tip hangs 20 pixels below the pointer; with one it is centred on
// the tool and the pointer is ignored.
TEST(ToolTipGeometry, TipsGoBelowRightOfThePointerAndStayOnTheScreen)
{
    const Size screen{800, 600};
    const Rect tool{300, 500, 340, 530};
    // Worked rows: 780 + 80 passes 800, so the left edge becomes 720. 590 + 20 + 22 passes 600, so
    // the tip ends 2 pixels above the pointer, at 588. The tool's middle is 320, giving a left
    // edge of 280. Below the tool an 80-high tip would reach 612, so it ends at 498 instead.
    struct Case {
        Size tip;
        Point cursor;
        const Rect* centre;
        Rect expected;
    } cases[] = {
        {{80, 22}, {100, 100}, nullptr, {100, 120, 180, 142}},
        {{80, 22}, {780, 100}, nullptr, {720, 120, 800, 142}},  // pulled in from the right edge
        {{80, 22}, {100, 590}, nullptr, {100, 566, 180, 588}},  // above the pointer at the bottom
        {{900, 22}, {100, 100}, nullptr, {0, 120, 900, 142}},   // wider than the screen: from its left
        {{80, 22}, {0, 0}, &tool, {280, 532, 360, 554}},        // centred below the tool
        {{80, 80}, {0, 0}, &tool, {280, 418, 360, 498}},        // or above it when there is no room
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceToolTip(c.tip, c.cursor, screen, c.centre), c.expected) << c.cursor.x << "," << c.cursor.y;
    // The text size grows by 14 across and 8 down to make room for the frame and margins.
    EXPECT_EQ(ToolTipSizeFor({50, 15}), (Size{64, 23}));
}

TEST_F(ToolTipTest, ToolsRoundTripTheirRecords)
{
    // SetUp asks for no extended style, so the control has to add these itself.
    EXPECT_EQ(GetWindowLongPtr(m_tip, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE),
              static_cast<intptr_t>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
    AddWindowTool(m_open, u"Open");
    std::u16string area = u"Area";
    // Without TTF_IDISHWND the id is a plain number and the tool is a rectangle within the owner.
    TOOLINFO rectTool;
    rectTool.hwnd = m_owner;
    rectTool.uId = 7;
    rectTool.rect = {200, 10, 260, 40};
    rectTool.lpszText = area.data();
    rectTool.lParam = 55;
    SendMessage(m_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&rectTool));
    EXPECT_EQ(SendMessage(m_tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(m_open), u"Open");
    EXPECT_EQ(Text(m_open, 3), u"Op");  // cut to the caller's buffer

    std::u16string play = u"Play";
    // Just the key and the new text are filled in.
    TOOLINFO update;
    update.hwnd = m_owner;
    update.uId = reinterpret_cast<uintptr_t>(m_open);
    update.lpszText = play.data();
    SendMessage(m_tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&update));
    EXPECT_EQ(Text(m_open), u"Play");

    // The record is reused with its key unchanged; the later read shows that lParam survived the
    // new rectangle.
    rectTool.rect = {0, 50, 30, 80};
    SendMessage(m_tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&rectTool));
    TOOLINFO read;
    read.hwnd = m_owner;
    read.uId = 7;
    EXPECT_EQ(SendMessage(m_tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&read)), 1);
    EXPECT_EQ(read.rect, (Rect{0, 50, 30, 80}));
    EXPECT_EQ(read.lParam, 55);
    EXPECT_EQ(read.lpszText, nullptr);  // no text is written to a buffer of unknown size
    read.uId = 8;
    EXPECT_EQ(SendMessage(m_tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&read)), 0);

    SendMessage(m_tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&rectTool));
    EXPECT_EQ(SendMessage(m_tip, TTM_GETTOOLCOUNT, 0, 0), 1);

    // The automatic time sets all three delays from one number: 1000 to wait at first, ten times
    // that before the tip goes by itself, and a fifth of it between tools.
    SendMessage(m_tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1000);
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 1000);
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 10000);
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 200);
    // A negative time puts this delay back to its default.
    SendMessage(m_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, -1);
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), static_cast<LRESULT>(ToolTip::kAutoPopMs));
    // The setter returns the previous width, and -1 stands for no limit.
    EXPECT_EQ(SendMessage(m_tip, TTM_SETMAXTIPWIDTH, 0, 200), -1);
    EXPECT_EQ(SendMessage(m_tip, TTM_GETMAXTIPWIDTH, 0, 0), 200);
}

TEST_F(ToolTipTest, ATipShowsAfterTheDelayFollowsItsTextAndHidesWhenThePointerLeaves)
{
    AddWindowTool(m_open, u"Open");
    // The checks below read nothing beyond the common header, so its size is enough for every
    // notification here.
    m_recordSize = [](const NMHDR&) { return sizeof(NMHDR); };
    MoveOver(m_open, {20, 15});
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsWindowVisible(m_tip); }));
    ASSERT_NE(Shown(), nullptr);
    ASSERT_EQ(HeardOf(TTN_SHOW).size(), 1u);
    EXPECT_EQ(HeardOf(TTN_SHOW)[0].header.hwndFrom, m_tip);
    EXPECT_EQ(HeardOf(TTN_SHOW)[0].header.idFrom, reinterpret_cast<uintptr_t>(m_open));
    Rect tip;
    GetWindowRect(m_tip, &tip);
    // The expected corner is worked out from the same client point the pointer was moved to. The
    // owner is far enough from the screen's edges that the tip is not pulled in.
    Point cursor{20, 15};
    ClientToScreen(m_open, &cursor);
    EXPECT_EQ(tip.left, cursor.x);
    EXPECT_EQ(tip.top, cursor.y + ToolTipMetrics::kCursorHeight);
    EXPECT_EQ(GetActiveWindow() == m_tip, false);

    // Changing the text of the tip on show must resize it within the message, as nothing is pumped
    // before the second measurement.
    std::u16string longer = u"Acceleration graph ON";
    TOOLINFO update;
    update.hwnd = m_owner;
    update.uId = reinterpret_cast<uintptr_t>(m_open);
    update.lpszText = longer.data();
    SendMessage(m_tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&update));
    Rect wider;
    GetWindowRect(m_tip, &wider);
    EXPECT_GT(wider.Width(), tip.Width());
    const PixelBuffer pixels = Picture(m_tip, "tooltip");
    // Row 0 is the frame and row 1 the first line of the background.
    EXPECT_EQ(Pixel(pixels, 1, 0), DefaultTheme().infoBorder);
    EXPECT_EQ(Pixel(pixels, 1, 1), DefaultTheme().infoBack);

    // Off every tool: the tip goes, told with TTN_POP.
    MoveOver(m_owner, {300, 150});
    ASSERT_TRUE(uitest::PumpUntil([&] { return !IsWindowVisible(m_tip); }));
    EXPECT_EQ(HeardOf(TTN_POP).size(), 1u);
}

TEST_F(ToolTipTest, LeavingTheToolWindowHidesTheTipWithoutAnyMoreRelays)
{
    AddWindowTool(m_open, u"Open");
    MoveOver(m_open, {20, 15});
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsWindowVisible(m_tip); }));
    // This point lies outside the owner as well, so neither tool window gets a move that could
    // tell the tip.
    m_backend->MoveMouse({700, 500});  // nothing relays this one: the tip notices by itself
    EXPECT_TRUE(uitest::PumpUntil([&] { return !IsWindowVisible(m_tip); }));
}

TEST_F(ToolTipTest, APressHidesTheTipUntilThePointerComesBack)
{
    AddWindowTool(m_open, u"Open");
    AddWindowTool(m_stop, u"Stop");
    MoveOver(m_open, {20, 15});
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsWindowVisible(m_tip); }));
    // The press is relayed like a move, and the tip must be gone when SendMessage returns.
    MSG press{m_open, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 15), 0};
    SendMessage(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&press));
    EXPECT_FALSE(IsWindowVisible(m_tip));
    MoveOver(m_open, {22, 16});  // still the same tool: stays hidden
    EXPECT_EQ(Shown(), nullptr);
    // Entering another tool ends the suppression, and the tip comes up with that tool's text.
    MoveOver(m_stop, {20, 15});
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsWindowVisible(m_tip); }));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->text, u"Stop");
}

TEST_F(ToolTipTest, WatchedToolsNeedNoRelayAndGetTheirProcedureBack)
{
    // TTF_SUBCLASS makes the tip watch the window's messages itself, so moving the backend's
    // pointer is enough.
    AddWindowTool(m_stop, u"Stop", TTF_SUBCLASS);
    Point over{20, 15};
    ClientToScreen(m_stop, &over);
    m_backend->MoveMouse(over);
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsWindowVisible(m_tip); }));
    EXPECT_EQ(Shown()->text, u"Stop");

    TOOLINFO gone;
    gone.hwnd = m_owner;
    gone.uId = reinterpret_cast<uintptr_t>(m_stop);
    // Deleting the tool on show takes its tip down at once and ends the watch on its window.
    SendMessage(m_tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&gone));
    EXPECT_FALSE(IsWindowVisible(m_tip));
    // Stored procedures cannot be compared for equality, so the types of what they hold are
    // compared. The other window has not been watched yet, which makes it the reference.
    EXPECT_EQ(GetWindowProc(m_stop).target_type(), GetWindowProc(m_open).target_type());

    // A tip destroyed while it watches leaves a window that still works.
    AddWindowTool(m_open, u"Open", TTF_SUBCLASS);
    DestroyWindow(m_tip);
    // 60 pixels left of the point over the second tool is the same spot on the first, the one
    // being watched when the tip was destroyed.
    m_backend->MoveMouse({over.x - 60, over.y});
    uitest::PumpUntil([] {
        MSG msg;
        return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
    EXPECT_FALSE(m_log->Of(WM_MOUSEMOVE).empty());
}

TEST_F(ToolTipTest, AnInactiveTipNeverShows)
{
    AddWindowTool(m_open, u"Open");
    // A delay of 10 against the wait of 200 below gives a tip ample time to appear if it were
    // going to.
    SendMessage(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    SendMessage(m_tip, TTM_ACTIVATE, 0, 0);
    MoveOver(m_open, {20, 15});
    WaitOnePeriod(200);
    EXPECT_FALSE(IsWindowVisible(m_tip));
    SendMessage(m_tip, TTM_ACTIVATE, 1, 0);
    // The pointer leaves and returns so that the tool is entered afresh after activation.
    MoveOver(m_owner, {300, 150});
    MoveOver(m_open, {20, 15});
    EXPECT_TRUE(uitest::PumpUntil([&] { return IsWindowVisible(m_tip); }));
}

}  // namespace

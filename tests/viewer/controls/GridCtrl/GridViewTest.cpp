/*
 * Drives the recording grid with made-up mouse and key input and direct window messages, then
 * checks pixels, notifications and state. Input from m_backend only waits in the queue until Drain
 * handles it, while SendMessage takes effect before it returns. The owner's notes pile up in
 * m_heard, so a test that compares them clears the list just before the action it looks at. Pixel
 * checks after a change repaint the grid first. The title tip tests share a grid with one cell too
 * narrow for its text and rest the mouse on it.
 */
#include "GridFixture.h"

#include "controls/GridCtrl/TitleTip.h"

#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"

using namespace platform;
using gridtest::Heard;
using gridtest::kCommand;

namespace {

// White masked with the inverse of the focus row's brush.
constexpr uint32_t kDarkenedWhite = 0xBFB4B2;

class GridViewTest : public gridtest::GridWindowTest {};

// Each channel within a gradient step or two.
bool Near(uint32_t color, uint32_t expected)
{
    // The three low bytes are compared one by one and the top byte is ignored. With 0x806060
    // expected, 0x8C6060 still passes (12 off in one channel) and 0x8D6060 does not.
    constexpr int kTolerance = 12;
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((color >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            kTolerance)
            return false;
    return true;
}

TEST_F(GridViewTest, TheMainWindowsGridPaintsItsHeaderGradientAndRows)
{
    CGridCtrl* grid = MakeViewerGrid(40);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(m_backend->WritePng(m_owner, gridtest::PngPath("viewer-grid")));
    // The header runs from the gradient's top colour to its bottom one; the rows are white
    // with light grey lines between them.
    EXPECT_TRUE(Near(PixelAt(grid, {40, 1}), 0x806060));
    EXPECT_TRUE(Near(PixelAt(grid, {40, 19}), 0x202020));
    EXPECT_EQ(PixelAt(grid, {3, 30}), 0xFFFFFFu);
    // Row 1 starts below the 21-pixel header and is 24 high, so its last line of pixels is y = 44,
    // where the grid line is drawn.
    EXPECT_EQ(PixelAt(grid, {3, 21 + 23}), 0xC0C0C0u);
}

TEST_F(GridViewTest, AClickOnARowFocusesItNotifiesTheOwnerAndDarkensTheRow)
{
    CGridCtrl* grid = MakeViewerGrid(40);
    // Set-up may already have been heard by the owner; without this the exact comparison below
    // would cover more than the click.
    m_heard.clear();
    m_backend->Click(Screen(grid, CellCentre(grid, 5, 2)), VK_LBUTTON);
    Drain();
    const std::vector<Heard> expected{
        {GVN_SELCHANGING, 5, 2}, {GVN_SELCHANGED, 5, 2}, {NM_CLICK, 5, 2}, {kCommand, -1, -1}};
    EXPECT_EQ(m_heard, expected);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 2));
    EXPECT_EQ(grid->GetMarkCell(), CCellID(5, 2));

    // Paints at once, so the pixels read below show the new focus row and not the picture from
    // before the click.
    InvalidateRect(grid->Handle(), nullptr, true);
    UpdateWindow(grid->Handle());
    ASSERT_TRUE(m_backend->WritePng(m_owner, gridtest::PngPath("viewer-grid-row5")));
    Rect row;
    grid->GetCellRect(5, 0, &row);
    EXPECT_EQ(PixelAt(grid, {row.left + 3, row.top + 3}), kDarkenedWhite);
    Rect other;
    grid->GetCellRect(6, 0, &other);
    EXPECT_EQ(PixelAt(grid, {other.left + 3, other.top + 3}), 0xFFFFFFu);
    // The dotted frame alternates along the row's top edge.
    int differing = 0;
    // A frame dotted at every other pixel differs in four of these eight; three are enough, so the
    // test does not hang on where the dots begin.
    for (int x = row.left; x < row.left + 8; ++x)
        differing += PixelAt(grid, {x, row.top}) != kDarkenedWhite;
    EXPECT_GE(differing, 3);
}

// The person can mark a recording's row and nothing more: no cell turns selected, a second
// press on the marked cell, Delete and a pull on a heading divider change no text and no width.
TEST_F(GridViewTest, TheRecordingGridMarksAClickedRowAndTakesNoSelectionEditOrSizing)
{
    CGridCtrl* grid = MakeViewerGrid(6);
    const Point cell = Screen(grid, CellCentre(grid, 3, 2));
    m_backend->Click(cell, VK_LBUTTON);
    Drain();
    // Drain has already handled the first click, so this one lands on a cell that holds the focus,
    // the case in which a grid that allows editing could open its editor.
    m_backend->Click(cell, VK_LBUTTON);
    Drain();
    m_backend->Key(VK_DELETE, true);
    m_backend->Key(VK_DELETE, false);
    Drain();
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
    EXPECT_EQ(grid->GetSelectedCount(), 0u);
    EXPECT_FALSE(grid->IsItemEditing(3, 2));
    EXPECT_EQ(grid->GetItemText(3, 2), gridtest::CellText(3, 2));

    Rect heading;
    grid->GetCellRect(0, 1, &heading);
    const int widths[2] = {grid->GetColumnWidth(1), grid->GetColumnWidth(2)};
    const Point divider{heading.right, (heading.top + heading.bottom) / 2};
    // The mouse comes to the divider before the button goes down, and the press is handled before
    // the pull, as with a real drag. If sizing were allowed, the 30 pixels would show in the
    // widths of columns 1 and 2.
    m_backend->MoveMouse(Screen(grid, divider));
    m_backend->MouseButton(VK_LBUTTON, true);
    Drain();
    m_backend->MoveMouse(Screen(grid, {divider.x + 30, divider.y}));
    m_backend->MouseButton(VK_LBUTTON, false);
    Drain();
    EXPECT_EQ(grid->GetColumnWidth(1), widths[0]);
    EXPECT_EQ(grid->GetColumnWidth(2), widths[1]);

    InvalidateRect(grid->Handle(), nullptr, true);
    UpdateWindow(grid->Handle());
    Rect marked;
    grid->GetCellRect(3, 2, &marked);
    EXPECT_EQ(PixelAt(grid, {marked.left + 3, marked.top + 3}), kDarkenedWhite);
}

TEST_F(GridViewTest, HeaderDoubleAndRightClicksSendTheirNotifications)
{
    CGridCtrl* grid = MakeViewerGrid(2);
    m_backend->Click(Screen(grid, CellCentre(grid, 1, 1)), VK_LBUTTON);
    Drain();

    m_heard.clear();
    m_backend->Click(Screen(grid, CellCentre(grid, 0, 3)), VK_LBUTTON);
    Drain();
    // A heading cannot take the focus: the change is announced for (0, 3), but the closing
    // notification names (1, 1), the cell that kept it. The click itself is still reported with
    // the heading's cell.
    EXPECT_EQ(m_heard, (std::vector<Heard>{
                           {GVN_SELCHANGING, 0, 3}, {GVN_SELCHANGED, 1, 1}, {NM_CLICK, 0, 3}, {kCommand, -1, -1}}));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));

    m_heard.clear();
    m_backend->DoubleClick(Screen(grid, CellCentre(grid, 2, 4)), VK_LBUTTON);
    Drain();
    EXPECT_NE(std::find(m_heard.begin(), m_heard.end(), Heard{NM_DBLCLK, 2, 4}), m_heard.end());
    EXPECT_FALSE(grid->IsItemEditing(2, 4));

    m_heard.clear();
    // Two 24-pixel rows under the 21-pixel header end at y = 69, so this point is on no cell and
    // is reported as -1, -1. A right click sends no click command either.
    m_backend->Click(Screen(grid, {100, 200}), VK_RBUTTON);
    Drain();
    EXPECT_EQ(m_heard, (std::vector<Heard>{{NM_RCLICK, -1, -1}}));
}

TEST_F(GridViewTest, TheVerticalBarCountsTheNonFixedRowsAndKeepsItsRoomWithFewRows)
{
    CGridCtrl* grid = MakeViewerGrid(40);
    Rect client;
    GetClientRect(grid->Handle(), &client);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(grid->Handle(), SB_VERT, &info));
    // The range counts pixels and its maximum is inclusive: 40 rows of 24 give 0 to 959. The page
    // leaves out the header's 21 pixels, since the header does not scroll.
    EXPECT_EQ(info.nMax, 40 * 24 - 1);
    EXPECT_EQ(static_cast<int>(info.nPage), client.Height() - 21);

    CGridCtrl* few = MakeViewerGrid(2, {10, 10, 870, 330});
    Rect fewClient;
    GetClientRect(few->Handle(), &fewClient);
    Rect window;
    GetWindowRect(few->Handle(), &window);
    // Nothing is left to scroll with two rows, yet the client stays narrower than the window by
    // the bar's width, so column widths do not depend on the number of recordings.
    EXPECT_EQ(few->GetScrollMax(SB_VERT), 0);
    EXPECT_LE(fewClient.Width(), window.Width() - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(GridViewTest, LineScrollingMovesByTheTopRowsHeightAndSkipsHiddenRows)
{
    CGridCtrl* grid = MakeViewerGrid(40);
    grid->SetRowHeight(1, 30);
    grid->SendVScroll(SB_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 30);
    EXPECT_EQ(grid->GetTopLeftNonFixedCell(), CCellID(2, 0));
    grid->SetRowHeight(2, 0);
    // Row 2 is now hidden and adds nothing, so the step is row 3's height: 30 + 24 = 54. The line
    // up takes the same 24 back.
    grid->SendVScroll(SB_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 54);
    grid->SendVScroll(SB_LINEUP);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 30);
    grid->SendVScroll(SB_TOP);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);
    // Refused outside the bar's own range.
    EXPECT_FALSE(grid->SetScrollPos32(SB_HORZ, 10));
    EXPECT_TRUE(grid->SetScrollPos32(SB_VERT, 10));
}

TEST_F(GridViewTest, AWheelNotchPostsItsLineOrPageScrolls)
{
    CGridCtrl* grid = MakeViewerGrid(40);
    struct Case {
        int lines;
        int delta;
        unsigned code;
        int count;
    };
    // A notch is 120: one notch at three lines posts 3 line scrolls, two notches down post 6, a
    // setting of -1 posts a single page scroll, and half a notch at one line posts none.
    for (const Case& c : {Case{3, 120, SB_LINEUP, 3}, Case{3, -240, SB_LINEDOWN, 6}, Case{-1, 120, SB_PAGEUP, 1},
                          Case{1, 60, SB_LINEUP, 0}}) {
        grid->SetMouseScrollLines(c.lines);
        // The delta travels in the high word. Going through uint16_t keeps a negative one to its
        // 16 bits, so -240 goes in as 0xFF10 with no sign bits above it.
        SendMessage(grid->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(c.delta)) << 16, 0);
        int posted = 0;
        MSG msg;
        // The scrolls are taken out of the queue and counted without being dispatched, so the grid
        // does not move and nothing is left over for the next case.
        while (PeekMessage(&msg, grid->Handle(), WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, c.code);
            ++posted;
        }
        EXPECT_EQ(posted, c.count) << "lines " << c.lines << " delta " << c.delta;
    }
}

TEST_F(GridViewTest, ArrowKeysSkipHiddenRowsAndColumnsAndStopAtTheEdge)
{
    CGridCtrl* grid = MakeViewerGrid(5);
    SetFocus(grid->Handle());
    grid->SetFocusCell(2, 1);
    grid->SetRowHeight(3, 0);
    grid->SetColumnWidth(2, 0);
    // Row 3 has no height and column 2 no width, so Down goes from row 2 to row 4, Right from
    // column 1 to column 3, and Up back over row 3.
    SendMessage(grid->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 1));
    SendMessage(grid->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 3));
    SendMessage(grid->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 3));
    SendMessage(grid->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(grid->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    m_heard.clear();
    // The two presses before this one reached row 5, the last. One more must leave the focus there
    // and tell the owner nothing.
    SendMessage(grid->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 3));
    EXPECT_TRUE(m_heard.empty());
}

// A focused grid whose cell (1, 1) is too narrow for its text.
class GridTitleTipTest : public gridtest::GridWindowTest {
protected:
    CGridCtrl* ClippedCellGrid()
    {
        CGridCtrl* grid = MakeViewerGrid(3);
        grid->SetColumnWidth(1, 40);
        grid->SetItemText(1, 1, u"A trigger text far too long for its column");
        grid->Refresh();
        UpdateWindow(grid->Handle());
        // A tip does not outlive the program's focus, as the last tip test checks, so the grid
        // takes the focus before the mouse moves.
        SetFocus(grid->Handle());
        return grid;
    }
    // The same grid with the mouse on the clipped cell, so its title tip shows.
    CGridCtrl* ShowTip()
    {
        CGridCtrl* grid = ClippedCellGrid();
        m_backend->MoveMouse(Screen(grid, CellCentre(grid, 1, 1)));
        Drain();
        return grid;
    }
    // A grid without a tip object counts as showing none.
    static bool Shown(const CGridCtrl* grid) { return grid->GetTitleTip() && grid->GetTitleTip()->IsShown(); }
};

TEST_F(GridTitleTipTest, AClippedTextShowsATitleTipAndAFittingOneNone)
{
    CGridCtrl* grid = ClippedCellGrid();
    m_backend->MoveMouse(Screen(grid, CellCentre(grid, 2, 4)));
    Drain();
    EXPECT_FALSE(Shown(grid));

    m_backend->MoveMouse(Screen(grid, CellCentre(grid, 1, 1)));
    Drain();
    ASSERT_TRUE(Shown(grid));
    // The tip's text is the cell's with a space put on either side.
    EXPECT_EQ(grid->GetTitleTip()->Text(), u" A trigger text far too long for its column ");
    ASSERT_TRUE(m_backend->WritePng(m_owner, gridtest::PngPath("viewer-grid-titletip")));
    ASSERT_TRUE(m_backend->WritePng(grid->GetTitleTip()->Handle(), gridtest::PngPath("titletip")));

    m_heard.clear();
    // The tip now lies over the cell, and the double click must still be reported as one on the
    // grid's cell (1, 1).
    m_backend->DoubleClick(Screen(grid, CellCentre(grid, 1, 1)), VK_LBUTTON);
    Drain();
    EXPECT_NE(std::find(m_heard.begin(), m_heard.end(), Heard{NM_DBLCLK, 1, 1}), m_heard.end());
}

// The mouse may rest on the cell's right and bottom line; one pixel further it has left. (Only
// the tip's own handling of the move is looked at: the grid would show a tip again for a point
// still in the cell.)
TEST_F(GridTitleTipTest, TheTipStaysWhileTheMouseIsOnTheCellIncludingItsLines)
{
    CGridCtrl* grid = ShowTip();
    ASSERT_TRUE(Shown(grid));
    const HWND tip = grid->GetTitleTip()->Handle();
    const auto staysAfterMoveTo = [&](Point client) {
        m_backend->MoveMouse(Screen(grid, client));
        MSG msg;
        // Only the move sent to the tip is taken and dispatched; a Drain here would also run the
        // grid's own handling. No move waiting for the tip counts as a failure.
        if (!PeekMessage(&msg, tip, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
            return false;
        DispatchMessage(msg);
        return Shown(grid);
    };
    Rect cell;
    grid->GetCellRect(1, 1, &cell);
    EXPECT_TRUE(staysAfterMoveTo({cell.right, cell.bottom}));
    // Has to come after the check above, because this move hides the tip.
    EXPECT_FALSE(staysAfterMoveTo({cell.right + 1, cell.bottom}));
}

TEST_F(GridTitleTipTest, AKeyHidesTheTipAndStillReachesTheGrid)
{
    CGridCtrl* grid = ShowTip();
    // The arrow needs a known start: from (1, 1) it must reach (2, 1), which shows that the tip
    // passed the key on.
    grid->SetFocusCell(1, 1);
    ASSERT_TRUE(Shown(grid));
    m_backend->Key(VK_DOWN, true);
    m_backend->Key(VK_DOWN, false);
    Drain();
    EXPECT_FALSE(Shown(grid));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 1));
}

// Whichever window of the program had the focus: the grid hides its tip at once, another one's
// loss shows at the tip's next mouse move.
TEST_F(GridTitleTipTest, TheTipGoesWhenNoWindowOfTheProgramHasTheFocus)
{
    for (const bool gridFocused : {true, false}) {
        SCOPED_TRACE(gridFocused);
        CGridCtrl* grid = ShowTip();
        if (!gridFocused)
            SetFocus(m_owner);
        ASSERT_TRUE(Shown(grid));
        SetFocus(nullptr);
        Drain();
        if (!gridFocused) {
            const Point centre = CellCentre(grid, 1, 1);
            // One pixel to the side, so that this is a real move and still inside the cell; the
            // tip then goes because of the focus and not because of the place.
            m_backend->MoveMouse(Screen(grid, {centre.x + 1, centre.y}));
            Drain();
        }
        EXPECT_FALSE(Shown(grid));
        DestroyWindow(grid->Handle());
    }
}

TEST_F(GridViewTest, ThreeColumnsShortOfTheClientShareTheRestWithTheFirstTakingTheRemainder)
{
    CGridCtrl* grid = CGridCtrl::Create({0, 0, 400, 200}, m_owner, 7, WS_CHILD | WS_VISIBLE);
    grid->SetColumnCount(4);
    grid->SetRowCount(2);
    Rect client;
    GetClientRect(grid->Handle(), &client);
    // The visible columns are made to add up to 100 less than the client, with column 2 hidden. In
    // a client 400 wide they start at 100 each and end at 134, 133 and 133: 100 / 3 is 33, and the
    // odd pixel goes to the first.
    const int base = (client.Width() - 100) / 3;
    grid->SetColumnWidth(0, base + (client.Width() - 100) % 3);
    grid->SetColumnWidth(1, base);
    grid->SetColumnWidth(2, 0);
    grid->SetColumnWidth(3, base);
    const int before[4] = {grid->GetColumnWidth(0), grid->GetColumnWidth(1), 0, grid->GetColumnWidth(3)};
    grid->ExpandColumnsToFit();
    EXPECT_EQ(grid->GetColumnWidth(0), before[0] + 34);
    EXPECT_EQ(grid->GetColumnWidth(1), before[1] + 33);
    EXPECT_EQ(grid->GetColumnWidth(2), 0);
    EXPECT_EQ(grid->GetColumnWidth(3), before[3] + 33);
    EXPECT_EQ(grid->GetVirtualWidth(), client.Width());
}

}  // namespace

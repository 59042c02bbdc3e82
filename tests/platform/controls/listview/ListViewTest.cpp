/*
 * Checks how a report list behaves: columns, rows and states through messages and direct calls on
 * the same window, then selection, keys, scrolling and rectangles, partly through simulated input.
 * What the parent is told is read from the fixture's record, which a test clears when only the
 * next step matters. Rows mostly come from Fill, whose columns of 120, 150 and 90 pixels explain
 * the positions used. Scroll positions are mostly worked out from the view's own page size, so
 * they hold for different row heights.
 */
#include "ListFixture.h"

using namespace platform;
using listtest::ListFixture;

namespace {

constexpr uint32_t kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;
constexpr uint32_t kViewerStyle = 0x226;  // check boxes, full-row select, sub-item images, regional

class ListViewTest : public ListFixture {};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsRoundTripThroughTheMessages)
{
    HWND list = MakeList(LVS_REPORT);
    std::u16string title = u"StartTime";
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = title.data();
    column.cx = 150;
    column.fmt = LVCFMT_RIGHT;
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column)), 0);
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column)), 0);
    // Both columns were inserted alike, so the new width is what tells column 1 from column 0 when
    // it is read back below.
    EXPECT_EQ(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, 90), 1);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 90);

    std::u16string label = u"002 -Locked";
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = 5;  // beyond the end: appended
    item.pszText = label.data();
    item.iImage = 1;
    item.lParam = 42;
    EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
    // The first row landed at index 0 of the empty list. Inserting here pushes it to row 1, where
    // the locked label is read later.
    std::u16string first = u"001";
    item.iItem = 0;
    item.pszText = first.data();
    item.iImage = 0;
    EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);

    std::u16string when = u"2024/05/01 10:00:00";
    LVITEM sub;
    // For the item text messages the row travels in WPARAM and the column in iSubItem.
    sub.iSubItem = 1;
    sub.pszText = when.data();
    EXPECT_TRUE(SendMessage(list, LVM_SETITEMTEXT, 1, reinterpret_cast<LPARAM>(&sub)));

    char16_t buffer[8] = {};
    LVITEM read;
    read.iSubItem = 1;
    read.pszText = buffer;
    read.cchTextMax = 8;
    // Room for 8 means 7 characters and the terminator. The result is the number copied, not the
    // full length of 19.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&read)), 7);
    EXPECT_EQ(std::u16string(buffer), u"2024/05");
    read.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // LVM_GETITEM takes the row from the record instead, so WPARAM stays 0.
    read.iItem = 1;
    read.iSubItem = 0;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(std::u16string(buffer), u"002 -Lo");
    EXPECT_EQ(read.iImage, 1);
    EXPECT_EQ(read.lParam, 42);

    char16_t heading[16] = {};
    LVCOLUMN asked;
    asked.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    asked.pszText = heading;
    asked.cchTextMax = 16;
    ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&asked)));
    EXPECT_EQ(std::u16string(heading), u"StartTime");
    EXPECT_EQ(asked.cx, 90);
    EXPECT_EQ(asked.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(asked.iSubItem, 1);

    // Deleting the first column moves the cells right of it one column left.
    EXPECT_TRUE(SendMessage(list, LVM_DELETECOLUMN, 0, 0));
    EXPECT_EQ(ListOf(list).GetItemText(1, 0), u"2024/05/01 10:00:00");
    // One column is left, so index 3 names none.
    EXPECT_FALSE(SendMessage(list, LVM_DELETECOLUMN, 3, 0));
    EXPECT_EQ(ListOf(list).GetItemText(7, 0), u"");  // no such row reads empty
}

TEST_F(ListViewTest, DeletingTellsTheParentOfEachItemUnlessItAsksNotTo)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 3);
    EXPECT_EQ(HeardOf(LVN_INSERTITEM).size(), 3u);
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 1, 0));
    ASSERT_EQ(HeardOf(LVN_DELETEITEM).size(), 1u);
    EXPECT_EQ(HeardOf(LVN_DELETEITEM)[0].item, 1);
    // The last row moved up into the gap. Two rows remain, which is why deleting index 2 fails
    // next.
    EXPECT_EQ(ListOf(list).GetItemText(1, 0), u"003");
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 2, 0));

    // Answering LVN_DELETEALLITEMS with 1 calls off the notification for each row. Two more rows
    // go, yet the count of LVN_DELETEITEM stays at the one from the single deletion.
    m_answer = [](NMHDR* head, LRESULT* result) {
        *result = 1;
        return head->code == LVN_DELETEALLITEMS;
    };
    EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(HeardOf(LVN_DELETEALLITEMS).size(), 1u);
    EXPECT_EQ(HeardOf(LVN_DELETEITEM).size(), 1u);  // none more
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, FocusIsUniqueAndSingleSelectionStaysSingle)
{
    struct Case {
        uint32_t style;
        int selectedAfter;
    };
    // Rows 1 and 3 are selected and focused in turn. The focus moves in both styles, but only
    // LVS_SINGLESEL takes the selection from row 1, hence 2 against 1.
    for (const Case c : {Case{LVS_REPORT, 2}, Case{LVS_REPORT | LVS_SINGLESEL, 1}}) {
        HWND list = MakeList(c.style);
        Fill(list, 4);
        LVITEM state;
        state.state = kSelectedFocused;
        state.stateMask = kSelectedFocused;
        SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        SendMessage(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), c.selectedAfter);
        EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_FOCUSED), 0);
        EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 3, kSelectedFocused), kSelectedFocused);
        // Starting from -1 includes row 0 in the search, since the starting row itself is left
        // out.
        EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
        // Searching upwards from row 3 finds row 1 if it kept its selection, and otherwise
        // nothing.
        EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 3, LVNI_SELECTED | LVNI_ABOVE), c.selectedAfter == 2 ? 1 : -1);
        EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 1, LVNI_ALL), 2);

        // The mask names the bits to touch and state their new values, so this clears the
        // selection and leaves the focus alone. Index -1 applies it to all rows.
        state.state = 0;
        state.stateMask = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
        DestroyWindow(list);
    }
}

TEST_F(ListViewTest, StateChangesAreToldAndAParentMayRefuseThem)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 3);
    ListOf(list).SetItemState(0, kSelectedFocused, kSelectedFocused);
    m_heard.clear();
    ListOf(list).SetItemState(2, kSelectedFocused, kSelectedFocused);
    // The old focus goes first, then the new item changes.
    const auto changed = HeardOf(LVN_ITEMCHANGED);
    // Row 0 loses only the focus, as several rows may be selected here. Row 2 gains both bits in
    // one change, so there are two notifications and not three.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 0);
    EXPECT_EQ(changed[0].oldState, kSelectedFocused);
    EXPECT_EQ(changed[0].newState, static_cast<uint32_t>(LVIS_SELECTED));
    EXPECT_EQ(changed[1].item, 2);
    EXPECT_EQ(changed[1].newState, kSelectedFocused);
    EXPECT_EQ(changed[1].changed, static_cast<uint32_t>(LVIF_STATE));

    // The answer 1 to LVN_ITEMCHANGING refuses the change: the call reports false, the state stays
    // as it was and no LVN_ITEMCHANGED follows.
    m_answer = [](NMHDR* head, LRESULT* result) {
        *result = 1;
        return head->code == LVN_ITEMCHANGING;
    };
    m_heard.clear();
    EXPECT_FALSE(ListOf(list).SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(ListOf(list).GetItemState(1, LVIS_SELECTED), 0u);
    EXPECT_TRUE(HeardOf(LVN_ITEMCHANGED).empty());
}

TEST_F(ListViewTest, CheckBoxesAreStateImagesThatClicksAndSpaceToggle)
{
    HWND list = MakeList(LVS_REPORT | LVS_SHOWSELALWAYS);
    Fill(list, 3);
    // With a mask of 0 the given value replaces the whole extended style, so exactly that value is
    // read back.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kViewerStyle);
    EXPECT_EQ(SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), kViewerStyle);
    auto& view = ListOf(list);
    // The check is kept in the state image bits: image 1 is the empty box and image 2 the ticked
    // one, while 0 means no box.
    EXPECT_EQ(view.GetItemState(0, LVIS_STATEIMAGEMASK), IndexToStateImageMask(1));
    EXPECT_FALSE(view.GetCheck(0));
    view.InsertItem(3, u"004");
    EXPECT_EQ(view.GetItemState(3, LVIS_STATEIMAGEMASK), IndexToStateImageMask(1));  // new rows too

    m_heard.clear();
    Rect box;
    view.GetItemRect(1, &box, LVIR_BOUNDS);
    Click(list, {8, (box.top + box.bottom) / 2});  // on the check box
    EXPECT_TRUE(view.GetCheck(1));
    EXPECT_EQ(view.GetItemState(1, LVIS_SELECTED), 0u);  // the box does not select
    auto changed = HeardOf(LVN_ITEMCHANGED);
    // The toggle is one state change, from image 1 to image 2, and the parent still gets the click
    // as NM_CLICK.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 1);
    EXPECT_EQ(changed[0].oldState & LVIS_STATEIMAGEMASK, IndexToStateImageMask(1));
    EXPECT_EQ(changed[0].newState & LVIS_STATEIMAGEMASK, IndexToStateImageMask(2));
    ASSERT_EQ(HeardOf(NM_CLICK).size(), 1u);
    EXPECT_EQ(HeardOf(NM_CLICK)[0].item, 1);

    // Space acts on the focused row, so row 2 must have the focus first.
    view.SetItemState(2, kSelectedFocused, kSelectedFocused);
    Press(VK_SPACE);
    EXPECT_TRUE(view.GetCheck(2));
    Press(VK_SPACE);
    EXPECT_FALSE(view.GetCheck(2));
    EXPECT_TRUE(view.SetCheck(0, true));
    EXPECT_TRUE(view.GetCheck(0));

    // The mask limits the change to this one style. Even row 0, which was ticked, goes back to
    // state image 0.
    view.SetExtendedStyle(LVS_EX_CHECKBOXES, 0);
    EXPECT_EQ(view.GetItemState(0, LVIS_STATEIMAGEMASK), 0u);
}

TEST_F(ListViewTest, ClicksSelectWithControlAndShiftAndTellTheParent)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 6);
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    auto& view = ListOf(list);
    // Taking the middle of the row's rectangle spares the test from knowing header and row
    // heights. x chooses the column: 20 is in the first, 200 in the second.
    auto rowPoint = [&](int item, int x) {
        Rect row;
        view.GetItemRect(item, &row, LVIR_BOUNDS);
        return Point{x, (row.top + row.bottom) / 2};
    };
    Click(list, rowPoint(1, 200));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(view.GetItemState(1, kSelectedFocused), kSelectedFocused);
    ASSERT_EQ(HeardOf(NM_CLICK).size(), 1u);
    EXPECT_EQ(HeardOf(NM_CLICK)[0].item, 1);
    EXPECT_EQ(HeardOf(NM_CLICK)[0].subItem, 1);
    EXPECT_EQ(HeardOf(NM_CLICK)[0].point, rowPoint(1, 200));

    // The range runs from row 1, left as the anchor by the plain click, to row 3, which makes
    // three rows.
    m_backend->Key(VK_SHIFT, true);
    Click(list, rowPoint(3, 20));
    m_backend->Key(VK_SHIFT, false);
    EXPECT_EQ(view.GetSelectedCount(), 3);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_EQ(HeardOf(NM_CLICK).back().keyFlags, static_cast<uint32_t>(LVKF_SHIFT));

    // Control toggles only the clicked row: row 2 leaves the range and row 5 joins, so the count
    // goes from 3 to 2 and back to 3.
    m_backend->Key(VK_CONTROL, true);
    Click(list, rowPoint(2, 20));
    Click(list, rowPoint(5, 20));
    m_backend->Key(VK_CONTROL, false);
    EXPECT_EQ(view.GetItemState(2, LVIS_SELECTED), 0u);
    EXPECT_EQ(view.GetSelectedCount(), 3);  // 1, 3 and 5

    // A plain click replaces the whole selection.
    Click(list, rowPoint(4, 20));
    EXPECT_EQ(view.GetSelectedCount(), 1);
    Click(list, {20, 190});  // below the rows
    EXPECT_EQ(view.GetSelectedCount(), 0);
    EXPECT_EQ(HeardOf(NM_CLICK).back().item, -1);

    m_backend->DoubleClick(ScreenOf(list, rowPoint(2, 20)), VK_LBUTTON);
    Pump();
    ASSERT_EQ(HeardOf(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(HeardOf(NM_DBLCLK)[0].item, 2);
    // A right click selects the row under it too, so row 0 takes over from row 2.
    Click(list, rowPoint(0, 20), VK_RBUTTON);
    ASSERT_EQ(HeardOf(NM_RCLICK).size(), 1u);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListViewTest, WithoutFullRowSelectOnlyTheFirstColumnSelects)
{
    HWND list = MakeList(LVS_REPORT | LVS_SINGLESEL);
    Fill(list, 3);
    auto& view = ListOf(list);
    Rect cell;
    view.GetSubItemRect(1, 1, LVIR_BOUNDS, &cell);
    Click(list, {cell.left + 10, cell.top + 3});
    EXPECT_EQ(view.GetSelectedCount(), 0);
    LVHITTESTINFO hit;
    // The point is in the second column of row 1. LVM_HITTEST finds no item there without full-row
    // select, while LVM_SUBITEMHITTEST still names the row and the cell.
    hit.pt = {cell.left + 10, cell.top + 3};
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.iSubItem, 1);
    EXPECT_EQ(hit.flags, static_cast<uint32_t>(LVHT_ONITEMLABEL));

    m_backend->Key(VK_SHIFT, true);
    // The two clicks land in the first column of rows 1 and 2. With multiple selection both rows
    // would end up selected.
    Click(list, {10, cell.top + 3});
    Click(list, {10, cell.top + 3 + view.GetRowHeight()});
    m_backend->Key(VK_SHIFT, false);
    EXPECT_EQ(view.GetSelectedCount(), 1);  // single selection ignores shift
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListViewTest, KeysMoveFocusAndSelectionAndScrollItIntoView)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 30);
    auto& view = ListOf(list);
    SetFocus(list);
    const int page = view.GetCountPerPage();
    // The steps below need the first few rows to fit on one page, and more rows than a page so
    // that End has to scroll.
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 30);

    Press(VK_DOWN);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_FOCUSED), 0);  // no focus yet: the first row
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(view.GetSelectedCount(), 1);
    // The selection is extended from row 2 up to row 1, which makes two rows.
    m_backend->Key(VK_SHIFT, true);
    Press(VK_UP);
    m_backend->Key(VK_SHIFT, false);
    EXPECT_EQ(view.GetSelectedCount(), 2);

    Press(VK_END);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 29);
    // The last row becomes the lowest whole one, so the top row is 30 - page.
    EXPECT_EQ(view.GetTopIndex(), 30 - page);
    Press(VK_HOME);
    EXPECT_EQ(view.GetTopIndex(), 0);
    // From the top row, page down first goes to the last whole row of the same page, so nothing
    // scrolls.
    Press(VK_NEXT);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_FOCUSED), page - 1);
    EXPECT_EQ(view.GetTopIndex(), 0);

    const auto keys = HeardOf(LVN_KEYDOWN);
    // Three downs, shift, up, End, Home and page down make eight. Releasing a key adds none.
    ASSERT_EQ(keys.size(), 8u);  // the shift key is told too
    EXPECT_EQ(keys.front().key, VK_DOWN);
    EXPECT_EQ(keys.back().key, VK_NEXT);
}

TEST_F(ListViewTest, EnsureVisibleScrollsTheLeastAndAcceptsPartlyShownRows)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 40);
    auto& view = ListOf(list);
    const int page = view.GetCountPerPage();
    Rect client;
    GetClientRect(list, &client);
    const bool partRowShows = (client.Height() - view.GetRowHeight() * page) > 0;

    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 20, 0));
    // Row 20 comes in from below and becomes the last whole row. With a page of 10, the top row
    // would be 20 - 10 + 1 = 11.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 20 - page + 1);
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 5, 0));
    // Row 5 lies above the view, so it comes in as the top row.
    EXPECT_EQ(view.GetTopIndex(), 5);
    // The row just below the last whole one shows in part.
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 5 + page, 1));
    EXPECT_EQ(view.GetTopIndex(), partRowShows ? 5 : 6);
    // The last argument 0 demands a whole row, so the list ends with row 39 as the lowest one.
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 39, 0));
    EXPECT_EQ(view.GetTopIndex(), 40 - page);
    EXPECT_FALSE(SendMessage(list, LVM_ENSUREVISIBLE, 40, 0));

    Rect header;
    GetWindowRect(view.GetHeader(), &header);
    Rect row;
    view.GetItemRect(40 - page, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, header.Height());  // the top row starts under the header

    // The wheel moves three rows a notch; the scroll bar follows the top row.
    view.EnsureVisible(0, false);
    SetFocus(list);
    m_backend->MoveMouse(ScreenOf(list, {50, 80}));
    // A delta of -120 is one notch towards the user, which scrolls down.
    m_backend->Wheel(-120);
    Pump();
    EXPECT_EQ(view.GetTopIndex(), 3);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 3);
    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    // The scroll bar moves by a full page from row 3, whereas the page down key may move only the
    // focus.
    EXPECT_EQ(view.GetTopIndex(), 3 + page);
}

TEST_F(ListViewTest, RectanglesFollowColumnsImagesAndTheHorizontalScroll)
{
    // The list is 250 pixels wide and its columns take 360, so there is room to scroll sideways by
    // the 100 used below.
    HWND list = MakeList(LVS_REPORT, {10, 10, 260, 210});
    Fill(list, 5);
    auto& view = ListOf(list);
    auto images = ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
    auto rowHeight = ImageList::Create(1, 20, ILC_COLOR32, 1, 1);
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.get()));
    // The message returns the list set before it for that kind, and none was set.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(rowHeight.get())), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETIMAGELIST, LVSIL_STATE, 0), reinterpret_cast<LRESULT>(rowHeight.get()));
    EXPECT_EQ(view.GetRowHeight(), 20);  // the state list's images set the rows' height

    Rect header;
    GetWindowRect(view.GetHeader(), &header);
    const int top = header.Height();
    Rect rect;
    // The rectangle is input as well: left carries the LVIR_ code and, for LVM_GETSUBITEMRECT, top
    // carries the sub-item. Each successful call overwrites them, so they are set anew every time.
    rect.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    // Row 2 starts two rows of 20 pixels below the header, and the columns add up to 120 + 150 +
    // 90 = 360.
    EXPECT_EQ(rect, (Rect{0, top + 40, 360, top + 60}));
    rect.left = LVIR_ICON;
    SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, (Rect{5, top + 40, 21, top + 60}));  // after the 1-pixel state image
    rect.left = LVIR_LABEL;
    SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    // The label starts 2 pixels after the icon's right edge at 21 and ends with the first column
    // at 120.
    EXPECT_EQ(rect, (Rect{23, top + 40, 120, top + 60}));
    rect.top = 2;
    rect.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)));
    // Sub-item 2 starts at 120 + 150 = 270, and row 1 lies 20 pixels below the header.
    EXPECT_EQ(rect, (Rect{270, top + 20, 360, top + 40}));
    rect.top = 3;
    EXPECT_FALSE(SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)));

    // Scrolled right, the cells and the header move left together.
    EXPECT_TRUE(SendMessage(list, LVM_SCROLL, 100, 0));
    EXPECT_EQ(view.GetScrollX(), 100);
    rect.top = 2;
    rect.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    // The left edge goes from 270 to 270 - 100 = 170.
    EXPECT_EQ(rect.left, 170);
    Rect place;
    GetWindowRect(view.GetHeader(), &place);
    // Window rectangles are in screen coordinates, so the list's client origin is subtracted to
    // get the header's place inside the list.
    Point origin{0, 0};
    ClientToScreen(list, &origin);
    EXPECT_EQ(place.left - origin.x, -100);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 100);
}

}  // namespace

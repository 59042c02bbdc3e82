/*
 * Checks the header control at two levels: the geometry functions are called with plain widths and
 * points, and real header windows are driven through messages or simulated mouse input.
 * Stand-alone headers are children of the fixture's parent, so their notifications land in its
 * record; the drag and click tests use the header inside a report list, whose notifications end up
 * at that same parent. Input is only queued, so the queue must be pumped before widths or
 * notifications are read. The fixture's answer callback lets a test play a parent that refuses a
 * change.
 */
#include "ListFixture.h"

#include "platform/controls/listview/HeaderGeometry.h"

using namespace platform;
using listtest::ListFixture;

namespace {

TEST(HeaderGeometryTest, HitTestFindsDividersItemsAndTheOutside)
{
    // The right edges fall at 100, 150, 150, 150 and 230. Items 2 and 3 are closed and share the
    // edge of item 1, so a hit near 150 has to choose between three dividers.
    const std::vector<int> widths{100, 50, 0, 0, 80};
    const Size client{400, 24};
    struct Case {
        Point point;
        uint32_t flags;
        int item;
    };
    // Most cases sit close to a boundary. The bottom and right sides of the client are exclusive,
    // so y = 24 is already below and x = 400 already to the right. A point outside in both
    // directions carries both flags.
    const Case cases[] = {
        {{10, 5}, HHT_ONHEADER, 0},
        {{96, 5}, HHT_ONDIVIDER, 0},   // inside the grab distance left of the edge
        {{103, 5}, HHT_ONDIVIDER, 0},  // and right of it
        {{104, 5}, HHT_ONHEADER, 1},
        {{148, 5}, HHT_ONDIVIDER, 1},  // the visible item wins over the closed ones behind it
        {{151, 5}, HHT_ONDIVOPEN, 3},  // just right of it opens the last closed item
        {{229, 5}, HHT_ONDIVIDER, 4},
        {{300, 5}, HHT_NOWHERE, -1},
        {{-1, 5}, HHT_TOLEFT, -1},
        {{10, 24}, HHT_BELOW, -1},
        {{400, -3}, HHT_ABOVE | HHT_TORIGHT, -1},
    };
    for (const Case& c : cases) {
        const HeaderHit hit = HitTestHeader(widths, client, c.point);
        EXPECT_EQ(hit.flags, c.flags) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.item, c.item) << c.point.x << "," << c.point.y;
    }
    // Item 4 starts at the sum of the widths before it, 100 + 50 + 0 + 0 = 150, and ends at 150 +
    // 80 = 230. Index 5 is one past the last item and yields an empty rectangle.
    EXPECT_EQ(HeaderItemRect(widths, 24, 4), (Rect{150, 0, 230, 24}));
    EXPECT_TRUE(HeaderItemRect(widths, 24, 5).IsEmpty());
}

class HeaderTest : public ListFixture {
protected:
    HWND MakeHeader()
    {
        WindowCreate create;
        create.className = HeaderControl::kClassName;
        create.style = WS_CHILD | WS_VISIBLE | HDS_BUTTONS;
        create.rect = {0, 0, 300, 24};
        create.parent = m_parent;
        create.id = 77;
        HWND header = CreateWindowEx(create);
        m_made.push_back(header);
        return header;
    }

    // Returns the index the new item got, or -1 when it was refused. The lParam is ten times the
    // width, so 120 is read back as 1200.
    static int Insert(HWND header, int index, const char16_t* text, int width, int format = HDF_LEFT | HDF_STRING)
    {
        // HDITEM wants a writable buffer, so the constant text is copied. The copy only has to
        // live until SendMessage returns.
        std::u16string copy(text);
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        item.pszText = copy.data();
        item.cxy = width;
        item.fmt = format;
        item.lParam = width * 10;
        return static_cast<int>(
            SendMessage(header, HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    }
};

TEST_F(HeaderTest, ItemsRoundTripThroughTheMessages)
{
    HWND header = MakeHeader();
    EXPECT_EQ(Insert(header, 0, u"Length", 120), 0);
    // This pushes Length to index 1. With Size appended, the order is ID (80), Length (120), Size
    // (60), and the later indices and positions rest on it.
    EXPECT_EQ(Insert(header, 0, u"ID", 80), 0);               // before the first
    EXPECT_EQ(Insert(header, 9, u"Size", 60, HDF_RIGHT), 2);  // beyond the end: appended
    EXPECT_EQ(Insert(header, -1, u"Bad", 60), -1);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);

    char16_t buffer[4] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
    item.pszText = buffer;
    // The room includes the terminator, so 4 leaves space for three letters.
    item.cchTextMax = 4;
    ASSERT_TRUE(SendMessage(header, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(buffer), u"Len");  // cut to the room given, terminated
    EXPECT_EQ(item.cxy, 120);
    EXPECT_EQ(item.fmt, HDF_LEFT | HDF_STRING);
    EXPECT_EQ(item.lParam, 1200);

    item.mask = HDI_FORMAT;
    item.fmt = HDF_RIGHT | HDF_OWNERDRAW;
    ASSERT_TRUE(SendMessage(header, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    item.mask = HDI_FORMAT | HDI_WIDTH;
    SendMessage(header, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.fmt, HDF_RIGHT | HDF_OWNERDRAW);
    EXPECT_EQ(item.cxy, 120);  // untouched by a mask without it
    // The single HDM_SETITEM accounts for this pair; the inserts and reads add none.
    EXPECT_EQ(HeardOf(HDN_ITEMCHANGING).size(), 1u);
    EXPECT_EQ(HeardOf(HDN_ITEMCHANGED).size(), 1u);

    // Size starts at 80 + 120 = 200 and is 60 wide, so it ends at 260. The hit at x = 210 is well
    // clear of the divider at 200.
    Rect rect;
    ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect, (Rect{200, 0, 260, 24}));
    HDHITTESTINFO hit;
    hit.pt = {210, 5};
    EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(hit.flags, static_cast<uint32_t>(HHT_ONHEADER));

    // With ID gone, Length moves to index 0 and two items remain, so index 2 no longer names one.
    EXPECT_TRUE(SendMessage(header, HDM_DELETEITEM, 0, 0));
    EXPECT_FALSE(SendMessage(header, HDM_DELETEITEM, 5, 0));
    EXPECT_EQ(Control::Get<HeaderControl>(header)->GetItemText(0), u"Length");
    EXPECT_FALSE(SendMessage(header, HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&item)));
}

TEST_F(HeaderTest, AParentRefusingAChangeKeepsTheItem)
{
    HWND header = MakeHeader();
    Insert(header, 0, u"ID", 80);
    // The answer 1 to HDN_ITEMCHANGING is a veto. The callback returns true for that code alone,
    // as the fixture keeps the result only then and otherwise replaces it with the default one.
    m_answer = [](NMHDR* head, LRESULT* result) {
        *result = head->code == HDN_ITEMCHANGING ? 1 : 0;
        return head->code == HDN_ITEMCHANGING;
    };
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = 10;
    EXPECT_FALSE(SendMessage(header, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Control::Get<HeaderControl>(header)->GetItemWidth(0), 80);
    EXPECT_TRUE(HeardOf(HDN_ITEMCHANGED).empty());
}

TEST_F(HeaderTest, LayoutPlacesTheHeaderOnTopAndMovesTheRectangleBelowIt)
{
    HWND header = MakeHeader();
    // A left edge of -30 is what a list scrolled 30 pixels to the right would pass. The header
    // takes over that x and spans 400 - (-30) = 430 pixels.
    Rect area{-30, 0, 400, 200};
    WINDOWPOS place;
    HDLAYOUT layout{&area, &place};
    ASSERT_TRUE(SendMessage(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    const int height = Control::Get<HeaderControl>(header)->PreferredHeight();
    EXPECT_GT(height, 12);
    EXPECT_EQ(place.hwnd, header);
    EXPECT_EQ(place.x, -30);
    EXPECT_EQ(place.y, 0);
    EXPECT_EQ(place.cx, 430);
    EXPECT_EQ(place.cy, height);
    EXPECT_EQ(area.top, height);
    EXPECT_FALSE(SendMessage(header, HDM_LAYOUT, 0, 0));
}

// Dragging a divider in a list's header: the drag's notifications reach the list's parent, the
// width follows the mouse, and the list lays its cells out by the new width.
TEST_F(HeaderTest, DraggingADividerResizesTheColumnAndTellsEveryStep)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 3);
    HWND header = ListOf(list).GetHeader();
    ASSERT_EQ(GetDlgCtrlID(header), 0);
    // Filling the list has already sent notifications. Without this the full sequence compared
    // below would not match.
    m_heard.clear();

    // The grab is one pixel off the divider at 120, and that offset is kept during the drag: the
    // mouse at 151 gives a width of 150, and at 171 a width of 170.
    m_backend->MoveMouse(ScreenOf(header, {121, 5}));  // one pixel right of the first divider
    m_backend->MouseButton(VK_LBUTTON, true);
    m_backend->MoveMouse(ScreenOf(header, {151, 5}));
    m_backend->MoveMouse(ScreenOf(header, {171, 5}));
    m_backend->MouseButton(VK_LBUTTON, false);
    Pump();

    EXPECT_EQ(ListOf(list).GetColumnWidth(0), 170);
    Rect cell;
    ASSERT_TRUE(ListOf(list).GetSubItemRect(0, 1, LVIR_BOUNDS, &cell));
    EXPECT_EQ(cell.left, 170);
    std::vector<int> codes;
    for (const auto& heard : m_heard)
        codes.push_back(heard.code);
    // Each of the two moves gives a track, a changing and a changed notification, framed by one
    // begin and one end: 1 + 2 * 3 + 1 = 8 codes.
    const std::vector<int> expected{HDN_BEGINTRACK, HDN_TRACK,        HDN_ITEMCHANGING, HDN_ITEMCHANGED,
                                    HDN_TRACK,      HDN_ITEMCHANGING, HDN_ITEMCHANGED,  HDN_ENDTRACK};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(HeardOf(HDN_BEGINTRACK)[0].width, 120);
    EXPECT_EQ(HeardOf(HDN_TRACK)[0].width, 150);
    EXPECT_EQ(HeardOf(HDN_ENDTRACK)[0].width, 170);
    EXPECT_EQ(HeardOf(HDN_ENDTRACK)[0].from, header);
    // The button goes up at 171 with the divider at 170, so the sizing cursor is still the last
    // one set. The empty case is tested first because back() needs an element.
    EXPECT_EQ(m_backend->CursorChanges().empty() ? 0 : m_backend->CursorChanges().back(), IDC_SIZEWE);
}

TEST_F(HeaderTest, AParentRefusingTheDragKeepsTheWidth)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 1);
    HWND header = ListOf(list).GetHeader();
    m_answer = [](NMHDR* head, LRESULT* result) {
        *result = 1;
        return head->code == HDN_BEGINTRACK;
    };
    // One pixel left of the divider at 120 still grabs it. An accepted drag to 60 would have left
    // a width of 61.
    m_backend->MoveMouse(ScreenOf(header, {119, 5}));
    m_backend->MouseButton(VK_LBUTTON, true);
    m_backend->MoveMouse(ScreenOf(header, {60, 5}));
    m_backend->MouseButton(VK_LBUTTON, false);
    Pump();
    EXPECT_EQ(ListOf(list).GetColumnWidth(0), 120);
    EXPECT_TRUE(HeardOf(HDN_TRACK).empty());
    EXPECT_TRUE(HeardOf(HDN_ENDTRACK).empty());
}

TEST_F(HeaderTest, ClickingAnItemIsAColumnClickAndADividerDoubleClickFitsTheColumn)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 3);
    ListOf(list).SetItemText(1, 1, u"a much longer start text than the column holds");
    HWND header = ListOf(list).GetHeader();
    // The second column spans 120 to 270, so x = 200 is far from both of its dividers.
    Click(header, {200, 5});
    ASSERT_EQ(HeardOf(HDN_ITEMCLICK).size(), 1u);
    ASSERT_EQ(HeardOf(LVN_COLUMNCLICK).size(), 1u);
    EXPECT_EQ(HeardOf(LVN_COLUMNCLICK)[0].item, -1);
    EXPECT_EQ(HeardOf(LVN_COLUMNCLICK)[0].subItem, 1);

    // The right divider of the second column lies at 120 + 150 = 270.
    m_backend->DoubleClick(ScreenOf(header, {270, 5}), VK_LBUTTON);
    Pump();
    ASSERT_EQ(HeardOf(HDN_DIVIDERDBLCLICK).size(), 1u);
    // The expected width is measured in the list's own font, with the padding added on both sides,
    // so it does not depend on a particular font.
    DeviceContext measure;
    measure.SelectFont(ListOf(list).GetFont());
    const int text = measure.GetTextExtent(u"a much longer start text than the column holds").cx;
    EXPECT_EQ(ListOf(list).GetColumnWidth(1), text + 2 * kListTextPadding);
}

TEST_F(HeaderTest, TheNoSortHeaderStyleMakesItemsUnclickable)
{
    HWND list = MakeList(LVS_REPORT | LVS_NOSORTHEADER);
    Fill(list, 1);
    // x = 30 is inside the first column, which spans 0 to 120, and away from its divider.
    Click(ListOf(list).GetHeader(), {30, 5});
    EXPECT_TRUE(HeardOf(LVN_COLUMNCLICK).empty());
}

}  // namespace

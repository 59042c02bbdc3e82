/*
 * Checks the list box from its item store up to the finished control. The store's sorting and
 * searching are tried without a window; after that a list is filled by messages and operated by
 * message, mouse, keyboard, scroll bar and wheel. Selection, scroll position and the notifications
 * logged for the parent are compared after the steps. The tests separate changes made by the
 * program, which notify nothing, from changes made by the user.
 */
#include "EditFixtures.h"

#include "platform/controls/ListBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"

using namespace platform;

namespace {

// A second list in a notification or selection test uses the next id, so that its notifications
// can be looked up separately.
constexpr int kListId = 50;

class ListBoxTest : public edittest::ControlWindowTest {
protected:
    HWND MakeList(uint32_t style, Rect rect = {10, 10, 170, 120})
    {
        return MakeControl(u"ListBox", style | WS_BORDER, rect, kListId);
    }
    // Returns the row where the text landed, which in a sorted list need not be the last one.
    static LRESULT Add(HWND list, const char16_t* text)
    {
        return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    static std::u16string TextOf(HWND list, int index)
    {
        // The length is asked for first, both to size the buffer and to detect a bad index, which
        // answers with a negative number. The buffer has one character more for the ending zero,
        // and that is cut off again at the end.
        const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0)
            return u"<error>";
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }
    Point RowCentre(HWND list, int index)
    {
        Rect rect;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        // In the middle of the row's height but only 20 pixels from its left edge. The row's
        // rectangle follows scrolling, so the row has to be in view before the point is clicked.
        return {rect.left + 20, (rect.top + rect.bottom) / 2};
    }
};

TEST(ListItems, SortedAddingFindingAndInserting)
{
    ListItems items;
    for (const char16_t* text : {u"delta", u"Alpha", u"charlie", u"alpha", u"Bravo"})
        items.Add(text, true);
    std::vector<std::u16string> order;
    for (int i = 0; i < items.Count(); ++i)
        order.push_back(items.At(i).text);
    // Sorting ignores case, and equal texts stay in the order they were added: "Alpha" came before
    // "alpha".
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Alpha", u"alpha", u"Bravo", u"charlie", u"delta"}));
    // The search begins after the given index, so -1 starts at the top and 0 skips "Alpha" and
    // finds "alpha" at 1.
    EXPECT_EQ(items.FindPrefix(-1, u"AL"), 0);
    EXPECT_EQ(items.FindPrefix(0, u"al"), 1);
    EXPECT_EQ(items.FindPrefix(1, u"al"), 0) << "the search wraps around";
    EXPECT_EQ(items.FindPrefix(-1, u"x"), ListItems::kNone);
    EXPECT_EQ(items.FindExact(-1, u"CHARLIE"), 3);
    EXPECT_EQ(items.FindExact(-1, u"charl"), ListItems::kNone);
    EXPECT_EQ(items.Insert(9, u"far"), ListItems::kNone);
    // -1 appends without sorting: "aardvark" goes to 5, the end, although it would sort first. An
    // index beyond the end, such as 9 with five items, is refused.
    EXPECT_EQ(items.Insert(-1, u"aardvark"), 5);
}

TEST_F(ListBoxTest, MessagesRoundTripWithTheSystemsNumbers)
{
    HWND list = MakeList(LBS_SORT | LBS_NOTIFY);
    EXPECT_EQ(SendMessage(list, 0x180 /* LB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(u"pear")), 0);
    // "apple" sorts before "pear" and takes row 0; "zucchini" then goes to row 2.
    EXPECT_EQ(Add(list, u"apple"), 0);
    EXPECT_EQ(Add(list, u"zucchini"), 2);
    // Inserting at a given row bypasses LBS_SORT. The list is now apple, unsorted, pear, zucchini,
    // and the rows expected below follow from that.
    EXPECT_EQ(SendMessage(list, 0x181 /* LB_INSERTSTRING */, 1, reinterpret_cast<LPARAM>(u"unsorted")), 1);
    EXPECT_EQ(SendMessage(list, 0x18B /* LB_GETCOUNT */, 0, 0), 4);
    EXPECT_EQ(TextOf(list, 1), u"unsorted");
    EXPECT_EQ(TextOf(list, 9), u"<error>");
    EXPECT_EQ(SendMessage(list, 0x18F /* LB_FINDSTRING */, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"PE")),
              2);
    EXPECT_EQ(SendMessage(list, 0x1A2 /* LB_FINDSTRINGEXACT */, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(u"Zucchini")),
              3);
    EXPECT_EQ(SendMessage(list, 0x19A /* LB_SETITEMDATA */, 2, 77), 0);
    EXPECT_EQ(SendMessage(list, 0x199 /* LB_GETITEMDATA */, 2, 0), 77);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 7, 0), LB_ERR);

    EXPECT_EQ(SendMessage(list, 0x188 /* LB_GETCURSEL */, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, 0x186 /* LB_SETCURSEL */, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_GT(SendMessage(list, 0x187 /* LB_GETSEL */, 2, 0), 0);
    // A bad index gives an error. The user's view of one-selection lists also differs here: the
    // count and LB_SETSEL belong to lists with several selections.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, 0x190 /* LB_GETSELCOUNT */, 0, 0), LB_ERR) << "one-selection lists have no count";
    EXPECT_EQ(SendMessage(list, 0x185 /* LB_SETSEL */, 1, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, 0x18C /* LB_SELECTSTRING */, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ap")),
              0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    // Deleting returns how many items remain, 3 of 4. The deleted row was the selected one, so the
    // selection ends instead of passing to the next item.
    EXPECT_EQ(SendMessage(list, 0x182 /* LB_DELETESTRING */, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected item went away";
    SendMessage(list, 0x184 /* LB_RESETCONTENT */, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Notifications(kListId).empty()) << "the program's changes notify nothing";
}

TEST_F(ListBoxTest, TheUsersSelectionNotifiesWhenAskedTo)
{
    HWND list = MakeList(LBS_NOTIFY);
    for (const char16_t* text : {u"one", u"two", u"three"})
        Add(list, text);
    ClickAt(list, RowCentre(list, 1));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // A click on the row already selected must not send another LBN_SELCHANGE. The same holds for
    // the second Down, pressed on the last row.
    ClickAt(list, RowCentre(list, 1));
    Press(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    Press(VK_DOWN);
    // A typed letter selects the next item beginning with it, here "one" at row 0.
    Type(u"o");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    m_backend->DoubleClick(ToScreen(list, RowCentre(list, 0)), VK_LBUTTON);
    Pump();
    // The three selection changes come from the first click, the first Down and the typed "o". The
    // double click lands on the selected row, so it adds only LBN_DBLCLK.
    EXPECT_EQ(Notifications(kListId),
              (std::vector<unsigned>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));

    HWND quiet = MakeControl(u"ListBox", WS_BORDER, {200, 10, 300, 100}, kListId + 1);
    Add(quiet, u"a");
    Add(quiet, u"b");
    ClickAt(quiet, RowCentre(quiet, 1));
    EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
    // Without LBS_NOTIFY the selection still changes but is not announced; the focus notification
    // is sent all the same.
    EXPECT_EQ(Notifications(kListId + 1), (std::vector<unsigned>{LBN_SETFOCUS}));
}

TEST_F(ListBoxTest, SeveralSelections)
{
    HWND multiple = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY);
    for (const char16_t* text : {u"a", u"b", u"c", u"d"})
        Add(multiple, text);
    ClickAt(multiple, RowCentre(multiple, 0));
    ClickAt(multiple, RowCentre(multiple, 2));
    // A plain click toggles its row in this style, so the second click on row 0 takes it out again
    // and only row 2 is left.
    ClickAt(multiple, RowCentre(multiple, 0));
    int selected[4] = {};
    ASSERT_EQ(SendMessage(multiple, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 1);
    EXPECT_EQ(selected[0], 2);
    // Down moves the caret without selecting; Space then toggles the caret's row, which raises the
    // count from 1 to 2.
    Press(VK_DOWN);
    Press(VK_SPACE);
    EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 2);
    // Index -1 applies the change to the whole list, so the four items are selected.
    EXPECT_EQ(SendMessage(multiple, LB_SETSEL, 1, -1), 0);
    EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 4);

    HWND extended = MakeControl(u"ListBox", LBS_EXTENDEDSEL | WS_BORDER, {200, 10, 300, 150}, kListId + 1);
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
        Add(extended, text);
    ClickAt(extended, RowCentre(extended, 1));
    m_backend->Key(VK_SHIFT, true);
    // Shift extends from the row clicked before, giving 1 to 3. The Ctrl click below takes out row
    // 2 alone and leaves 1 and 3.
    ClickAt(extended, RowCentre(extended, 3));
    m_backend->Key(VK_SHIFT, false);
    m_backend->Key(VK_CONTROL, true);
    ClickAt(extended, RowCentre(extended, 2));
    m_backend->Key(VK_CONTROL, false);
    Pump();
    int range[5] = {};
    ASSERT_EQ(SendMessage(extended, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(range)), 2);
    EXPECT_EQ(range[0], 1);
    EXPECT_EQ(range[1], 3);
}

TEST_F(ListBoxTest, ScrollingFollowsTheCaretTheBarAndTheWheel)
{
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL);
    for (int i = 0; i < 30; ++i) {
        // Makes a different text for each row, from "Item A0" for 0 to "Item D2" for 29; the digit
        // keeps row 26 apart from row 0, which has the same letter.
        const std::u16string text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                    std::u16string(1, static_cast<char16_t>(u'0' + i / 10));
        Add(list, text.c_str());
    }
    // The number of rows in view depends on the font, so the expected positions are worked out
    // from it. With 8 rows, for example, End puts row 22 at the top.
    const int rows = Control::Get<ListBox>(list)->VisibleRows();
    ASSERT_GT(rows, 2);
    SetFocus(list);
    Press(VK_END);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 29);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 30 - rows);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 30 - rows);

    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    // A page moves one row less than is visible, so the last row of the old page stays in view as
    // the first of the new one.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), rows - 1);
    // The thumb's position travels in the high word of wParam, beside the scroll code in the low
    // word.
    SendMessage(list, WM_VSCROLL, MakeCommandWParam(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7);
    // The pointer is put over the list first so that the wheel turn goes to it. One notch of -120
    // scrolls three rows down, from 7 to 10.
    m_backend->MoveMouse(ToScreen(list, {10, 10}));
    m_backend->Wheel(-120);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 10);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 10);
    const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // One pixel into the second visible row, and row 10 is at the top, so the answer is 11.
    EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MakeLParam(10, height + 1)), 11);
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 99, 0), LB_ERR);
    // Row 29 exists, so the message succeeds, but the top row stops at 30 - rows.
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 29, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 30 - rows) << "the last page stays full";
}

TEST_F(ListBoxTest, PictureOfAListWithASelectedRow)
{
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL, {10, 10, 190, 130});
    for (const char16_t* text : {u"Drive Recorder", u"Time zone", u"Map options", u"Auto play", u"Language",
                                 u"Acceleration graph", u"Show lock points", u"Progress"})
        Add(list, text);
    // Only the first list has the focus, so the picture shows the selected row both with and
    // without it.
    SetFocus(list);
    SendMessage(list, LB_SETCURSEL, 2, 0);
    HWND unfocused = MakeList(0, {200, 10, 380, 90});
    for (const char16_t* text : {u"NTSC", u"PAL"})
        Add(unfocused, text);
    SendMessage(unfocused, LB_SETCURSEL, 1, 0);
    SavePng(m_parent, "listbox.png");
}

}  // namespace

/*
 * Checks combo boxes from the inside out: first the arithmetic that places the dropped list, then
 * items and selection through messages and direct calls, then mouse and keyboard use. The list is
 * a window of its own, so the tests compare its highlight with the selection of the combo. Changes
 * made by the program must stay silent, while user actions must notify the parent in a fixed
 * order. The recorded notifications add up through a test unless the log is cleared, so an
 * expected sequence covers everything since then.
 */
#include "EditFixtures.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/ComboBoxGeometry.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"

#include <functional>

using namespace platform;

namespace {

constexpr int kComboId = 60;

class ComboBoxTest : public edittest::ControlWindowTest {
protected:
    // The five texts are added in sorted order, so E to K have the indices 0 to 4 with or without
    // CBS_SORT.
    HWND MakeCombo(uint32_t style, Rect rect = {20, 20, 200, 160}, int id = kComboId)
    {
        HWND combo = MakeControl(u"ComboBox", style, rect, id);
        for (const char16_t* text : {u"E:\\", u"F:\\", u"G:\\", u"H:\\", u"K:\\"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        return combo;
    }
    // Reaches the control object behind the handle, for calls and questions that do not go through
    // messages.
    ComboBox* Of(HWND combo) { return Control::Get<ComboBox>(combo); }
    HWND List(HWND combo) { return Of(combo)->ListWindow(); }
    // The point is in client coordinates of the combo. It falls on the text field of an editable
    // combo and on the plain face of a drop-down list.
    Point FaceCentre(HWND combo)
    {
        Rect client;
        GetClientRect(combo, &client);
        return {client.right / 2, client.bottom / 2};
    }
    // The point is in client coordinates of the list, not of the combo, so it goes with the list's
    // handle when clicking or converting to the screen.
    Point RowCentre(HWND combo, int index)
    {
        Rect row;
        SendMessage(List(combo), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
        return {row.left + 10, (row.top + row.bottom) / 2};
    }
};

// The list goes below the combo if it fits, otherwise above. If it fits on neither side it takes
// the roomier one and loses whole rows, and it is shifted sideways to stay on the screen.
TEST(ComboBoxGeometry, TheDroppedListGoesWhereItFits)
{
    const Size screen{800, 600};
    struct Case {
        const char* name;
        Rect combo;
        int width, height;
        Rect expected;
    };
    // For the cut below, 600 - 223 leaves 377 pixels, enough for 20 rows of 18 plus 2. For the cut
    // above, 400 pixels are free against 177 below, so 22 rows fit. In the last case the right
    // edge would be 850, so the list moves left by 50.
    const Case cases[] = {
        {"below", {100, 100, 250, 123}, 150, 92, {100, 123, 250, 215}},
        {"above near the bottom", {100, 550, 250, 573}, 150, 92, {100, 458, 250, 550}},
        {"cut to whole rows below", {100, 200, 250, 223}, 150, 602, {100, 223, 250, 223 + 18 * 20 + 2}},
        {"cut to whole rows above", {100, 400, 250, 423}, 150, 602, {100, 400 - (18 * 22 + 2), 250, 400}},
        {"kept on the screen", {700, 100, 850, 123}, 150, 92, {650, 123, 800, 215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 18 is the row height and 2 the extra height around the rows. The usual 92 is five rows
        // and that extra.
        EXPECT_EQ(PlaceDropDown(c.combo, c.width, c.height, 18, 2, screen), c.expected);
    }
}

// The messages are written as numbers so that the test also ties each constant to the value
// callers may use directly.
TEST_F(ComboBoxTest, MessagesRoundTripWithoutNotifying)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(combo, 0x143 /* CB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(u"A:\\")), 0);
    EXPECT_EQ(SendMessage(combo, 0x146 /* CB_GETCOUNT */, 0, 0), 6);
    EXPECT_EQ(SendMessage(combo, 0x147 /* CB_GETCURSEL */, 0, 0), CB_ERR);
    // The sorted list is now A, E, F, G, H, K, so index 2 is F and index 3 is G.
    EXPECT_EQ(SendMessage(combo, 0x14E /* CB_SETCURSEL */, 2, 0), 2);
    EXPECT_EQ(GetWindowText(combo), u"F:\\");
    EXPECT_EQ(SendMessage(combo, 0x149 /* CB_GETLBTEXTLEN */, 3, 0), 3);
    char16_t buffer[8] = {};
    // The answer is the length without the terminator, though the buffer must have room for it.
    EXPECT_EQ(SendMessage(combo, 0x148 /* CB_GETLBTEXT */, 3, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"G:\\");
    // Inserting at an index ignores the sort style, giving Z, A, E, F, G, H, K. The selected F
    // moves from 2 to 3.
    EXPECT_EQ(SendMessage(combo, 0x14A /* CB_INSERTSTRING */, 0, reinterpret_cast<LPARAM>(u"Z:\\")), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3) << "the selection follows its item";
    // A start of -1 searches from the first item. A prefix is enough here and case does not
    // matter, but the exact search below needs the whole text.
    EXPECT_EQ(SendMessage(combo, 0x14C /* CB_FINDSTRING */, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"h")),
              5);
    EXPECT_EQ(
        SendMessage(combo, 0x158 /* CB_FINDSTRINGEXACT */, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"h:")),
        CB_ERR);
    EXPECT_EQ(SendMessage(combo, 0x151 /* CB_SETITEMDATA */, 5, 1234), 0);
    EXPECT_EQ(SendMessage(combo, 0x150 /* CB_GETITEMDATA */, 5, 0), 1234);
    EXPECT_EQ(SendMessage(combo, 0x14D /* CB_SELECTSTRING */, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"K")),
              6);
    EXPECT_EQ(GetWindowText(combo), u"K:\\");
    // Deleting answers how many items remain, here 6 of 7. The deleted item was the selected one,
    // so the selection and the shown text go with it.
    EXPECT_EQ(SendMessage(combo, 0x144 /* CB_DELETESTRING */, 6, 0), 6);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetWindowText(combo), u"");
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 40, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, 0x157 /* CB_GETDROPPEDSTATE */, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo, 0x142 /* CB_SETEDITSEL */, 0, 0), CB_ERR) << "a drop-down list has no field";
    SendMessage(combo, 0x14B /* CB_RESETCONTENT */, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    // None of the changes above came from the user, so the parent must have heard nothing.
    EXPECT_TRUE(Notifications(kComboId).empty());

    // The window is the face; the template's taller height was for the list.
    Rect face;
    GetWindowRect(combo, &face);
    // The rectangle asked for was 140 pixels high, yet the window keeps only the height of the
    // face.
    EXPECT_LT(face.Height(), 40);
    // Index -1 asks for the height of the face instead of a row.
    EXPECT_EQ(SendMessage(combo, 0x154 /* CB_GETITEMHEIGHT */, static_cast<WPARAM>(-1), 0), face.Height() - 2);
}

TEST_F(ComboBoxTest, TheSelectionStaysOnItsItemWhileItemsComeAndGo)
{
    const std::u16string selected = u"G:\\";  // item 2 of E F G H K
    const struct {
        const char* name;
        uint32_t sort;
        std::function<int(ComboBox&)> change;
        int answer;
        int selection;
        std::u16string shown;
    } cases[] = {
        {"added at the end", 0, [](ComboBox& c) { return c.AddString(u"A:\\"); }, 5, 2, selected},
        {"added sorted before it", CBS_SORT, [](ComboBox& c) { return c.AddString(u"A:\\"); }, 0, 3, selected},
        {"inserted before it", 0, [](ComboBox& c) { return c.InsertString(1, u"Z:\\"); }, 1, 3, selected},
        {"inserted in its place", 0, [](ComboBox& c) { return c.InsertString(2, u"Z:\\"); }, 2, 3, selected},
        {"inserted at the end", 0, [](ComboBox& c) { return c.InsertString(-1, u"Z:\\"); }, 5, 2, selected},
        {"inserted past the end", 0, [](ComboBox& c) { return c.InsertString(9, u"Z:\\"); }, CB_ERR, 2, selected},
        {"deleted before it", 0, [](ComboBox& c) { return c.DeleteString(0); }, 4, 1, selected},
        {"deleted after it", 0, [](ComboBox& c) { return c.DeleteString(4); }, 4, 2, selected},
        {"itself deleted", 0, [](ComboBox& c) { return c.DeleteString(2); }, 4, -1, u""},
        {"a bad index deleted", 0, [](ComboBox& c) { return c.DeleteString(5); }, CB_ERR, 2, selected},
        {"all removed", 0,
         [](ComboBox& c) {
             c.ResetContent();
             // Resetting is judged by the count left behind, which stands in for the answer of the
             // call.
             return c.Count();
         },
         0, -1, u""},
        {"found whole, ignoring case, wrapping", 0, [](ComboBox& c) { return c.FindStringExact(2, u"e:\\"); }, 0, 2,
         selected},
        {"a prefix is not found whole", 0, [](ComboBox& c) { return c.FindStringExact(-1, u"h:"); }, CB_ERR, 2,
         selected},
        {"another selected by its prefix", 0, [](ComboBox& c) { return c.SelectString(-1, u"h"); }, 3, 3, u"H:\\"},
        {"an unknown prefix", 0, [](ComboBox& c) { return c.SelectString(-1, u"q"); }, CB_ERR, 2, selected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new combo, because the changes would otherwise carry over and shift the
        // indices of the next one.
        HWND combo = MakeCombo(CBS_DROPDOWNLIST | c.sort);
        ComboBox* box = Of(combo);
        ASSERT_EQ(box->SetCurSel(2), 2);
        EXPECT_EQ(c.change(*box), c.answer);
        EXPECT_EQ(box->CurSel(), c.selection);
        EXPECT_EQ(GetWindowText(combo), c.shown);
        // With no selection the index is -1, and ItemText must answer an empty text for it rather
        // than read outside the items.
        EXPECT_EQ(box->ItemText(box->CurSel()), c.shown) << "the selection is the item shown";
        DestroyWindow(combo);
    }
    EXPECT_TRUE(Notifications(kComboId).empty());
}

TEST_F(ComboBoxTest, AClickOpensTheListUnderTheFaceAndAClickOnAnItemTakesIt)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    ClickAt(combo, FaceCentre(combo));
    ASSERT_TRUE(Of(combo)->Dropped());
    EXPECT_EQ(GetFocus(), combo);
    HWND list = List(combo);
    EXPECT_TRUE(IsWindowVisible(list));
    // With the capture on the list, clicks elsewhere also reach it, which lets it close. The focus
    // stays on the combo, so the keys go there.
    EXPECT_EQ(GetCapture(), list);
    EXPECT_EQ(GetClassName(list), u"ComboLBox");
    EXPECT_EQ(GetWindowLongPtr(list, GWL_STYLE) & (WS_POPUP | WS_BORDER), static_cast<intptr_t>(WS_POPUP | WS_BORDER));
    // The popup must not activate when shown or clicked, or the window that owns the combo would
    // lose its active state.
    EXPECT_TRUE(GetWindowLongPtr(list, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    Rect face, dropped;
    GetWindowRect(combo, &face);
    GetWindowRect(list, &dropped);
    EXPECT_EQ(dropped.top, face.bottom);
    EXPECT_EQ(dropped.left, face.left);
    EXPECT_EQ(dropped.Width(), face.Width());
    Rect reported;
    // The reported rectangle is in screen coordinates, so it can be compared directly with the
    // list's window.
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reported));
    EXPECT_EQ(reported, dropped);

    // Hot tracking moves the highlight, not the selection.
    m_backend->MoveMouse(ToScreen(list, RowCentre(combo, 3)));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);

    // The highlight is on row 3 but the click is on row 2, and the clicked row wins.
    ClickAt(list, RowCentre(combo, 2));
    EXPECT_FALSE(Of(combo)->Dropped());
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetWindowText(combo), u"G:\\");
    // The list is closed before the change of selection is announced, so a parent handling
    // CBN_SELCHANGE finds it already shut.
    EXPECT_EQ(Notifications(kComboId),
              (std::vector<unsigned>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, AClickOutsideOrEscapeCancels)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    ClickAt(combo, FaceCentre(combo));
    // Moves the highlight to row 4 first, so that cancelling has something to undo.
    m_backend->MoveMouse(ToScreen(List(combo), RowCentre(combo, 4)));
    Pump();
    ClickAt(m_parent, {400, 250});
    EXPECT_FALSE(Of(combo)->Dropped());
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(List(combo), LB_GETCURSEL, 0, 0), 1) << "the highlight goes back to the selection";

    ClickAt(combo, FaceCentre(combo));
    ASSERT_TRUE(Of(combo)->Dropped());
    // The highlight is moved again before Escape, to show that the key drops it and keeps item 1.
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Of(combo)->Dropped());
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);

    ClickAt(combo, FaceCentre(combo));
    ClickAt(combo, FaceCentre(combo));
    EXPECT_FALSE(Of(combo)->Dropped()) << "a second click on the face closes the list";
    // The three ways of cancelling give the same three codes each and no CBN_SELCHANGE. The focus
    // is reported once because the combo keeps it throughout.
    EXPECT_EQ(Notifications(kComboId),
              (std::vector<unsigned>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN,
                                     CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionClosedAndMoveTheHighlightOpen)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    // With nothing selected, Down takes item 0. The next Down goes to 1, Up returns to 0, and
    // typing h jumps to 3, which makes the four selection changes expected below.
    Press(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    Press(VK_DOWN);
    EXPECT_EQ(GetWindowText(combo), u"F:\\");
    Press(VK_UP);
    Type(u"h");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Notifications(kComboId),
              (std::vector<unsigned>{CBN_SETFOCUS, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    // Forgets the changes made while closed, so the next sequence starts with the opening of the
    // list.
    m_log->Clear();

    Press(VK_F4);
    ASSERT_TRUE(Of(combo)->Dropped());
    // While open, the combo asks for all keys. Otherwise a dialog would take Return and Escape for
    // its own buttons before the list could use them.
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, static_cast<LRESULT>(DLGC_WANTALLKEYS));
    Press(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3) << "open, the keys move only the highlight";
    Press(VK_RETURN);
    EXPECT_FALSE(Of(combo)->Dropped());
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
    Chord(VK_MENU, VK_DOWN);
    EXPECT_TRUE(Of(combo)->Dropped());
    Press(VK_HOME);
    // F4 on an open list accepts the highlight, unlike Escape, so the item reached with Home
    // becomes the selection.
    Press(VK_F4);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Notifications(kComboId), (std::vector<unsigned>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE,
                                                              CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    SetFocus(m_parent);
    EXPECT_EQ(Notifications(kComboId).back(), static_cast<unsigned>(CBN_KILLFOCUS));
}

TEST_F(ComboBoxTest, NearTheScreensBottomTheListOpensAbove)
{
    // Moves the parent down so that there is too little room under the combo and the list has to
    // open upwards.
    MoveWindow(m_parent, 100, 500, 420, 100, true);
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {20, 40, 200, 200});
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    ASSERT_TRUE(Of(combo)->Dropped());
    Rect face, dropped;
    GetWindowRect(combo, &face);
    GetWindowRect(List(combo), &dropped);
    EXPECT_EQ(dropped.bottom, face.top);
    // Five rows and a border are taller than five rows alone, so this shows that no row was cut
    // off.
    EXPECT_GT(dropped.Height(), 5 * Control::Get<ListBox>(List(combo))->ItemHeight());
    SendMessage(combo, CB_SHOWDROPDOWN, 0, 0);
    EXPECT_FALSE(IsWindowVisible(List(combo)));
}

TEST_F(ComboBoxTest, ADropDownComboEditsItsTextInAFieldOfItsOwn)
{
    // This style puts an edit control inside the combo, found by its fixed child id. It takes the
    // focus in place of the combo.
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = GetDlgItem(combo, kComboEditId);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetClassName(edit), u"Edit");
    ClickAt(combo, FaceCentre(combo));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_FALSE(Of(combo)->Dropped()) << "a click on the field edits, only the button opens";
    Type(u"X:");
    EXPECT_EQ(GetWindowText(combo), u"X:");
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(GetWindowText(edit), u"F:\\");
    // The values start at 9, which is neither expected answer, so a call that fills in nothing is
    // noticed. Selecting an item also selects its whole text, 0 to 3.
    uint32_t start = 9, end = 9;
    SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    Press(VK_DOWN);
    EXPECT_EQ(GetWindowText(combo), u"G:\\");
    // The two typed characters each give an update and a change. Setting the selection by message
    // adds nothing, and the Down key adds only CBN_SELCHANGE although the field's text changes
    // too.
    EXPECT_EQ(Notifications(kComboId), (std::vector<unsigned>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE,
                                                              CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE}));
    SendMessage(combo, CB_LIMITTEXT, 2, 0);
    SendMessage(combo, CB_SETEDITSEL, 0, MakeLParam(0, -1));
    Type(u"abc");
    EXPECT_EQ(GetWindowText(combo), u"ab");
}

TEST_F(ComboBoxTest, PicturesClosedAndOpen)
{
    // The ids differ from kComboId so that each combo on the shared parent can be told apart.
    HWND closed = MakeCombo(CBS_DROPDOWNLIST, {20, 20, 200, 200}, kComboId + 1);
    SendMessage(closed, CB_SETCURSEL, 1, 0);
    HWND field = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {20, 60, 200, 200}, kComboId + 2);
    SetWindowText(field, u"Typed text");
    HWND disabled = MakeCombo(CBS_DROPDOWNLIST | WS_DISABLED, {20, 100, 200, 200}, kComboId + 3);
    SendMessage(disabled, CB_SETCURSEL, 0, 0);
    HWND open = MakeCombo(CBS_DROPDOWNLIST, {220, 20, 400, 200});
    SendMessage(open, CB_SETCURSEL, 0, 0);
    SetFocus(closed);
    SavePng(m_parent, "combo_closed.png");

    ClickAt(open, FaceCentre(open));
    // Hovering over row 2 highlights it while item 0 stays selected, so the picture shows the two
    // apart.
    m_backend->MoveMouse(ToScreen(List(open), RowCentre(open, 2)));
    SavePng(m_parent, "combo_open_face.png");
    // The list is a separate popup window, so a picture of the parent does not stand for it and it
    // is saved by its own handle.
    SavePng(List(open), "combo_open_list.png");
}

}  // namespace

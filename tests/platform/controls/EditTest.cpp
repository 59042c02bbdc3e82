/*
 * Drives an Edit control the way a program and a user would, with window messages, typed text, key
 * chords, mouse input and the clipboard, then checks the result. The outcome is read back through
 * the window text, through the control's model for selection, caret and scroll offset, through the
 * notifications logged for the parent, or through rendered pixels. The tests share the fixture's
 * parent window and its fake input backend, whose events take effect once the queue is pumped.
 * Order matters inside a test, because focus, selection, undo state and clipboard carry over from
 * one step to the next.
 */
#include "EditFixtures.h"

#include "platform/controls/Edit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

// Edits made by MakeEdit share this id, so notifications looked up by it cannot be told apart when
// one test makes several edits.
constexpr int kEditId = 40;

class EditTest : public edittest::ControlWindowTest {
protected:
    // Adds WS_BORDER to the requested style, so a test that needs a borderless edit has to call
    // MakeControl itself, as the picture test does.
    HWND MakeEdit(uint32_t style, const std::u16string& text = {}, Rect rect = {10, 10, 210, 33})
    {
        return MakeControl(u"Edit", style | WS_BORDER, rect, kEditId, text);
    }
    Edit* Of(HWND edit) { return Control::Get<Edit>(edit); }
    // Reads the selection from the model rather than by EM_GETSEL, so these checks do not depend
    // on the message handling under test.
    std::u16string Selected(HWND edit) { return Of(edit)->Model().SelectedText(); }
};

// The raw numbers are written out beside the names because callers may send them as plain
// integers; using only the constants would not notice a constant with a wrong value.
TEST_F(EditTest, MessagesRoundTripWithTheSystemsNumbers)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"hello world");
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetWindowText(edit), u"hello world");
    SendMessage(edit, 0xB1 /* EM_SETSEL */, 6, 11);
    uint32_t start = 0, end = 0;
    // The range comes back twice: through the two pointers and packed into the result, start in
    // the low word and end in the high word, here 0x000B0006.
    EXPECT_EQ(SendMessage(edit, 0xB0 /* EM_GETSEL */, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
              static_cast<LRESULT>(6 | (11 << 16)));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 11u);
    // The 1 in wParam makes the replacement undoable, which the EM_CANUNDO and EM_UNDO checks
    // below rely on.
    SendMessage(edit, 0xC2 /* EM_REPLACESEL */, 1, reinterpret_cast<LPARAM>(u"there"));
    EXPECT_EQ(GetWindowText(edit), u"hello there");
    EXPECT_EQ(SendMessage(edit, 0xB8 /* EM_GETMODIFY */, 0, 0), 1);
    // Clearing the modified flag must leave the undo record alone: the undo after it still brings
    // back "hello world".
    SendMessage(edit, 0xB9 /* EM_SETMODIFY */, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, 0xC6 /* EM_CANUNDO */, 0, 0), 1);
    EXPECT_EQ(SendMessage(edit, 0xC7 /* EM_UNDO */, 0, 0), 1);
    EXPECT_EQ(GetWindowText(edit), u"hello world");

    SendMessage(edit, 0xC5 /* EM_LIMITTEXT */, 8, 0);
    EXPECT_EQ(SendMessage(edit, 0xD5 /* EM_GETLIMITTEXT */, 0, 0), 8);
    // A limit of 0 does not mean that no text fits; it resets the limit to the largest value,
    // 0x7FFFFFFE.
    SendMessage(edit, EM_SETLIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

    EXPECT_EQ(SendMessage(edit, 0xCF /* EM_SETREADONLY */, 1, 0), 1);
    // The read-only state must also show in the window style, since programs test ES_READONLY
    // there. The password character below is mirrored as 0x20 in the same way.
    EXPECT_TRUE(GetWindowLongPtr(edit, GWL_STYLE) & 0x800);
    SendMessage(edit, EM_SETREADONLY, 0, 0);
    EXPECT_FALSE(GetWindowLongPtr(edit, GWL_STYLE) & 0x800);

    SendMessage(edit, 0xCC /* EM_SETPASSWORDCHAR */, u'*', 0);
    EXPECT_EQ(SendMessage(edit, 0xD2 /* EM_GETPASSWORDCHAR */, 0, 0), u'*');
    EXPECT_TRUE(GetWindowLongPtr(edit, GWL_STYLE) & 0x20);

    // 0 to -1 selects the whole text, while a start of -1 drops the selection.
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selected(edit), u"hello world");
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_FALSE(Of(edit)->Model().HasSelection());
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    // The same answer as a bare number, 0x80 | 0x08 | 0x01, which fixes the values of the three
    // DLGC constants as well.
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), 0x89);
}

TEST_F(EditTest, ChangesAreAnnouncedAsUpdateThenChangeAndTheLimitAsMaxText)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SetWindowText(edit, u"ab");
    EXPECT_EQ(Notifications(kEditId), (std::vector<unsigned>{EN_UPDATE, EN_CHANGE}));
    // The log is emptied between the phases so that each comparison covers one phase only.
    m_log->Clear();

    SetFocus(edit);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    // Focus selects the whole text, so without this the typed "c" would replace "ab". With the
    // caret at 2, "c" brings the length to the limit of 3 and "d" is refused, which gives one
    // EN_UPDATE and EN_CHANGE pair and then EN_MAXTEXT.
    SendMessage(edit, EM_SETSEL, 2, 2);
    Type(u"cd");
    EXPECT_EQ(GetWindowText(edit), u"abc");
    EXPECT_EQ(Notifications(kEditId), (std::vector<unsigned>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    m_log->Clear();
    SetFocus(m_parent);
    EXPECT_EQ(Notifications(kEditId), (std::vector<unsigned>{EN_KILLFOCUS}));
}

TEST_F(EditTest, TypingSelectingAndTheClipboardKeys)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"old text");
    SetFocus(edit);
    EXPECT_EQ(Selected(edit), u"old text") << "focus by the keyboard selects everything";
    // The text selected by the focus change is replaced by the first typed character, so nothing
    // of "old text" is left.
    Type(u"Hello World");
    EXPECT_EQ(GetWindowText(edit), u"Hello World");

    Press(VK_HOME);
    Chord(VK_SHIFT, VK_RIGHT);
    Chord(VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(Selected(edit), u"He");
    Chord(VK_CONTROL, VK_C);
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"He"));

    Press(VK_END);
    Chord(VK_CONTROL, VK_V);
    EXPECT_EQ(GetWindowText(edit), u"Hello WorldHe");
    // Backspace leaves "Hello WorldH", Ctrl+Left goes to the start of the last word at 6, and
    // Delete takes the "W" there.
    Press(VK_BACK);
    Chord(VK_CONTROL, VK_LEFT);
    Press(VK_DELETE);
    EXPECT_EQ(GetWindowText(edit), u"Hello orldH");
    // Chord holds a single modifier, so Shift is pressed by hand around the Ctrl+Right chord. Each
    // change of Shift is pumped so that the control sees it in the right order.
    m_backend->Key(VK_SHIFT, true);
    Pump();
    Chord(VK_CONTROL, VK_RIGHT);
    m_backend->Key(VK_SHIFT, false);
    Pump();
    EXPECT_EQ(Selected(edit), u"orldH");
    Chord(VK_CONTROL, VK_X);
    EXPECT_EQ(GetWindowText(edit), u"Hello ");
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"orldH"));
    Chord(VK_CONTROL, VK_Z);
    EXPECT_EQ(GetWindowText(edit), u"Hello orldH");
    // The clipboard still holds "orldH" from the cut, so the paste puts the same letters over the
    // selected ones.
    Chord(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(GetWindowText(edit), u"Hello orldH") << "the undone cut left the text selected; paste replaces it";
    Chord(VK_CONTROL, VK_A);
    EXPECT_EQ(Selected(edit), u"Hello orldH");
    // Control characters from the keys above are not text.
    Type(u"\b\t\r\x1b\x03");
    EXPECT_EQ(GetWindowText(edit), u"Hello orldH");
}

TEST_F(EditTest, StylesFilterWhatTheUserMayChange)
{
    // Gives the read-only edit something to paste, so that the refused Ctrl+V is a real attempt.
    SetClipboardText(u"pasted\r\nsecond line");
    HWND readOnly = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, u"fixed");
    SetFocus(readOnly);
    Type(u"x");
    Press(VK_BACK);
    Chord(VK_CONTROL, VK_V);
    Chord(VK_CONTROL, VK_X);
    EXPECT_EQ(GetWindowText(readOnly), u"fixed");
    // Works on the selection made when the edit got the focus; the refused keys before it have not
    // changed that.
    Chord(VK_CONTROL, VK_C);
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"fixed")) << "a read-only text can be copied";

    HWND number = MakeEdit(ES_AUTOHSCROLL | ES_NUMBER);
    SetFocus(number);
    Type(u"1a2-3");
    EXPECT_EQ(GetWindowText(number), u"123");
    // By now the clipboard holds "fixed" from the copy above. It has no digits, so the paste must
    // leave "123" alone.
    Chord(VK_CONTROL, VK_V);
    EXPECT_EQ(GetWindowText(number), u"123");

    HWND upper = MakeEdit(ES_AUTOHSCROLL | ES_UPPERCASE);
    SetFocus(upper);
    // Set again because the copy from the read-only edit replaced the two-line text.
    SetClipboardText(u"pasted\r\nsecond line");
    Type(u"ab");
    Chord(VK_CONTROL, VK_V);
    EXPECT_EQ(GetWindowText(upper), u"ABPASTED") << "only the first line is pasted";
}

TEST_F(EditTest, WithoutAutoScrollTheTextStopsAtTheEdge)
{
    // Only 50 pixels wide, so twenty wide letters cannot fit. The checks ask for more than 0 and
    // fewer than 20 characters, because the exact number depends on the font.
    HWND fixed = MakeEdit(0, {}, {10, 10, 60, 33});
    SetFocus(fixed);
    Type(u"WWWWWWWWWWWWWWWWWWWW");
    const size_t kept = GetWindowText(fixed).size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 20u);
    EXPECT_EQ(Of(fixed)->Model().ScrollX(), 0);

    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, {}, {10, 40, 60, 63});
    SetFocus(scrolling);
    Type(u"WWWWWWWWWWWWWWWWWWWW");
    // The same text and width with ES_AUTOHSCROLL keeps the twenty letters and moves the view
    // instead; Home then has to bring the offset back to 0.
    EXPECT_EQ(GetWindowText(scrolling).size(), 20u);
    EXPECT_GT(Of(scrolling)->Model().ScrollX(), 0);
    Press(VK_HOME);
    EXPECT_EQ(Of(scrolling)->Model().ScrollX(), 0);
}

// The source dialog's way: a procedure in front of the edit's drops characters once eight are
// in. Backspace still works because the edit takes it as a key, not as a character.
TEST_F(EditTest, ASubclassingFilterSeesTheCharactersFirst)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD);
    WindowProc previous;
    // The lambda captures the variable by reference because the earlier procedure is known only
    // once SetWindowProc returns. Capturing it by value would copy it while still unset.
    previous = SetWindowProc(edit, [&previous](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CHAR && GetWindowText(h).size() > 7)
            return 0;
        return previous(h, m, w, l);
    });
    SetFocus(edit);
    Type(u"abcdefghijk");
    EXPECT_EQ(GetWindowText(edit), u"abcdefgh");
    Press(VK_BACK);
    // Backspace has left seven characters, so "x" passes the filter and makes eight again; "y" and
    // "z" are dropped.
    Type(u"xyz");
    EXPECT_EQ(GetWindowText(edit), u"abcdefgx");
    // Put back before the body ends: the lambda refers to a local variable, and the window is not
    // destroyed here, so a later message would reach a dead reference.
    SetWindowProc(edit, previous);
}

TEST_F(EditTest, APasswordShowsOnlyBulletsAndNeverLeavesByTheClipboard)
{
    const std::u16string secret = u"Secret12";
    HWND password = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, secret, {10, 10, 210, 33});
    HWND bullets = MakeEdit(ES_AUTOHSCROLL, std::u16string(secret.size(), kPasswordBullet), {10, 40, 210, 63});
    HWND plain = MakeEdit(ES_AUTOHSCROLL, secret, {10, 70, 210, 93});
    // Compared before any of the edits has the focus, so caret, selection and focus border cannot
    // make the pictures differ. The second edit holds plain text of eight bullets, one for each
    // character of the password.
    EXPECT_EQ(ClientPixels(password), ClientPixels(bullets));
    EXPECT_NE(ClientPixels(password), ClientPixels(plain));

    // A known text marks the clipboard: if any of the copy or cut attempts below got through, it
    // would no longer read "before". Taking the focus selects the text, so those attempts have
    // something to take.
    SetClipboardText(u"before");
    SetFocus(password);
    Chord(VK_CONTROL, VK_C);
    Chord(VK_CONTROL, VK_X);
    Chord(VK_CONTROL, VK_INSERT);
    SendMessage(password, WM_COPY, 0, 0);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"before"));
    EXPECT_EQ(GetWindowText(password), secret);
    // The focus goes back to the parent first, so that the password edit is drawn in the same
    // state as the plain one.
    SetFocus(m_parent);
    SendMessage(password, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(ClientPixels(password), ClientPixels(plain)) << "no password character shows the text";
}

TEST_F(EditTest, TheMousePlacesTheCaretDragsASelectionAndDoubleClickTakesAWord)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"alpha beta gamma");
    Rect client;
    GetClientRect(edit, &client);
    const int middle = client.Height() / 2;
    ClickAt(edit, {2, middle});
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Of(edit)->Model().Caret(), 0u);
    EXPECT_FALSE(Of(edit)->Model().HasSelection()) << "a click gives focus without selecting everything";

    ButtonAt(edit, {2, middle}, true);
    // The drag ends 30 pixels right of the client area, so the edit has to keep following the
    // mouse outside its own window to select up to the last character.
    m_backend->MoveMouse(ToScreen(edit, {client.right + 30, middle}));
    Pump();
    ButtonAt(edit, {client.right + 30, middle}, false);
    EXPECT_EQ(Selected(edit), u"alpha beta gamma");

    const Point onBeta = ToScreen(edit, {2, middle});
    DeviceContext dc;
    // Measuring needs the edit's own font; with another one the computed x could land on a
    // different word.
    dc.SelectFont(Of(edit)->GetFont());
    const int betaX = dc.GetTextExtent(u"alpha be").cx + 3;
    // The screen point of client x 2 plus betaX - 2 is client x betaX, which lies 3 pixels past
    // "alpha be" and so inside "beta".
    m_backend->DoubleClick({onBeta.x + betaX - 2, onBeta.y}, VK_LBUTTON);
    Pump();
    EXPECT_EQ(Selected(edit), u"beta");
}

TEST_F(EditTest, PicturesOfTheStates)
{
    HWND focused = MakeEdit(ES_AUTOHSCROLL, u"Selected text and caret", {10, 10, 230, 33});
    HWND password = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, u"hunter22", {10, 43, 230, 66});
    HWND readOnly = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, u"Read-only value", {10, 76, 230, 99});
    HWND disabled = MakeEdit(ES_AUTOHSCROLL | WS_DISABLED, u"Disabled field", {10, 109, 230, 132});
    HWND right = MakeEdit(ES_RIGHT | ES_NUMBER, u"12.50", {10, 142, 120, 165});
    MakeControl(u"Edit", ES_AUTOHSCROLL, {10, 175, 230, 198}, 41, u"Client edge", WS_EX_CLIENTEDGE);
    (void)password;
    (void)readOnly;
    (void)disabled;
    (void)right;
    SetFocus(focused);
    // Characters 9 up to 13 are the word "text", so the picture shows selected and unselected text
    // in one field.
    SendMessage(focused, EM_SETSEL, 9, 13);
    SavePng(m_parent, "edits.png");

    // The focused field's border is the accent colour; the others' are not.
    auto backing = GetWindowBacking(focused);
    // The lock is held while the pixels are read. The first pixel is the window's top left corner,
    // part of the border, and the mask removes its alpha byte.
    auto lock = backing->Lock();
    EXPECT_EQ(backing->Pixels().pixels[0] & 0xFFFFFF, 0x0078D7u);
}

}  // namespace

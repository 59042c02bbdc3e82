/*
 * Runs a one-line text field: m_model holds the text, selection, undo and scroll offset, and the
 * code here turns messages, keys and mouse input into calls on it. Typing and pasting pass through
 * Insert, which filters and checks the text before it is stored, while SetText and
 * ReplaceSelection go straight to the model. After an edit Changed must run, since it drops the
 * cached caret positions before it scrolls, repaints and notifies; a mere move of caret or
 * selection needs SelectionMoved. Painting and mouse hits both use Positions and OriginX, so they
 * agree on where a character stands.
 */
#include "platform/controls/Edit.h"

#include "platform/controls/EditPaint.h"
#include "platform/controls/FieldFrame.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cwctype>

namespace platform {

namespace {

constexpr uintptr_t kCaretTimer = 1;
constexpr uintptr_t kDragTimer = 2;
constexpr uint32_t kCaretBlinkMs = 530;
constexpr uint32_t kDragScrollMs = 50;
// The gap between the field's edge and its text, apart from the margins a program sets.
constexpr int kTextPadding = 3;
constexpr uint32_t kWordMask = 0xFFFF;

// Keys that OnKeyDown hands to m_keyTarget, when one is set, instead of handling them in the
// field.
bool IsNavigationKey(uint32_t key)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_F4:
    case VK_RETURN:
    case VK_ESCAPE: return true;
    default: return false;
    }
}

}  // namespace

Edit::Edit(HWND hwnd, const CreateStruct& cs) : Control(hwnd)
{
    m_model.SetText(cs.name);
    if (cs.style & ES_PASSWORD)
        SetPasswordChar(kPasswordBullet);
}

Edit::~Edit() = default;

bool Edit::Register()
{
    return RegisterClassOf<Edit>(u"Edit");
}

// Notifies like an edit by the user, because Changed sends EN_UPDATE and EN_CHANGE.
void Edit::SetText(std::u16string_view text)
{
    m_model.SetText(text);
    Changed();
}

// A negative start drops the selection at the caret; a negative end means the end of the text, so
// (0, -1) selects everything.
void Edit::SetSelection(int start, int end)
{
    const size_t length = m_model.Text().size();
    if (start < 0)
        m_model.Select(m_model.Caret(), m_model.Caret());
    else
        m_model.Select(static_cast<size_t>(start), end < 0 ? length : static_cast<size_t>(end));
    SelectionMoved();
}

// Bypasses Insert, so the read-only state, ES_NUMBER, the case styles and the width check do not
// hold back a program's own replacement. EN_CHANGE goes out only if the text really differs
// afterwards.
void Edit::ReplaceSelection(std::u16string_view text, bool canUndo)
{
    const std::u16string before = m_model.Text();
    // Has to be read before the replacement, which may itself leave something to undo.
    const bool hadUndo = m_model.CanUndo();
    if (m_model.ReplaceSelection(text) == TextEditModel::Change::Truncated)
        NotifyCommand(EN_MAXTEXT);
    if (!canUndo && !hadUndo)
        m_model.ForgetUndo();
    if (m_model.Text() != before)
        Changed();
    else
        SelectionMoved();
}

void Edit::SetReadOnly(bool readOnly)
{
    const uint32_t style = readOnly ? (Style() | ES_READONLY) : (Style() & ~static_cast<uint32_t>(ES_READONLY));
    SetWindowLongPtr(Handle(), GWL_STYLE, static_cast<intptr_t>(style));
    PaintFrame();
    Invalidate();
}

// Zero turns hiding off. The cached positions are dropped because they are measured on the
// displayed bullets, not on the stored text.
void Edit::SetPasswordChar(char16_t bullet)
{
    m_bullet = bullet;
    m_model.SetHidden(bullet != 0);
    const uint32_t style = bullet ? (Style() | ES_PASSWORD) : (Style() & ~static_cast<uint32_t>(ES_PASSWORD));
    SetWindowLongPtr(Handle(), GWL_STYLE, static_cast<intptr_t>(style));
    m_positionsValid = false;
    Invalidate();
}

// Only the sides named in which are changed, and a negative margin counts as 0. The text area's
// width changes with them, hence the new scroll.
void Edit::SetMargins(uint32_t which, int left, int right)
{
    if (which & EC_LEFTMARGIN)
        m_leftMargin = std::max(left, 0);
    if (which & EC_RIGHTMARGIN)
        m_rightMargin = std::max(right, 0);
    ScrollToCaret();
    Invalidate();
}

bool Edit::Undo()
{
    if (ReadOnly() || !m_model.Undo())
        return false;
    Changed();
    return true;
}

bool Edit::Copy()
{
    const std::optional<std::u16string> text = m_model.CopyableSelection();
    return text && SetClipboardText(*text);
}

// The order matters: the selection is deleted only once Copy has reported success, so a failed
// copy loses no text.
bool Edit::Cut()
{
    return !ReadOnly() && Copy() && Clear();
}

// Text without a line break stays whole, since find_first_of then returns npos and the smaller
// value is the size. Insert may still refuse the result.
bool Edit::Paste()
{
    std::optional<std::u16string> text = GetClipboardText();
    if (ReadOnly() || !text)
        return false;
    // A one-line field takes the clipboard's first line.
    text->resize(std::min(text->size(), text->find_first_of(u"\r\n")));
    return Insert(*text, TextEditModel::UndoStep::New);
}

bool Edit::Clear()
{
    // Without a selection DeleteForward would act as the Delete key does at a bare caret, so that
    // case is turned away first.
    if (ReadOnly() || !m_model.HasSelection())
        return false;
    m_model.DeleteForward();
    Changed();
    return true;
}

bool Edit::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return HandleTextMessage(message, wParam, lParam, result) || HandleEditMessage(message, wParam, lParam, result);
}

bool Edit::HandleTextMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        SetText(text ? std::u16string_view(text) : std::u16string_view());
        *result = 1;
        return true;
    }
    case WM_GETTEXTLENGTH: *result = static_cast<LRESULT>(m_model.Text().size()); return true;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!buffer || wParam == 0) {
            *result = 0;
            return true;
        }
        // wParam counts the terminator too: with a size of 5, "abcdef" is copied as "abcd" plus
        // the zero, and the result is 4.
        const size_t count = std::min<size_t>(m_model.Text().size(), wParam - 1);
        std::copy_n(m_model.Text().data(), count, buffer);
        buffer[count] = u'\0';
        *result = static_cast<LRESULT>(count);
        return true;
    }
    // The default drawing goes first so that the field's own frame ends up on top.
    case WM_NCPAINT:
        *result = DefWindowProc(Handle(), message, wParam, lParam);
        PaintFrame();
        return true;
    default: return false;
    }
}

bool Edit::HandleEditMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    // Both output pointers are optional. The result packs the two ends into 16 bits each: 2 to 5
    // gives 2 + 5 * 65536 = 327682. An end above 65535 does not fit and yields -1, while the
    // pointers still receive the full values.
    case EM_GETSEL: {
        const auto start = static_cast<uint32_t>(m_model.SelectionStart());
        const auto end = static_cast<uint32_t>(m_model.SelectionEnd());
        if (auto* out = reinterpret_cast<uint32_t*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<uint32_t*>(lParam))
            *out = end;
        *result = end > kWordMask ? -1 : static_cast<LRESULT>(start | (end << 16));
        return true;
    }
    // The parameters are read as signed so that -1 reaches SetSelection as a negative number.
    case EM_SETSEL: SetSelection(SignedParam(wParam), SignedParam(static_cast<uintptr_t>(lParam))); return true;
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        ReplaceSelection(text ? std::u16string_view(text) : std::u16string_view(), wParam != 0);
        return true;
    }
    case EM_LIMITTEXT: SetLimit(wParam); return true;
    case EM_GETLIMITTEXT: *result = static_cast<LRESULT>(m_model.Limit()); return true;
    case EM_SETREADONLY:
        SetReadOnly(wParam != 0);
        *result = 1;
        return true;
    case EM_SETPASSWORDCHAR: SetPasswordChar(static_cast<char16_t>(wParam)); return true;
    case EM_GETPASSWORDCHAR: *result = m_bullet; return true;
    case EM_GETMODIFY: *result = m_model.Modified() ? 1 : 0; return true;
    case EM_SETMODIFY: m_model.SetModified(wParam != 0); return true;
    case EM_CANUNDO: *result = m_model.CanUndo() ? 1 : 0; return true;
    case EM_EMPTYUNDOBUFFER: m_model.ForgetUndo(); return true;
    case EM_UNDO:
    case WM_UNDO: *result = Undo() ? 1 : 0; return true;
    case EM_SETMARGINS:
        SetMargins(static_cast<uint32_t>(wParam), static_cast<int>(LowWord(static_cast<uintptr_t>(lParam))),
                   static_cast<int>(HighWord(static_cast<uintptr_t>(lParam))));
        return true;
    case WM_CUT: Cut(); return true;
    case WM_COPY: Copy(); return true;
    case WM_PASTE: Paste(); return true;
    case WM_CLEAR: Clear(); return true;
    default: return false;
    }
}

void Edit::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const uint32_t defaultBack = FieldBack();
    // Runs before dc.GetTextColor below is read, so a text colour set on the device context along
    // the way is the one used. A null brush falls back to the field's default background.
    const HBRUSH brush = ParentColors(ColourMessage(), dc, defaultBack);
    const std::vector<int>& positions = Positions();
    const int origin = TextArea().left + OriginX();

    EditLook look;
    look.client = client;
    look.textArea = TextArea();
    look.display = Display(m_model.Text());
    look.originX = origin;
    // An unfocused field leaves the selection edges at their defaults unless ES_NOHIDESEL asks for
    // them to be shown.
    if (Focused() || (Style() & ES_NOHIDESEL)) {
        look.selectionLeft = origin + positions[m_model.SelectionStart()];
        look.selectionRight = origin + positions[m_model.SelectionEnd()];
    }
    look.selectionActive = Focused();
    if (Focused() && m_caretOn)
        look.caretX = origin + positions[m_model.Caret()];
    look.textColor = dc.GetTextColor();
    look.backColor = brush ? brush->color : defaultBack;
    PaintEdit(dc, look, GetTheme());
}

void Edit::OnMouseDown(int button, Point point, uint32_t keys)
{
    if (button != VK_LBUTTON)
        return;
    if (!Focused()) {
        m_dragging = true;  // tells OnSetFocus that the mouse places the caret
        SetFocus(Handle());
    }
    // Shift keeps the other end of the selection in place and extends it to the click.
    m_model.MoveCaret(PositionAt(point), (keys & MK_SHIFT) != 0);
    m_dragging = true;
    m_lastDrag = point;
    SetCapture(Handle());
    // Mouse moves stop while the pointer rests outside the field; the timer keeps the text
    // scrolling then.
    SetTimer(Handle(), kDragTimer, kDragScrollMs);
    SelectionMoved();
}

void Edit::OnMouseUp(int button, Point, uint32_t)
{
    if (button != VK_LBUTTON || !m_dragging)
        return;
    m_dragging = false;
    KillTimer(Handle(), kDragTimer);
    // The capture may already belong to another window, which must not lose it.
    if (GetCapture() == Handle())
        ReleaseCapture();
}

void Edit::OnDoubleClick(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    size_t index = PositionAt(point);
    // Turns a caret position into the character under the pointer. With edges at 0, 10 and 20, a
    // click at 17 that resolves to position 2 steps back to 1, the character from 10 to 20.
    if (index > 0 && TextArea().left + OriginX() + Positions()[index] > point.x)
        --index;
    m_model.SelectWordAt(index);
    SelectionMoved();
}

void Edit::OnMouseMove(Point point, uint32_t keys)
{
    if (!m_dragging || !(keys & MK_LBUTTON))
        return;
    m_lastDrag = point;
    m_model.MoveCaret(PositionAt(point), true);
    SelectionMoved();
}

// The three handlers are tried in turn and the first that knows the key ends the search; a key
// unknown to them returns false.
bool Edit::OnKeyDown(uint32_t key, LPARAM flags)
{
    if (m_keyTarget && IsNavigationKey(key)) {
        SendMessage(m_keyTarget, WM_KEYDOWN, key, flags);
        return true;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && key == VK_A) {
        m_model.SelectAll();
        SelectionMoved();
        return true;
    }
    return HandleMovementKey(key, shift, control) || HandleDeletionKey(key, shift, control) ||
           HandleClipboardKey(key, shift, control);
}

// Left or Right without Shift or Ctrl collapses a selection to its edge instead of moving one
// character: with 2 to 5 selected, Left goes to 2 and Right to 5. At either end of the text the
// key still counts as handled.
bool Edit::HandleMovementKey(uint32_t key, bool shift, bool control)
{
    const size_t caret = m_model.Caret();
    size_t to = caret;
    switch (key) {
    case VK_LEFT:
        if (m_model.HasSelection() && !shift && !control)
            to = m_model.SelectionStart();
        else
            to = control ? m_model.WordLeft(caret) : (caret > 0 ? caret - 1 : 0);
        break;
    case VK_RIGHT:
        if (m_model.HasSelection() && !shift && !control)
            to = m_model.SelectionEnd();
        else
            to = control ? m_model.WordRight(caret) : std::min(caret + 1, m_model.Text().size());
        break;
    case VK_HOME: to = 0; break;
    case VK_END: to = m_model.Text().size(); break;
    default: return false;
    }
    m_model.MoveCaret(to, shift);
    SelectionMoved();
    return true;
}

bool Edit::HandleDeletionKey(uint32_t key, bool shift, bool control)
{
    if (key != VK_BACK && key != VK_DELETE)
        return false;
    if (key == VK_DELETE && shift) {
        Cut();
        return true;
    }
    // The key is swallowed in a read-only field, though nothing is deleted.
    if (ReadOnly())
        return true;
    // Ctrl first selects from the caret to the word boundary, so that the ordinary delete below
    // removes that stretch.
    if (control && !m_model.HasSelection()) {
        const size_t caret = m_model.Caret();
        m_model.Select(caret, key == VK_BACK ? m_model.WordLeft(caret) : m_model.WordRight(caret));
    }
    if (key == VK_BACK ? m_model.DeleteBackward() : m_model.DeleteForward())
        Changed();
    return true;
}

// The results are ignored: a shortcut counts as handled even if there was nothing to copy, paste
// or undo.
bool Edit::HandleClipboardKey(uint32_t key, bool shift, bool control)
{
    if ((control && key == VK_C) || (control && key == VK_INSERT))
        Copy();
    else if (control && key == VK_X)
        Cut();
    else if ((control && key == VK_V) || (shift && key == VK_INSERT))
        Paste();
    else if (control && key == VK_Z)
        Undo();
    else
        return false;
    return true;
}

bool Edit::OnChar(char16_t character, LPARAM)
{
    // Control characters (Backspace, Tab, Enter, Escape, the Ctrl+letter codes) are not text;
    // the keys behind them are handled as key presses.
    if (character < u' ' || character == u'\x7F')
        return false;
    Insert(std::u16string_view(&character, 1), TextEditModel::UndoStep::MergeTyping);
    return true;
}

// The checks run before the model is touched, so refused text leaves field and selection as they
// were. Under ES_NUMBER a single non-digit refuses the whole piece: pasting "12a" inserts nothing.
// The result is true only if the text changed.
bool Edit::Insert(std::u16string_view text, TextEditModel::UndoStep step)
{
    if (ReadOnly())
        return false;
    const std::u16string filtered = Filtered(text);
    if ((Style() & ES_NUMBER) &&
        !std::all_of(filtered.begin(), filtered.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // Measures the text as it would read after the replacement, since a replaced selection gives
    // room back.
    if (!Fits(m_model.TextAfterReplace(filtered)))
        return false;
    const std::u16string before = m_model.Text();
    const TextEditModel::Change change = m_model.ReplaceSelection(filtered, step);
    if (change == TextEditModel::Change::Truncated)
        NotifyCommand(EN_MAXTEXT);
    if (m_model.Text() == before)
        return false;
    Changed();
    return true;
}

std::u16string Edit::Filtered(std::u16string_view text) const
{
    std::u16string out(text);
    const uint32_t style = Style();
    for (char16_t& c : out) {
        if (style & ES_UPPERCASE)
            c = static_cast<char16_t>(std::towupper(c));
        else if (style & ES_LOWERCASE)
            c = static_cast<char16_t>(std::towlower(c));
    }
    return out;
}

// Only a field without ES_AUTOHSCROLL is limited by its width. The comparison is strict: text 100
// pixels wide is refused in an area of 100.
bool Edit::Fits(const std::u16string& text)
{
    return (Style() & ES_AUTOHSCROLL) || Measure(Display(text)) < TextArea().Width();
}

// Call after the model has changed. The positions must be marked stale first, because
// ScrollToCaret reads them and would otherwise index the measurements of the old text. EN_UPDATE
// precedes the repaint request and EN_CHANGE follows it.
void Edit::Changed()
{
    m_positionsValid = false;
    ScrollToCaret();
    RestartCaretBlink();
    NotifyCommand(EN_UPDATE);
    Invalidate();
    NotifyCommand(EN_CHANGE);
}

void Edit::SelectionMoved()
{
    ScrollToCaret();
    RestartCaretBlink();
    Invalidate();
}

void Edit::OnSetFocus(HWND)
{
    // Focus that comes by the keyboard (or by the program) selects the whole text, as in
    // dialogs; a click places the caret itself.
    if (!m_dragging)
        m_model.SelectAll();
    ScrollToCaret();
    RestartCaretBlink();
    PaintFrame();
    Invalidate();
    NotifyCommand(EN_SETFOCUS);
}

void Edit::OnKillFocus(HWND)
{
    StopCaretBlink();
    PaintFrame();
    Invalidate();
    NotifyCommand(EN_KILLFOCUS);
}

void Edit::OnEnable(bool)
{
    PaintFrame();
    Invalidate();
}

void Edit::OnSize(Size)
{
    ScrollToCaret();
    Invalidate();
}

void Edit::OnTimer(uintptr_t id)
{
    // Each tick flips the caret, and OnPaint draws it only in the on phase.
    if (id == kCaretTimer) {
        m_caretOn = !m_caretOn;
        Invalidate();
        return;
    }
    if (id != kDragTimer || !m_dragging)
        return;
    // Dragging past an end scrolls the text a character at a time.
    const Rect area = TextArea();
    const size_t caret = m_model.Caret();
    if (m_lastDrag.x < area.left && caret > 0)
        m_model.MoveCaret(caret - 1, true);
    else if (m_lastDrag.x >= area.right && caret < m_model.Text().size())
        m_model.MoveCaret(caret + 1, true);
    else
        return;
    SelectionMoved();
}

// Taking the capture for itself must not end the drag. Losing it to another window does, even
// though no button release arrives here.
void Edit::OnCaptureChanged(HWND newCapture)
{
    if (newCapture == Handle())
        return;
    m_dragging = false;
    KillTimer(Handle(), kDragTimer);
}

// The stored positions were measured in the old font.
void Edit::OnFontChanged()
{
    m_positionsValid = false;
    ScrollToCaret();
}

// DLGC_WANTARROWS keeps a dialog from using the arrow keys to move between controls, and
// DLGC_HASSETSEL tells it that the control understands EM_SETSEL.
LRESULT Edit::OnGetDlgCode(const MSG*)
{
    return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
}

void Edit::OnDestroy()
{
    KillTimer(Handle(), kCaretTimer);
    KillTimer(Handle(), kDragTimer);
}

// Shows the caret at once and starts the interval afresh, so it stays visible during steady
// typing. Without focus nothing happens, and a program's SetText starts no blinking.
void Edit::RestartCaretBlink()
{
    if (!Focused())
        return;
    m_caretOn = true;
    SetTimer(Handle(), kCaretTimer, kCaretBlinkMs);
}

void Edit::StopCaretBlink()
{
    m_caretOn = false;
    KillTimer(Handle(), kCaretTimer);
}

void Edit::PaintFrame()
{
    DrawFieldFrame(Handle(), FieldBorderColor(GetTheme(), Enabled(), Focused()), FieldBack());
}

// One bullet stands for each char16_t, which keeps indexes into the text valid for the displayed
// string.
std::u16string Edit::Display(std::u16string_view text) const
{
    return m_bullet ? std::u16string(text.size(), m_bullet) : std::u16string(text);
}

// Measures only when the cache is stale, so whatever alters the text, bullet or font must clear
// m_positionsValid. The returned reference is to the cache itself, and a later refill replaces its
// contents.
const std::vector<int>& Edit::Positions()
{
    if (!m_positionsValid) {
        DeviceContext dc;
        dc.SelectFont(GetFont());
        m_positions = CaretPositions([&dc](std::u16string_view text) { return dc.GetTextExtent(text).cx; },
                                     Display(m_model.Text()));
        m_positionsValid = true;
    }
    return m_positions;
}

int Edit::Measure(std::u16string_view text) const
{
    DeviceContext dc;
    dc.SelectFont(GetFont());
    return dc.GetTextExtent(text).cx;
}

Rect Edit::TextArea() const
{
    Rect client;
    GetClientRect(Handle(), &client);
    Rect area{client.left + kTextPadding + m_leftMargin, client.top, client.right - kTextPadding - m_rightMargin,
              client.bottom};
    // Keeps the width from going negative in a narrow field: a client 20 wide with margins of 10
    // gives left 13 and right 7, and right is raised to 13.
    area.right = std::max(area.right, area.left);
    return area;
}

TextAlignment Edit::Alignment() const
{
    // Centring wins if both style bits are set.
    if (Style() & ES_CENTER)
        return TextAlignment::Center;
    return (Style() & ES_RIGHT) ? TextAlignment::Right : TextAlignment::Left;
}

int Edit::OriginX()
{
    return TextOriginX(Alignment(), Positions().back(), TextArea().Width(), m_model.ScrollX());
}

// Takes off the area's left edge and the text's origin, so the search runs in the coordinates
// Positions uses.
size_t Edit::PositionAt(Point point)
{
    return PositionFromX(Positions(), point.x - TextArea().left - OriginX());
}

// Needs positions that match the model's text; the last one serves as the full text width.
void Edit::ScrollToCaret()
{
    const std::vector<int>& positions = Positions();
    m_model.ScrollToShow(positions[m_model.Caret()], positions.back(), TextArea().Width());
}

uint32_t Edit::FieldBack() const
{
    // Disabled outranks read-only in the choice of background.
    if (!Enabled())
        return GetTheme().faceDisabled;
    return ReadOnly() ? GetTheme().face : GetTheme().window;
}

// A read-only or disabled field asks for its colours as a static control does, so the parent can
// treat it differently from an editable one.
uint32_t Edit::ColourMessage() const
{
    return ReadOnly() || !Enabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

}  // namespace platform

/*
 * Turns mouse, keyboard and BM_ messages into a button's check, pushed and hot state, and notifies
 * the parent. A press by mouse or space bar is held in m_press from down to up; EndPress closes it
 * before Click changes an automatic check and sends BN_CLICKED. The kind is worked out from the
 * current window style, so there is no stored copy to go stale. MarkChanged gathers what changed
 * until an owner-drawn button's next paint, which SendDrawItem hands to the parent.
 */
#include "platform/controls/Button.h"

#include "platform/controls/ButtonGroup.h"
#include "platform/controls/ButtonPaint.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

namespace platform {

namespace {

// The type is a number, not a set of flags, so it must be compared whole: BS_AUTORADIOBUTTON (0x9)
// contains the bit of BS_DEFPUSHBUTTON (0x1).
uint32_t TypeOf(uint32_t style)
{
    return style & BS_TYPEMASK;
}

bool IsThreeState(uint32_t style)
{
    return TypeOf(style) == BS_3STATE || TypeOf(style) == BS_AUTO3STATE;
}

}  // namespace

ButtonKind ButtonKindOf(uint32_t style)
{
    switch (TypeOf(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    case BS_GROUPBOX: return ButtonKind::GroupBox;
    case BS_OWNERDRAW: return ButtonKind::OwnerDraw;
    // Types without a case of their own, such as BS_USERBUTTON and BS_PUSHBOX, count as push
    // buttons.
    default: return ButtonKind::Push;
    }
}

Button::Button(HWND hwnd, const CreateStruct&) : Control(hwnd)
{
    SetWindowMouseTransparency(hwnd, [](uint32_t style) { return TypeOf(style) == BS_GROUPBOX; });
}

bool Button::Register()
{
    return RegisterClassOf<Button>(u"Button");
}

void Button::SetCheck(int check)
{
    const uint32_t style = Style();
    // Any non-zero check becomes BST_CHECKED first; only a three-state box gets 2 back below. So 2
    // is stored as 1 by BS_AUTOCHECKBOX and as 2 by BS_AUTO3STATE.
    int value = check != BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
    switch (ButtonKindOf(style)) {
    case ButtonKind::Push:
    case ButtonKind::GroupBox: return;
    case ButtonKind::CheckBox:
        if (IsThreeState(style) && check == BST_INDETERMINATE)
            value = BST_INDETERMINATE;
        break;
    case ButtonKind::Radio:
    case ButtonKind::OwnerDraw: break;
    }
    if (value == m_check)
        return;
    m_check = value;
    MarkChanged(ODA_SELECT);
}

uint32_t Button::GetState() const
{
    // The check (0 to 2) fits below the two flag bits, so nothing overlaps: checked, pushed and
    // focused gives 1 + 4 + 8 = 13.
    return static_cast<uint32_t>(m_check) | (m_pushed ? BST_PUSHED : 0u) | (Focused() ? BST_FOCUS : 0u);
}

void Button::SetPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    MarkChanged(ODA_SELECT);
}

void Button::SetButtonStyle(uint32_t style, bool redraw)
{
    // The high word holds the general window styles, such as WS_GROUP, which must survive a change
    // of kind.
    const uint32_t kept = Style() & 0xFFFF0000u;
    SetWindowLongPtr(Handle(), GWL_STYLE, static_cast<intptr_t>(kept | (style & 0xFFFFu)));
    if (redraw)
        Invalidate(true);
}

void Button::Click()
{
    if (!Clickable())
        return;
    // The check changes before the notification, so a parent that asks for it while handling
    // BN_CLICKED gets the new value.
    ChangeAutomaticCheck();
    NotifyCommand(BN_CLICKED);  // last: the parent may destroy the button
}

uintptr_t Button::SetImage(uint32_t type, uintptr_t handle)
{
    bool taken = false;
    const uintptr_t previous = m_image.Set(type, handle, &taken);
    if (taken)
        Invalidate(true);
    return previous;
}

uintptr_t Button::GetImage(uint32_t type) const
{
    return m_image.Get(type);
}

bool Button::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case BM_GETCHECK: *result = GetCheck(); return true;
    case BM_SETCHECK: SetCheck(static_cast<int>(wParam)); return true;
    case BM_GETSTATE: *result = static_cast<LRESULT>(GetState()); return true;
    case BM_SETSTATE: SetPushed(wParam != 0); return true;
    case BM_SETSTYLE: SetButtonStyle(static_cast<uint32_t>(wParam), lParam != 0); return true;
    case BM_CLICK: Click(); return true;
    case BM_GETIMAGE: *result = static_cast<LRESULT>(GetImage(static_cast<uint32_t>(wParam))); return true;
    case BM_SETIMAGE:
        *result = static_cast<LRESULT>(SetImage(static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam)));
        return true;
    case WM_NCHITTEST:
        if (Kind() != ButtonKind::GroupBox)
            return false;
        *result = HTTRANSPARENT;  // a frame around other controls never takes their clicks
        return true;
    default: return false;
    }
}

void Button::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const uint32_t style = Style();
    const ButtonKind kind = ButtonKindOf(style);
    if (kind == ButtonKind::OwnerDraw)
        return SendDrawItem(dc);
    const bool pushFace = kind == ButtonKind::Push || (style & BS_PUSHLIKE);
    const Theme& theme = GetTheme();
    // Must come before GetTextColor below: the parent may set the text colour in dc while
    // answering.
    const HBRUSH brush = ParentColors(pushFace ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc, theme.face);
    const std::u16string text = Text();
    ButtonLook look;
    look.kind = kind;
    look.style = style;
    look.text = text;
    look.check = m_check;
    look.pressed = m_pushed;
    look.hot = m_hot;
    look.focused = Focused();
    look.isDefault = TypeOf(style) == BS_DEFPUSHBUTTON;
    look.enabled = Enabled();
    look.textColor = dc.GetTextColor();
    look.background = brush;
    // An image is passed on only when the style asks for it; otherwise the text is drawn. With
    // both bits set and both images present, DrawContent takes the icon.
    if (style & BS_BITMAP)
        look.bitmap = m_image.BitmapImage();
    if (style & BS_ICON)
        look.icon = m_image.IconImage();
    PaintButton(dc, client, look, theme);
}

void Button::OnMouseDown(int button, Point, uint32_t)
{
    // A press already under way, by space bar for instance, is not replaced by a second one.
    if (button != VK_LBUTTON || !Clickable() || m_press != Press::None)
        return;
    if (!Focused())
        SetFocus(Handle());
    m_press = Press::Mouse;
    SetCapture(Handle());
    SetPushed(true);
}

void Button::OnMouseUp(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON || m_press != Press::Mouse)
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    // The press ends before Click, because the parent may destroy the button there and no member
    // may be touched afterwards. A release outside the client area ends the press without a click.
    EndPress();
    if (client.Contains(point.x, point.y))
        Click();
}

void Button::OnMouseMove(Point point, uint32_t)
{
    // While the mouse press lasts, the pushed look follows the pointer in and out of the button;
    // the press itself goes on until the release.
    if (m_press == Press::Mouse) {
        Rect client;
        GetClientRect(Handle(), &client);
        SetPushed(client.Contains(point.x, point.y));
        return;
    }
    // m_hot also records that a leave message has been requested, so the request is made once per
    // visit of the pointer.
    if (m_hot || !Clickable())
        return;
    TrackMouseRequest request;
    request.flags = TME_LEAVE;
    request.hwnd = Handle();
    // Without tracking no WM_MOUSELEAVE would come to clear the hot look, so it is set only on
    // success.
    if (TrackMouseEvent(request)) {
        m_hot = true;
        Invalidate();
    }
}

void Button::OnMouseLeave()
{
    m_hot = false;
    Invalidate();
}

bool Button::OnKeyDown(uint32_t key, LPARAM)
{
    if (key != VK_SPACE || !Clickable())
        return false;
    // Auto-repeat sends further key-downs while the space bar is held; they are consumed but start
    // nothing new.
    if (m_press == Press::None) {
        m_press = Press::Space;
        SetPushed(true);
    }
    return true;
}

bool Button::OnKeyUp(uint32_t key, LPARAM)
{
    // If the focus went away while the key was down, OnKillFocus has reset m_press and this
    // release does not click.
    if (key != VK_SPACE || m_press != Press::Space)
        return false;
    EndPress();
    Click();
    return true;
}

bool Button::OnChar(char16_t character, LPARAM)
{
    return character == u' ' && Clickable();
}

void Button::OnSetFocus(HWND)
{
    MarkChanged(ODA_FOCUS);
    NotifyFocus(BN_SETFOCUS);
}

void Button::OnKillFocus(HWND)
{
    // Losing the focus cancels a press: EndPress releases it without calling Click.
    if (m_press != Press::None)
        EndPress();
    MarkChanged(ODA_FOCUS);
    NotifyFocus(BN_KILLFOCUS);
}

void Button::OnEnable(bool enabled)
{
    if (!enabled && m_press != Press::None)
        EndPress();
    if (!enabled)
        m_hot = false;
    Invalidate();
}

void Button::OnCaptureChanged(HWND newCapture)
{
    // Another window took the capture, so the release may never arrive here. The press is dropped
    // without a click, and there is no capture left to release.
    if (m_press == Press::Mouse && newCapture != Handle()) {
        m_press = Press::None;
        SetPushed(false);
    }
}

void Button::OnSize(Size)
{
    ShapeGroupBox();
    Invalidate();
}

void Button::OnFontChanged()
{
    ShapeGroupBox();
}

LRESULT Button::OnGetDlgCode(const MSG*)
{
    const uint32_t style = Style();
    switch (ButtonKindOf(style)) {
    case ButtonKind::Push:
        return DLGC_BUTTON | (TypeOf(style) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case ButtonKind::OwnerDraw: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    // ChangeAutomaticCheck relies on DLGC_RADIOBUTTON to recognise the radio buttons of a group.
    case ButtonKind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ButtonKind::CheckBox: return DLGC_BUTTON;
    case ButtonKind::GroupBox: return DLGC_STATIC;
    }
    return 0;
}

bool Button::Clickable() const
{
    return Enabled() && Kind() != ButtonKind::GroupBox;
}

void Button::EndPress()
{
    const bool mouse = m_press == Press::Mouse;
    m_press = Press::None;  // before the release, whose WM_CAPTURECHANGED then finds nothing to do
    if (mouse && GetCapture() == Handle())
        ReleaseCapture();
    SetPushed(false);
}

void Button::ChangeAutomaticCheck()
{
    // Only the automatic types change themselves; for the others the parent sets the check when it
    // gets BN_CLICKED.
    switch (TypeOf(Style())) {
    case BS_AUTOCHECKBOX: SetCheck(m_check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); return;
    // Steps through unchecked, checked and indeterminate: 0, 1, 2, then 0 again.
    case BS_AUTO3STATE: SetCheck((m_check + 1) % 3); return;
    case BS_AUTORADIOBUTTON: break;
    default: return;
    }
    SetCheck(BST_CHECKED);
    // Siblings are asked for their dialog code, so labels and check boxes in the group keep their
    // state. The group is a finished list, so the messages sent here cannot upset the walk.
    for (HWND other : ControlGroupOf(Handle()))
        if (other != Handle() && (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
}

void Button::NotifyFocus(unsigned code) const
{
    if (Style() & BS_NOTIFY)
        NotifyCommand(code);
}

void Button::MarkChanged(uint32_t action)
{
    // Two different changes before one paint merge into a full redraw: ODA_SELECT followed by
    // ODA_FOCUS gives ODA_DRAWENTIRE, while ODA_SELECT twice stays ODA_SELECT.
    m_drawAction = m_drawAction == 0 || m_drawAction == action ? action : ODA_DRAWENTIRE;
    Invalidate();
}

// A group box's window is cut to its frame and caption line, so that the controls it frames, which
// lie below it, show through its inside.
void Button::ShapeGroupBox()
{
    if (Kind() != ButtonKind::GroupBox)
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    // The caption height depends on the font, and no paint is under way here, so a separate
    // context measures it.
    DeviceContext measure;
    measure.SelectFont(GetFont());
    const Region shape = GroupBoxShape(client, measure.GetTextMetrics().height);
    SetWindowRgn(Handle(), &shape, true);
}

void Button::SendDrawItem(DeviceContext& dc)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<uint32_t>(Id());
    // Zero means that no recorded change led to this paint, as when the window is uncovered, so
    // the whole button is drawn.
    item.itemAction = m_drawAction ? m_drawAction : ODA_DRAWENTIRE;
    item.itemState = (m_pushed ? ODS_SELECTED : 0u) | (Focused() ? ODS_FOCUS : 0u) | (Enabled() ? 0u : ODS_DISABLED) |
                     (m_check ? ODS_CHECKED : 0u);
    item.hwndItem = Handle();
    item.hDC = &dc;
    GetClientRect(Handle(), &item.rcItem);
    // Cleared before the send, so that a change made while the parent draws is kept for the next
    // paint.
    m_drawAction = 0;
    if (HWND parent = Parent())
        SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace platform

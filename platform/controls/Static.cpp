/*
 * Implements the "Static" window class: it keeps an optional image, answers the STM_ messages and
 * gathers style, text, image and the parent's brush into a StaticLook that PaintStatic draws.
 * Owner-drawn statics leave that path early and send the parent a WM_DRAWITEM record instead.
 * SS_NOTIFY decides both whether the control takes the mouse and whether it reports clicks and
 * enabling to the parent.
 */
#include "platform/controls/Static.h"

#include "platform/controls/StaticPaint.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"

namespace platform {

namespace {

bool PassesMouse(uint32_t style)
{
    return (style & SS_NOTIFY) == 0;
}

}  // namespace

Static::Static(HWND hwnd, const CreateStruct&) : Control(hwnd)
{
    // Hands over the test itself rather than its result, so the callee can apply it to a style.
    SetWindowMouseTransparency(hwnd, PassesMouse);
}

bool Static::Register()
{
    return RegisterClassOf<Static>(u"Static");
}

uintptr_t Static::SetImage(uint32_t type, uintptr_t handle)
{
    bool taken = false;
    const uintptr_t previous = m_image.Set(type, handle, &taken);
    if (taken)
        Invalidate(true);
    return previous;
}

uintptr_t Static::GetImage(uint32_t type) const
{
    return m_image.Get(type);
}

bool Static::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case STM_SETICON: *result = static_cast<LRESULT>(SetImage(IMAGE_ICON, wParam)); return true;
    case STM_GETICON: *result = static_cast<LRESULT>(GetImage(IMAGE_ICON)); return true;
    case STM_SETIMAGE:
        *result = static_cast<LRESULT>(SetImage(static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam)));
        return true;
    case STM_GETIMAGE: *result = static_cast<LRESULT>(GetImage(static_cast<uint32_t>(wParam))); return true;
    case WM_NCHITTEST:
        // Returning false leaves the hit test to the default handling; HTTRANSPARENT passes the
        // mouse on to the window beneath.
        if (Notifies())
            return false;
        *result = HTTRANSPARENT;
        return true;
    default: return false;
    }
}

void Static::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const uint32_t style = Style();
    if ((style & SS_TYPEMASK) == SS_OWNERDRAW)
        return SendDrawItem(dc);
    // Asked before the text is drawn, because the parent's answer also sets the colours in dc.
    const HBRUSH brush = ParentColors(WM_CTLCOLORSTATIC, dc, GetTheme().face);
    // look.text is a view of this string, which must therefore live until PaintStatic returns.
    const std::u16string text = Text();
    StaticLook look;
    look.style = style;
    look.text = text;
    look.enabled = Enabled();
    look.background = brush;
    look.bitmap = m_image.BitmapImage();
    look.icon = m_image.IconImage();
    PaintStatic(dc, client, look, GetTheme());
}

void Static::OnMouseDown(int button, Point, uint32_t)
{
    if (button == VK_LBUTTON && Notifies())
        NotifyCommand(STN_CLICKED);
}

void Static::OnDoubleClick(int button, Point, uint32_t)
{
    if (button == VK_LBUTTON && Notifies())
        NotifyCommand(STN_DBLCLK);
}

void Static::OnEnable(bool enabled)
{
    Invalidate(true);
    if (Notifies())
        NotifyCommand(enabled ? STN_ENABLE : STN_DISABLE);
}

LRESULT Static::OnGetDlgCode(const MSG*)
{
    return DLGC_STATIC;
}

void Static::SendDrawItem(DeviceContext& dc)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<uint32_t>(Id());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = Enabled() ? 0u : ODS_DISABLED;
    item.hwndItem = Handle();
    item.hDC = &dc;
    GetClientRect(Handle(), &item.rcItem);
    // SendMessage returns after the parent has handled the message, so a pointer to the local
    // record, which itself points at dc, stays valid for the whole call.
    if (HWND parent = Parent())
        SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace platform

/*
 * Binds a window handle to a C++ object and turns its messages into virtual calls. A registered
 * class carries a factory; ControlProc uses it at WM_NCCREATE, sends later messages to Dispatch,
 * and deletes the object after WM_NCDESTROY. Dispatch offers a message to HandleMessage first,
 * then to the mouse and key groups, then to its own switch, with DefWindowProc as the last resort.
 * The window holds the owning pointer, so the object lives as long as the window unless Replace
 * swaps it.
 */
#include "platform/controls/Control.h"

#include "platform/gfx/StockFonts.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"

namespace platform {

namespace {

LRESULT ControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam, const Control::Factory& factory)
{
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
        // Answering 0 to WM_NCCREATE makes the window's creation fail, so no window is left
        // without its control.
        if (!cs)
            return 0;
        std::unique_ptr<Control> control = factory(hwnd, *cs);
        if (!control)
            return 0;
        SetWindowControl(hwnd, control.release());
    }
    Control* control = Control::FromHandle(hwnd);
    // Covers messages that come before WM_NCCREATE or after the object has been detached.
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    const LRESULT result = control->Dispatch(message, wParam, lParam);
    // The object may go only after Dispatch has returned, since that code runs on it. The window's
    // pointer is cleared first, so a lookup during the destructor finds no half-destroyed control.
    if (message == WM_NCDESTROY) {
        SetWindowControl(hwnd, nullptr);
        delete control;
    }
    return result;
}

}  // namespace

Control::Control(HWND hwnd) : m_hwnd(hwnd), m_theme(&DefaultTheme()) {}

Control* Control::FromHandle(HWND hwnd)
{
    return static_cast<Control*>(GetWindowControl(hwnd));
}

bool Control::RegisterControlClass(const std::u16string& name, Factory factory, uint32_t classStyle)
{
    WindowClass windowClass;
    windowClass.name = name;
    windowClass.style = classStyle;
    // The factory moves into the procedure, so it lives as long as the class's procedure does.
    windowClass.proc = [factory = std::move(factory)](HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
        return ControlProc(hwnd, message, wParam, lParam, factory);
    };
    return RegisterClass(windowClass);
}

CreateStruct Control::DescribeWindow(HWND hwnd)
{
    CreateStruct cs;
    cs.parent = GetParent(hwnd);
    cs.id = GetDlgCtrlID(hwnd);
    GetWindowRect(hwnd, &cs.rect);
    // Window rectangles are in screen coordinates, while a CreateStruct places the window relative
    // to its parent. The name is not filled in.
    MapWindowRect(nullptr, cs.parent, &cs.rect);
    cs.style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
    cs.exStyle = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    return cs;
}

void Control::Replace(HWND hwnd, std::unique_ptr<Control> control)
{
    // The window must already have a control, as its font and theme are read here. The old object
    // is deleted on return, after the swap, so code running inside it must not touch it
    // afterwards. The new one gets no WM_CREATE and no OnFontChanged call.
    std::unique_ptr<Control> previous(FromHandle(hwnd));
    control->m_font = previous->m_font;
    control->m_fontHandle = previous->m_fontHandle;
    control->m_theme = previous->m_theme;
    Control* subclass = control.release();
    SetWindowControl(hwnd, subclass);
    subclass->Invalidate(true);
}

LRESULT Control::Dispatch(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A true answer ends the handling, so an override that takes a message such as WM_SETTEXT also
    // suppresses the matching On... call below.
    if (HandleMessage(message, wParam, lParam, &result))
        return result;
    if (DispatchMouse(message, wParam, lParam) || DispatchKeys(message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // wParam carries a DeviceContext pointer, not a system handle; without one the background
    // counts as not erased.
    case WM_ERASEBKGND: return wParam && OnEraseBackground(*reinterpret_cast<DeviceContext*>(wParam)) ? 1 : 0;
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_fontHandle);
    case WM_SETTEXT:
        // The text is stored first so that OnTextChanged can read the new one.
        result = DefWindowProc(m_hwnd, message, wParam, lParam);
        OnTextChanged();
        return result;
    case WM_GETDLGCODE: return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS: OnSetFocus(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_ENABLE: OnEnable(wParam != 0); return 0;
    case WM_SIZE:
        OnSize({static_cast<int>(LowWord(static_cast<uintptr_t>(lParam))),
                static_cast<int>(HighWord(static_cast<uintptr_t>(lParam)))});
        return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

bool Control::DispatchMouse(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const Point point{XFromLParam(lParam), YFromLParam(lParam)};
    const auto keys = static_cast<uint32_t>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN: OnMouseDown(VK_LBUTTON, point, keys); return true;
    case WM_RBUTTONDOWN: OnMouseDown(VK_RBUTTON, point, keys); return true;
    case WM_MBUTTONDOWN: OnMouseDown(VK_MBUTTON, point, keys); return true;
    case WM_LBUTTONUP: OnMouseUp(VK_LBUTTON, point, keys); return true;
    case WM_RBUTTONUP: OnMouseUp(VK_RBUTTON, point, keys); return true;
    case WM_MBUTTONUP: OnMouseUp(VK_MBUTTON, point, keys); return true;
    case WM_LBUTTONDBLCLK: OnDoubleClick(VK_LBUTTON, point, keys); return true;
    case WM_RBUTTONDBLCLK: OnDoubleClick(VK_RBUTTON, point, keys); return true;
    case WM_MBUTTONDBLCLK: OnDoubleClick(VK_MBUTTON, point, keys); return true;
    case WM_MOUSEMOVE: OnMouseMove(point, keys); return true;
    case WM_MOUSELEAVE: OnMouseLeave(); return true;
    default: return false;
    }
}

bool Control::DispatchKeys(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    bool used = false;
    switch (message) {
    case WM_KEYDOWN: used = OnKeyDown(static_cast<uint32_t>(wParam), lParam); break;
    case WM_KEYUP: used = OnKeyUp(static_cast<uint32_t>(wParam), lParam); break;
    case WM_CHAR: used = OnChar(static_cast<char16_t>(wParam), lParam); break;
    case WM_MOUSEWHEEL: {
        // The signed cast keeps the direction: a high word of 0xFF88 becomes -120. The wheel's
        // point is in screen coordinates, unlike the other mouse messages.
        const int delta = static_cast<int16_t>(HighWord(wParam));
        used = OnMouseWheel(delta, {XFromLParam(lParam), YFromLParam(lParam)}, LowWord(wParam));
        if (!used && GetParent(m_hwnd))  // an unused wheel goes on to the parent, as the system's does
            *result = SendMessage(GetParent(m_hwnd), message, wParam, lParam);
        return true;
    }
    default: return false;
    }
    *result = used ? 0 : DefWindowProc(m_hwnd, message, wParam, lParam);
    return true;
}

void Control::Paint()
{
    PaintDC paint(m_hwnd);
    DeviceContext& dc = paint.Dc();
    const std::shared_ptr<Font> font = GetFont();
    // Selected before OnPaint, so overrides draw in the control's font without choosing it
    // themselves.
    dc.SelectFont(font);
    OnPaint(dc);
}

std::shared_ptr<Font> Control::GetFont() const
{
    if (m_font)
        return m_font;
    // Made on first use and shared by the controls that have no font of their own.
    static const std::shared_ptr<Font> messageFont = Font::Create(MessageFontRequest());
    return messageFont;
}

void Control::SetFont(HFONT font, bool redraw)
{
    // The handle is kept to answer WM_GETFONT, the object for drawing. Both are set before
    // OnFontChanged, because overrides measure with GetFont there.
    m_fontHandle = font;
    m_font = FontFromHandle(font);
    OnFontChanged();
    if (redraw)
        Invalidate(true);
}

void Control::SetTheme(const Theme& theme)
{
    // Only the address is kept, so the theme must outlive the control or be replaced first.
    m_theme = &theme;
    Invalidate(true);
}

void Control::Invalidate(bool erase) const
{
    InvalidateRect(m_hwnd, nullptr, erase);
}

void Control::NotifyCommand(unsigned code) const
{
    // The parent's handler runs before this returns and may call back into the control, so callers
    // should bring their state up to date first.
    SendMessage(Parent(), WM_COMMAND, MakeCommandWParam(Id(), code), reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT Control::Notify(NMHDR& header, int code) const
{
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<uintptr_t>(Id());
    header.code = code;
    // The header is passed by address, so the parent can write answers into the caller's
    // structure.
    return SendMessage(Parent(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

HBRUSH Control::ParentColors(uint32_t ctlColorMessage, DeviceContext& dc, uint32_t defaultBack) const
{
    // The defaults go into the device context before the parent is asked, so that its handler can
    // override them. With no parent, or a null answer, the default back colour supplies the brush.
    dc.SetTextColor(Enabled() ? m_theme->text : m_theme->grayText);
    dc.SetBkColor(defaultBack);
    const HWND parent = Parent();
    const auto answer =
        parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(&dc),
                                                      reinterpret_cast<LPARAM>(m_hwnd)))
               : nullptr;
    return answer ? answer : SolidBrushHandle(defaultBack);
}

bool Control::HandleMessage(uint32_t, WPARAM, LPARAM, LRESULT*)
{
    return false;
}

std::u16string_view Control::TextParam(LPARAM lParam)
{
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    // A null pointer reads as empty text, so callers need no check of their own.
    return text ? std::u16string_view(text) : std::u16string_view();
}
void Control::OnPaint(DeviceContext&) {}
bool Control::OnEraseBackground(DeviceContext&)
{
    // Claims the background is erased without drawing it, so OnPaint has to cover the whole client
    // area.
    return true;
}
void Control::OnMouseDown(int, Point, uint32_t) {}
void Control::OnMouseUp(int, Point, uint32_t) {}
void Control::OnDoubleClick(int button, Point point, uint32_t keys)
{
    // The second press of a quick pair counts as an ordinary press, so fast clicking loses none.
    OnMouseDown(button, point, keys);
}
void Control::OnMouseMove(Point, uint32_t) {}
void Control::OnMouseLeave() {}
bool Control::OnMouseWheel(int, Point, uint32_t)
{
    return false;
}
bool Control::OnKeyDown(uint32_t, LPARAM)
{
    return false;
}
bool Control::OnKeyUp(uint32_t, LPARAM)
{
    return false;
}
bool Control::OnChar(char16_t, LPARAM)
{
    return false;
}
void Control::OnSetFocus(HWND)
{
    Invalidate();
}
void Control::OnKillFocus(HWND)
{
    Invalidate();
}
void Control::OnEnable(bool)
{
    Invalidate();
}
void Control::OnSize(Size)
{
    Invalidate();
}
void Control::OnTimer(uintptr_t) {}
void Control::OnCaptureChanged(HWND) {}
void Control::OnTextChanged()
{
    Invalidate();
}
void Control::OnFontChanged() {}
LRESULT Control::OnGetDlgCode(const MSG*)
{
    // Asks for no keys, which leaves arrows, Enter and Escape to the dialog.
    return 0;
}
void Control::OnDestroy() {}

}  // namespace platform

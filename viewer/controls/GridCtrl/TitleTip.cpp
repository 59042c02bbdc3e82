#include "controls/GridCtrl/TitleTip.h"

#include "platform/core/Tick.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Window.h"

#include <limits>

using namespace platform;

namespace {

constexpr const char16_t* kPad = u" ";
constexpr uint32_t kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool RegisterTipClass()
{
    static const bool registered = [] {
        WindowClass windowClass;
        windowClass.name = CTitleTip::kWindowClass;
        windowClass.proc = [](HWND h, uint32_t m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
        return RegisterClass(windowClass);
    }();
    return registered;
}

}  // namespace

CTitleTip::CTitleTip() : m_lastPress(std::numeric_limits<uint64_t>::max()), m_doubleClickTime(GetDoubleClickTime())
{
    RegisterTipClass();
}

CTitleTip::~CTitleTip()
{
    DestroyWindow();
}

bool CTitleTip::Create(HWND parent)
{
    if (m_hwnd && IsWindow(m_hwnd))
        return true;
    m_parent = parent;
    WindowCreate create;
    create.className = kWindowClass;
    create.style = WS_POPUP | WS_BORDER;
    create.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    create.rect = {0, 0, 1, 1};
    create.parent = parent;
    create.proc = [this](HWND h, uint32_t m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); };
    m_hwnd = CreateWindowEx(create);
    return m_hwnd != nullptr;
}

bool CTitleTip::IsShown() const
{
    return m_hwnd && IsWindowVisible(m_hwnd);
}

void CTitleTip::Show(const Rect& titleRect, const std::u16string& text, int xOffset, const Rect* hoverRect,
                     const LogFont* font, COLORREF textColor, COLORREF backColor)
{
    if (!Create(m_parent) || titleRect.IsEmpty() || IsShown() || !GetFocus())
        return;
    // The cell's rectangle includes its right and bottom line, which the mouse may rest on.
    Rect hover = hoverRect ? *hoverRect : titleRect;
    hover.right += 1;
    hover.bottom += 1;
    MapWindowRect(m_parent, nullptr, &hover);
    Rect screen = titleRect;
    MapWindowRect(m_parent, nullptr, &screen);

    m_font =
        font ? Font::Create(*font) : FontFromHandle(reinterpret_cast<HFONT>(SendMessage(m_parent, WM_GETFONT, 0, 0)));
    DeviceContext measure;
    if (m_font)
        measure.SelectFont(m_font);
    const std::u16string shown = kPad + text + kPad;
    const int width = measure.GetTextExtent(shown).cx;
    if (titleRect.left + xOffset + width + xOffset <= titleRect.right - xOffset)
        return;
    m_text = shown;
    m_textColor = textColor;
    m_backColor = backColor;
    Rect window;
    GetWindowRect(m_hwnd, &window);
    Rect client;
    GetClientRect(m_hwnd, &client);
    const int frame = window.Width() - client.Width();
    SetWindowPos(m_hwnd, HWND_TOPMOST, screen.left + xOffset, screen.top, width + xOffset + frame, screen.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    GetWindowRect(m_hwnd, &window);
    m_hoverRect = hover.Offset(-window.left, -window.top);
    InvalidateRect(m_hwnd, nullptr, true);
    UpdateWindow(m_hwnd);
    SetCapture(m_hwnd);
}

void CTitleTip::Hide()
{
    if (!m_hwnd || !IsWindow(m_hwnd))
        return;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    ShowWindow(m_hwnd, SW_HIDE);
}

void CTitleTip::DestroyWindow()
{
    if (m_hwnd && IsWindow(m_hwnd))
        platform::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

void CTitleTip::Paint()
{
    PaintDC paint(m_hwnd);
    DeviceContext& dc = paint.Dc();
    const Theme& theme = DefaultTheme();
    Rect client;
    GetClientRect(m_hwnd, &client);
    dc.FillSolidRect(client, m_backColor == CLR_DEFAULT ? theme.infoBack : m_backColor);
    if (m_font)
        dc.SelectFont(m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColor == CLR_DEFAULT ? theme.infoText : m_textColor);
    dc.DrawText(m_text, &client, kTextFormat);
}

LRESULT CTitleTip::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const Point point{XFromLParam(lParam), YFromLParam(lParam)};
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: OnMouseMove(point, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: PassPress(message, point); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: PassRelease(message, point); return 0;
    case WM_NCDESTROY: m_hwnd = nullptr; return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Leaving the cell hides the tip and hands the move to the window now under the pointer; a
// move after the program lost the focus only hides it.
void CTitleTip::OnMouseMove(Point client, WPARAM keys)
{
    if (!GetFocus()) {
        Hide();
        return;
    }
    Rect window;
    GetWindowRect(m_hwnd, &window);
    Point screen = client;
    ClientToScreen(m_hwnd, &screen);
    const Point inWindow{screen.x - window.left, screen.y - window.top};
    if (m_hoverRect.Contains(inWindow.x, inWindow.y))
        return;
    Hide();
    HWND target = WindowFromPoint(screen);
    if (!target || target == m_hwnd)
        target = m_parent;
    if (!TakesInput(target))
        return;
    const LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y));
    if (hit == HTCLIENT) {
        Point local = screen;
        ScreenToClient(target, &local);
        PostMessage(target, WM_MOUSEMOVE, keys, MakeLParam(local.x, local.y));
    } else {
        PostMessage(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MakeLParam(screen.x, screen.y));
    }
}

// A release that reached the tip after its press hid it belongs to the window below too.
void CTitleTip::PassRelease(uint32_t message, Point client)
{
    Point screen = client;
    ClientToScreen(m_hwnd, &screen);
    HWND target = WindowFromPoint(screen);
    if (!target || target == m_hwnd)
        target = m_parent;
    if (!target || !TakesInput(target) ||
        SendMessage(target, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y)) != HTCLIENT)
        return;
    ScreenToClient(target, &screen);
    PostMessage(target, message, MouseKeyFlags(), MakeLParam(screen.x, screen.y));
}

// A press on the tip is meant for what lies under it.
void CTitleTip::PassPress(uint32_t message, Point client)
{
    bool doubleClick = false;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        const uint64_t now = TickCount64();
        doubleClick = m_lastPress != std::numeric_limits<uint64_t>::max() && now - m_lastPress <= m_doubleClickTime;
        m_lastPress = now;
        message = WM_LBUTTONDOWN;
    }
    Point screen = client;
    ClientToScreen(m_hwnd, &screen);
    Hide();
    HWND target = WindowFromPoint(screen);
    if (!target || target == m_hwnd)
        target = m_parent;
    // The window below may not take input (the owner of a modal dialog): neither then does the tip.
    if (!target || !TakesInput(target))
        return;
    const LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y));
    WPARAM wParam = MouseKeyFlags();
    LPARAM lParam = MakeLParam(screen.x, screen.y);
    if (hit == HTCLIENT) {
        Point local = screen;
        ScreenToClient(target, &local);
        lParam = MakeLParam(local.x, local.y);
        if (doubleClick)
            message = WM_LBUTTONDBLCLK;
    } else {
        wParam = static_cast<WPARAM>(hit);
        message = message == WM_LBUTTONDOWN   ? (doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN)
                  : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                              : WM_NCMBUTTONDOWN;
    }
    PostMessage(target, message, wParam, lParam);
}

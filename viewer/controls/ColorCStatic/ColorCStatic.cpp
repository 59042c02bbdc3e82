/*
 * Paints the pane as a filled rectangle with its text, asks the owner for the video frame on top,
 * and moves this one window between the owner and the desktop for full screen. A double click goes
 * by the window's real parent first and the process-wide flag second, so it either leaves full
 * screen, restores the owner's view or enters. Entering saves the rectangle that leaving puts
 * back, and each transition changes g_fullScreen together with the owner's own flag. A right click
 * gathers the owner's state into a menu whose commands go to the owner window.
 */
#include "controls/ColorCStatic/ColorCStatic.h"

#include "controls/ColorCStatic/VideoPaneMenu.h"

#include "platform/controls/StaticPaint.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SystemMetrics.h"

using namespace platform;

namespace {

// One for the process: set while a pane fills the screen.
bool g_fullScreen = false;

enum ViewMode : int { kViewMode1 = 1, kViewMode2 = 2 };

}  // namespace

CColorCStatic::CColorCStatic(HWND hwnd, const CreateStruct& cs) : Static(hwnd, cs)
{
    // The pane takes the mouse whatever its template says: it answers double and right clicks.
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<intptr_t>(cs.style | SS_NOTIFY));
}

bool CColorCStatic::RegisterWindowClass()
{
    return RegisterClassOf<CColorCStatic>(kWindowClass);
}

bool CColorCStatic::SharedFullScreen()
{
    return g_fullScreen;
}

// Answers the colour request that the parent reflects back. The null brush leaves the background
// alone, so the text keeps the fill under it.
bool CColorCStatic::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != OCM_CTLCOLORSTATIC)
        return Static::HandleMessage(message, wParam, lParam, result);
    reinterpret_cast<DeviceContext*>(wParam)->SetTextColor(m_textColor);
    *result = reinterpret_cast<LRESULT>(NullBrushHandle());
    return true;
}

void CColorCStatic::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    if (m_fill) {
        const Brush previous = dc.SelectBrush(Brush::Solid(m_fillColor));
        dc.Rectangle(client);  // the default pen outlines it in black
        dc.SelectBrush(previous);
    }
    PaintText(dc, client);
    if (m_owner && m_owner->ShowsSource())
        m_owner->RefreshVideo();
}

// The caption panes show their text over the fill; the video draws over it.
void CColorCStatic::PaintText(DeviceContext& dc, const Rect& client)
{
    const std::u16string text = Text();
    if (text.empty())
        return;
    ParentColors(WM_CTLCOLORSTATIC, dc, m_fillColor);
    // Set after the parent has had the device context, so a mode chosen there cannot put an opaque
    // box behind the text.
    dc.SetBkMode(TRANSPARENT);
    StaticLook look;
    look.style = Style();
    look.text = text;
    look.enabled = Enabled();
    PaintStatic(dc, client, look, GetTheme());
}

void CColorCStatic::OnMouseDown(int button, Point point, uint32_t keys)
{
    if (button == VK_RBUTTON)
        OnRButtonDown(keys, point);
}

void CColorCStatic::OnDoubleClick(int button, Point point, uint32_t keys)
{
    if (button == VK_LBUTTON)
        OnLButtonDblClk(keys, point);
}

void CColorCStatic::OnSize(Size client)
{
    Static::OnSize(client);
    if (m_owner)
        m_owner->DrawOsdText();
}

void CColorCStatic::OnTextChanged()
{
    Invalidate(true);
    const HWND parent = Parent();
    if (!parent)
        return;
    // InvalidateRect takes the parent's client coordinates, hence the mapping from the screen
    // rectangle.
    Rect area;
    GetWindowRect(Handle(), &area);
    MapWindowRect(nullptr, parent, &area);
    InvalidateRect(parent, &area, true);
    UpdateWindow(parent);
}

bool CColorCStatic::InOwner() const
{
    // Asks the window tree and not g_fullScreen, which another pane may have set.
    return m_owner && GetParent(Handle()) == m_owner->OwnerWindow();
}

void CColorCStatic::OnLButtonDblClk(uint32_t, Point)
{
    if (!m_owner)
        return;
    if (!InOwner())
        return ExitFullScreen();
    if (g_fullScreen)
        return ReturnToOwnerView();
    EnterFullScreen();
}

// The shared flag outlived a pane that is back in its window: give the owner its view back.
void CColorCStatic::ReturnToOwnerView()
{
    m_owner->SetFullScreen(false);
    g_fullScreen = false;
    switch (m_owner->PreviousViewMode()) {
    case kViewMode1: m_owner->OnViewSize1(); break;
    case kViewMode2: m_owner->OnViewSize2(); break;
    // Reached for values other than 1 and 2, such as 0 or 3.
    default: m_owner->CycleChannel(); break;
    }
}

void CColorCStatic::EnterFullScreen()
{
    if (m_owner->IsFullScreen() || m_owner->FileCount() < 1)
        return;
    // Must be read before SetParent, while the pane still has its place in the owner. With the
    // owner's client origin at (100, 80) on the screen, a pane at (110, 120) is saved as (10, 40).
    GetWindowRect(Handle(), &m_savedRect);
    MapWindowRect(nullptr, m_owner->OwnerWindow(), &m_savedRect);
    SetParent(Handle(), nullptr);
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 SWP_FRAMECHANGED);
    g_fullScreen = true;
    m_owner->SetFullScreen(true);
    // OnSize may have had the text drawn during the resize, while the flags were still the old
    // ones; this call draws it with the new state.
    m_owner->DrawOsdText();
}

void CColorCStatic::ExitFullScreen()
{
    // A pane still in its owner has no saved place to go back to.
    if (!m_owner || !m_owner->IsFullScreen() || InOwner())
        return;
    const Rect& place = m_savedRect;
    // Reparenting comes first because the saved rectangle is relative to the owner's client area
    // and would mean a screen position otherwise.
    SetParent(Handle(), m_owner->OwnerWindow());
    SetWindowPos(Handle(), HWND_NOTOPMOST, place.left, place.top, place.Width(), place.Height(), SWP_FRAMECHANGED);
    MoveWindow(Handle(), place.left, place.top, place.Width(), place.Height(), true);
    m_owner->SetFullScreen(false);
    g_fullScreen = false;
    m_owner->DrawOsdText();
}

void CColorCStatic::OnRButtonDown(uint32_t, Point point)
{
    // A set m_menu means TrackPopupMenu is still running below, so a second right click is
    // ignored.
    if (!m_owner || m_menu)
        return;
    VideoPaneMenuState state;
    // The shared flag picks the popup, so a pane still in its window offers the full-screen one
    // while another pane fills the screen.
    state.fullScreen = g_fullScreen;
    state.uiState = m_owner->UiState();
    state.paused = m_owner->IsPaused();
    state.keepAspect = m_owner->KeepsAspect();
    state.text = [owner = m_owner](uint32_t id) { return owner->LangString(id); };
    m_menu = BuildVideoPaneMenu(state);
    if (!m_menu)
        return;
    ClientToScreen(Handle(), &point);
    TrackPopupMenu(GetSubMenu(m_menu, VideoPanePopupIndex(state)), TPM_RIGHTBUTTON, point.x, point.y,
                   m_owner->OwnerWindow());
    // Destroying the menu frees its popups too; clearing the handle lets the next right click open
    // a menu.
    DestroyMenu(m_menu);
    m_menu = nullptr;
}

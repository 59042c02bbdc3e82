#include "main/WZPLAYDlg.h"

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

using namespace platform;

// The window's own events: its title-bar buttons, moves, display changes, background and the
// colours of its statics.

namespace {

constexpr uint32_t kRelayoutDelayMs = 1000;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDarkBack = 0x3F3F3F;

}  // namespace

void CWZPLAYDlg::OnExit()
{
    EndDialog(IDOK);
}

void CWZPLAYDlg::OnMinimize()
{
    ShowWindow(Handle(), SW_SHOWMINIMIZED);
}

void CWZPLAYDlg::OnMove(int, int)
{
    m_selectAll.Reposition(Handle(), m_viewState.ViewMode());
}

// Nudging the grid's bottom edge and back makes it recompute its scroll area for its new
// place on the screen.
void CWZPLAYDlg::OnExitSizeMove()
{
    const HWND grid = GetDlgItem(kGrid);
    if (m_viewState.ViewMode() == 0 || !grid)
        return;
    Rect place;
    GetWindowRect(grid, &place);
    Point corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
    MapWindowPoints(nullptr, Handle(), corners, 2);
    const int width = corners[1].x - corners[0].x;
    const int height = corners[1].y - corners[0].y;
    MoveWindow(grid, corners[0].x, corners[0].y, width, height + 1, false);
    MoveWindow(grid, corners[0].x, corners[0].y, width, height, false);
}

LRESULT CWZPLAYDlg::OnDisplayChange(WPARAM, LPARAM)
{
    SetTimer(Handle(), kTimerRelayout, kRelayoutDelayMs);
    return 0;
}

bool CWZPLAYDlg::OnEraseBkgnd(DeviceContext& dc)
{
    return CVxSkinDialog::OnEraseBkgnd(dc);
}

HBRUSH CWZPLAYDlg::OnCtlColor(DeviceContext& dc, HWND control, uint32_t ctlColorMessage)
{
    if (ctlColorMessage != WM_CTLCOLORSTATIC)
        return nullptr;
    const int id = GetDlgCtrlID(control);
    if (id == kGpsSpeedText) {
        dc.SetTextColor(kWhite);
        dc.SetBkColor(kBlack);
    }
    return SolidBrushHandle(id == kVolumeIconStatic ? kDarkBack : kBlack);
}

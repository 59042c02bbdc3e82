#include "main/WZPLAYDlg.h"

#include "dialogs/toolbox/FormatDlg.h"
#include "main/MainToolBoxHost.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {

// What needs a card that no longer is as it was: disabled after the ToolBox rewrote it.
constexpr int kCardControls[] = {
    CWZPLAYDlg::kPlayButton,   CWZPLAYDlg::kStopButton,      CWZPLAYDlg::kSnapshotButton, CWZPLAYDlg::kSaveButton,
    CWZPLAYDlg::kRewindButton, CWZPLAYDlg::kFastButton,      CWZPLAYDlg::kNextButton,     CWZPLAYDlg::kLastButton,
    CWZPLAYDlg::kSlowButton,   CWZPLAYDlg::kFrameBackButton,
};

}  // namespace

// The card tools run over a paused recording. A card they rewrote is let go: only Open stays.
void CWZPLAYDlg::OnToolBox()
{
    PauseFirst();
    MainToolBoxHost host(*this);
    CFormatDlg toolBox(m_app, host);
    toolBox.DoModal();
    if (!toolBox.CardRewritten())
        return;
    m_pMapWrap->SetReady();
    StopFirstController();
    platform::InvalidateRect(Handle(), nullptr, true);
    platform::EnableWindow(GetDlgItem(kOpenButton), true);
    for (int id : kCardControls)
        platform::EnableWindow(GetDlgItem(id), false);
}

void CWZPLAYDlg::OnRepairVideo()
{
    PauseFirst();
    MainToolBoxHost host(*this);
    CFormatDlg(m_app, host).OnRepair();
}

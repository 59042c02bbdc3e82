#include "dialogs/toolbox/FormatDlg.h"

#include "dialogs/toolbox/CardToolWorkers.h"
#include "dialogs/DialogStringIds.h"
#include "app/ViewerApp.h"

#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

// Formatting the card, removing its format and testing its speed: the start handlers and the
// handlers of the workers' finish messages.

using namespace platform;
using namespace dialogstrings;

namespace {

// Where the bar runs while a job works, in the dialog's pixels.
constexpr Rect kJobProgressPlace{20, 375, 770, 391};
// The bar counts up to here before a format or format removal asks its question.
constexpr int kProgressLead = 100;
// A worker that posted its finish message may still be on its way out of its thread.
constexpr uint32_t kWorkerLeaveMs = 10000;

// What a format keeps from the person while it runs.
constexpr int kFormatJobControls[] = {
    CFormatDlg::kFormatButton,   CFormatDlg::kRemoveFormatButton, CFormatDlg::kBackupSelect,
    CFormatDlg::kFirmwareButton, CFormatDlg::kApplyPassword,      CFormatDlg::kDeviceApply,
    CFormatDlg::kLanguageCombo,  CFormatDlg::kLanguageApply,      CFormatDlg::kSpeedTestButton,
    CFormatDlg::kAboutButton,    CFormatDlg::kSettingTab,
};
// What a format removal keeps from the person while it runs.
constexpr int kRemoveFormatJobControls[] = {
    CFormatDlg::kFormatButton, CFormatDlg::kRemoveFormatButton, CFormatDlg::kFirmwareButton,
    CFormatDlg::kBackupSelect, CFormatDlg::kApplyPassword,      CFormatDlg::kDeviceApply,
};

template <size_t N>
void EnableControls(HWND dialog, const int (&ids)[N], bool enable)
{
    for (int id : ids)
        EnableWindow(GetDlgItem(dialog, id), enable);
}

void LeadProgress(CTextProgressCtrl* bar)
{
    for (int position = 0; bar && position < kProgressLead; ++position)
        bar->SetPos(position);
}

void PlaceJobProgress(CTextProgressCtrl* bar)
{
    if (bar)
        MoveWindow(bar->Handle(), kJobProgressPlace.left, kJobProgressPlace.top, kJobProgressPlace.Width(),
                   kJobProgressPlace.Height(), false);
}

void ShowProgress(CTextProgressCtrl* bar, bool show)
{
    if (bar)
        ShowWindow(bar->Handle(), show ? SW_SHOW : SW_HIDE);
}

}  // namespace

void CFormatDlg::OnFormatCard()
{
    SaveMapEnableOption();
    LeadProgress(Progress());
    if (!TakeJobDrive(true) || m_app.DoMessageBoxId(kFormatQuestion, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    PlaceJobProgress(Progress());
    EnableControls(Handle(), kFormatJobControls, false);
    ShowProgress(Progress(), true);
    StartJob(cardtool::CardTool::Format, m_formatThread);
}

void CFormatDlg::OnRemoveCardFormat()
{
    SaveMapEnableOption();
    LeadProgress(Progress());
    if (!TakeJobDrive(false) || m_app.DoMessageBoxId(kRemoveFormatQuestion, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    EnableControls(Handle(), kRemoveFormatJobControls, false);
    ShowProgress(Progress(), true);
    StartJob(cardtool::CardTool::RemoveFormat, m_removeFormatThread);
}

void CFormatDlg::OnSpeedTest()
{
    if (!TakeJobDrive(true))
        return;
    EnableWindow(Handle(), false);
    PlaceJobProgress(Progress());
    ShowProgress(Progress(), true);
    StartJob(cardtool::CardTool::SpeedTest, m_speedTestThread);
}

LRESULT CFormatDlg::OnToolFinishedExit(WPARAM, LPARAM)
{
    m_pJobParam.reset();
    OnClose();
    m_host.ExitProgram();
    return 0;
}

LRESULT CFormatDlg::OnToolFinishedEnable(WPARAM, LPARAM)
{
    m_pJobParam.reset();
    ShowProgress(Progress(), false);
    EnableControls(Handle(), kFormatJobControls, true);
    return 0;
}

LRESULT CFormatDlg::OnToolFinishedIdle(WPARAM, LPARAM)
{
    m_pJobParam.reset();
    ShowProgress(Progress(), false);
    EnableWindow(Handle(), true);
    return 0;
}

bool CFormatDlg::TakeJobDrive(bool sayWhenNone)
{
    const ComboBox* combo = DriveCombo();
    if (!combo || combo->CurSel() < 0) {
        if (sayWhenNone)
            m_app.DoMessageBoxId(kSelectDiskMessage, MB_ICONEXCLAMATION);
        return false;
    }
    m_strJobDrive = combo->ItemText(combo->CurSel());
    // A drive without a name would reach the library as no drive at all.
    return !m_strJobDrive.empty();
}

void CFormatDlg::StartJob(cardtool::CardTool tool, Thread& worker)
{
    auto job = std::make_unique<ToolJobParam>();
    job->app = &m_app;
    job->library = &m_host.Library();
    job->controller = m_host.Controller();
    job->drive = m_strJobDrive;
    job->dialog = Handle();
    job->progress = Progress();
    job->cardRewritten = &m_bCardRewritten;
    job->worker = &worker;
    worker.Join(kWorkerLeaveMs);
    m_pJobParam = std::move(job);
    if (!cardtool::StartCardTool(tool, worker, *m_pJobParam))
        PostMessage(Handle(), tool == cardtool::CardTool::SpeedTest ? WM_TOOL_FINISHED_IDLE : WM_TOOL_FINISHED_ENABLE,
                    0, 0);
}

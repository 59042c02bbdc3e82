#include "controls/WaitDialog/WaitDialog.h"

#include "controls/ControlStringIds.h"

#include "platform/controls/ProgressBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ThreadModal.h"
#include "platform/ui/Timer.h"

#include <utility>

using namespace platform;

namespace {

constexpr uintptr_t kShowTimer = 0;
constexpr uint32_t kShowDelayMs = 1000;
constexpr uint32_t kMarqueeStepMs = 20;

// Where the marquee layout puts the dialog and its controls, in pixels.
constexpr Rect kMarqueeDialog{800, 600, 800 + 450, 600 + 200};
constexpr Rect kMarqueeCancel{60, 160, 60 + 90, 160 + 20};
constexpr Rect kMarqueeText{180, 40, 180 + 120, 40 + 20};
constexpr Rect kMarqueeBar{60, 80, 60 + 300, 80 + 20};

void Place(HWND hwnd, const Rect& rect, bool repaint)
{
    MoveWindow(hwnd, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

}  // namespace

CWaitDialog::CWaitDialog(HWND owner, StringLookup strings)
    : Dialog(kTemplateId), m_owner(owner), m_strings(std::move(strings))
{
}

CWaitDialog::~CWaitDialog()
{
    if (m_worker.joinable())
        m_worker.join();
}

int CWaitDialog::Run(WaitJobProc job, void* userData, int total, bool showProgress)
{
    m_showProgress = showProgress;
    m_userData = userData;
    m_total = total;
    m_job = job;
    // No other window of the thread may act while the job runs, shown dialog or not; the
    // dialog's own window is made after, and the job starts with it.
    const ThreadModalScope modal;
    if (!Create(m_owner))
        return 0;
    ShowWindow(Handle(), SW_HIDE);
    SetTimer(Handle(), kShowTimer, kShowDelayMs);
    RunModalLoop();
    return m_result;
}

bool CWaitDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const HWND bar = GetDlgItem(kProgressId);
    if (m_showProgress)
        SetUpDeterminate(bar);
    else
        SetUpMarquee(bar);
    m_worker = std::thread([this] { Work(); });
    return true;
}

void CWaitDialog::SetUpDeterminate(HWND bar)
{
    SetWindowLongPtr(bar, GWL_STYLE, GetWindowLongPtr(bar, GWL_STYLE) & ~static_cast<intptr_t>(PBS_MARQUEE));
    SendMessage(bar, PBM_SETMARQUEE, 0, 10);
    ShowWindow(bar, SW_SHOW);
    SendMessage(bar, PBM_SETRANGE, 0, static_cast<LPARAM>(static_cast<uint16_t>(m_total)) << 16);
    SendMessage(bar, PBM_SETPOS, 0, 0);
}

// No caption, a sizing border, the text and the moving bar in the middle and Cancel hidden.
void CWaitDialog::SetUpMarquee(HWND bar)
{
    const intptr_t style = GetWindowLongPtr(Handle(), GWL_STYLE);
    SetWindowLongPtr(Handle(), GWL_STYLE, (style & ~static_cast<intptr_t>(WS_CAPTION)) | WS_THICKFRAME);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Place(Handle(), kMarqueeDialog, true);
    const HWND cancel = GetDlgItem(IDCANCEL);
    Place(cancel, kMarqueeCancel, false);
    ShowWindow(cancel, SW_HIDE);
    const HWND text = GetDlgItem(kTextId);
    Place(text, kMarqueeText, false);
    SetWindowText(text, m_strings(kBootingString));
    SetWindowLongPtr(bar, GWL_STYLE, GetWindowLongPtr(bar, GWL_STYLE) | PBS_MARQUEE);
    SendMessage(bar, PBM_SETMARQUEE, 1, kMarqueeStepMs);
    Place(bar, kMarqueeBar, false);
}

void CWaitDialog::Work()
{
    if (m_job)
        m_job(this);
    if (!m_cancelled)
        SendMessage(GetDlgItem(kProgressId), PBM_SETPOS, static_cast<WPARAM>(m_total), 0);
    PostMessage(Handle(), WM_WAITDLG_DONE, 0, 0);
}

bool CWaitDialog::OnCommand(int id, unsigned code, HWND control)
{
    // Cancel only asks: the dialog stays until the job returns.
    if (id == IDCANCEL) {
        m_cancelled = true;
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

LRESULT CWaitDialog::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        // A message box is up while the dialog takes no input: showing the dialog would put it
        // over the box. It shows on a tick after the box has gone, if the job still runs.
        if (wParam == kShowTimer && IsWindowEnabled(Handle()))
            ShowWindow(Handle(), SW_SHOWNORMAL);
        break;
    case WM_WAITDLG_DONE:
        KillTimer(Handle(), kShowTimer);
        EndDialog(IDCANCEL);
        return 0;
    default: break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

/*
 * Runs the ToolBox window and leads its messages to their handlers. WindowProc takes the workers'
 * finish messages, the close and the notifications listed in FormatDlgRoutes, while OnCommand goes
 * through RouteCommand; what these do not claim goes to the Dialog base class. OnOK, OnCancel and
 * OnClose share one gate, JobRunning, which holds for as long as m_pJobParam is set. A control's
 * command needs a row in the route table unless its id lies in one of the two ranges that
 * RouteCommand tests first.
 */
#include "dialogs/toolbox/FormatDlg.h"

#include "app/ViewerApp.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TabControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <iterator>

using namespace platform;

// The dialog's message map: which handler each command and notification reaches.
struct FormatDlgRoutes {
    using Command = void (CFormatDlg::*)();
    struct CommandRoute {
        int id;
        unsigned code;
        Command handler;
    };
    // A row with an id from 1162 to 1172 would never be reached, because RouteCommand tests those
    // two ranges before it searches this table.
    static constexpr CommandRoute kCommands[] = {
        {CFormatDlg::kDriveCombo, CBN_SELCHANGE, &CFormatDlg::OnDriveSelChange},
        {CFormatDlg::kFormatButton, BN_CLICKED, &CFormatDlg::OnFormatCard},
        {CFormatDlg::kBackupSelect, BN_CLICKED, &CFormatDlg::OnSelectBackupFolder},
        {CFormatDlg::kFirmwareButton, BN_CLICKED, &CFormatDlg::OnUploadFirmware},
        {CFormatDlg::kApplyPassword, BN_CLICKED, &CFormatDlg::OnSetPassword},
        {CFormatDlg::kDeviceApply, BN_CLICKED, &CFormatDlg::OnDeviceSetting},
        {CFormatDlg::kMapShowWindow, BN_CLICKED, &CFormatDlg::OnShowMapWindow},
        {CFormatDlg::kRemoveFormatButton, BN_CLICKED, &CFormatDlg::OnRemoveCardFormat},
        {CFormatDlg::kAboutButton, BN_CLICKED, &CFormatDlg::OnAbout},
        {CFormatDlg::kMapDefaultVisible, BN_CLICKED, &CFormatDlg::OnDefaultVisible},
        {CFormatDlg::kRepairButton, BN_CLICKED, &CFormatDlg::OnRepair},
        {CFormatDlg::kMapShowGpsInfo, BN_CLICKED, &CFormatDlg::OnShowGpsInfo},
        {CFormatDlg::kTimeZoneApply, BN_CLICKED, &CFormatDlg::OnTimeZoneSetting},
        {CFormatDlg::kFirmware120M, BN_CLICKED, &CFormatDlg::OnUploadFirmware120M},
        {CFormatDlg::kFirmware125M, BN_CLICKED, &CFormatDlg::OnUploadFirmware125M},
        {CFormatDlg::kMapSelectApply, BN_CLICKED, &CFormatDlg::OnMapSelect},
        {CFormatDlg::kSpeedTestButton, BN_CLICKED, &CFormatDlg::OnSpeedTest},
        {CFormatDlg::kAxisButton, BN_CLICKED, &CFormatDlg::OnNoOperation},
        {CFormatDlg::kLanguageApply, BN_CLICKED, &CFormatDlg::OnApplyLanguage},
        {CFormatDlg::kApplyThresholds, BN_CLICKED, &CFormatDlg::OnApplyThresholds},
        {CFormatDlg::kAutoThresholdButton, BN_CLICKED, &CFormatDlg::OnAutoThreshold},
        {CFormatDlg::kCrashLevelCombo, CBN_SELCHANGE, &CFormatDlg::OnCrashLevelSelChange},
        {CFormatDlg::kSaveSettingFile, BN_CLICKED, &CFormatDlg::OnSaveSettingFile},
        {CFormatDlg::kSetDefaultSettings, BN_CLICKED, &CFormatDlg::OnSetDefaultSettings},
    };

    using Notify = LRESULT (CFormatDlg::*)(const NMHDR&);
    struct NotifyRoute {
        int id;
        int code;
        Notify handler;
    };
    // The three trackbars share one handler, which tells them apart by the idFrom of the header.
    static constexpr NotifyRoute kNotifies[] = {
        {CFormatDlg::kLevelTrackbarX, NM_CUSTOMDRAW, &CFormatDlg::OnLevelTrackbarDraw},
        {CFormatDlg::kLevelTrackbarY, NM_CUSTOMDRAW, &CFormatDlg::OnLevelTrackbarDraw},
        {CFormatDlg::kLevelTrackbarZ, NM_CUSTOMDRAW, &CFormatDlg::OnLevelTrackbarDraw},
        {CFormatDlg::kSettingTab, TCN_SELCHANGE, &CFormatDlg::OnTabChanged},
    };

    using Finish = LRESULT (CFormatDlg::*)(WPARAM, LPARAM);
    struct FinishRoute {
        uint32_t message;
        Finish handler;
    };
    static constexpr FinishRoute kFinishes[] = {
        {CFormatDlg::WM_TOOL_FINISHED_EXIT, &CFormatDlg::OnToolFinishedExit},
        {CFormatDlg::WM_TOOL_FINISHED_ENABLE, &CFormatDlg::OnToolFinishedEnable},
        {CFormatDlg::WM_TOOL_FINISHED_IDLE, &CFormatDlg::OnToolFinishedIdle},
    };
};

// The default source calls the drive table whenever it is invoked, not once here; SetDriveSource
// can put another in its place.
CFormatDlg::CFormatDlg(ViewerApp& app, ToolBoxHost& host)
    : Dialog(kTemplateId), m_app(app), m_host(host), m_driveSource([] { return DriveTable::Instance().Drives(); })
{
}

CFormatDlg::~CFormatDlg() = default;

intptr_t CFormatDlg::DoModal()
{
    return Dialog::DoModal(m_host.Window());
}

LRESULT CFormatDlg::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    for (const auto& route : FormatDlgRoutes::kFinishes)
        if (route.message == message)
            return (this->*route.handler)(wParam, lParam);
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    // The header is read through lParam, so a notification without one is left to the base class.
    if (message == WM_NOTIFY && lParam) {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Both id and code must match: NM_CUSTOMDRAW from 1110 reaches OnLevelTrackbarDraw, while
        // another code from that trackbar goes on to the base class.
        for (const auto& route : FormatDlgRoutes::kNotifies)
            if (route.id == static_cast<int>(header.idFrom) && route.code == header.code)
                return (this->*route.handler)(header);
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

bool CFormatDlg::OnCommand(int id, unsigned code, HWND control)
{
    return RouteCommand(id, code) || Dialog::OnCommand(id, code, control);
}

bool CFormatDlg::RouteCommand(int id, unsigned code)
{
    // The code is not looked at, so whatever a control from 1162 to 1168 sends counts as a change
    // of its switch.
    if (id >= kEventFilterFirst && id <= kEventFilterLast) {
        OnEventFilterChanged(id);
        return true;
    }
    // Ids 1169 to 1172 are claimed without effect, which keeps them from the base class's
    // OnCommand.
    if (id >= kNoOperationFirst && id <= kNoOperationLast) {
        OnNoOperation();
        return true;
    }
    for (const auto& route : FormatDlgRoutes::kCommands) {
        if (route.id == id && route.code == code) {
            (this->*route.handler)();
            return true;
        }
    }
    return false;
}

bool CFormatDlg::PreTranslateMessage(MSG& msg)
{
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        const HWND focus = GetFocus();
        // Enter in a password edit applies the password and is consumed, so it does not go on to
        // end the dialog through OnOK. The test of focus itself matters: with no focus and a
        // missing edit both handles would be null and compare equal.
        for (int id : {kOldPasswordEdit, kNewPasswordEdit, kConfirmPasswordEdit}) {
            if (focus && focus == GetDlgItem(id)) {
                OnSetPassword();
                return true;
            }
        }
    }
    return Dialog::PreTranslateMessage(msg);
}

// Enter and Escape end the dialog through these; while a worker holds the dialog they are
// refused, as the caption's close is, until the job's finish message came.
void CFormatDlg::OnOK()
{
    if (!JobRunning())
        Dialog::OnOK();
}

void CFormatDlg::OnCancel()
{
    if (!JobRunning())
        Dialog::OnCancel();
}

void CFormatDlg::OnClose()
{
    if (JobRunning())
        return;
    // The drive text is read and the password edits are restored before EndDialog, while the
    // dialog's controls are still there. Closing this way makes DoModal's result IDOK, not
    // IDCANCEL.
    m_host.KeepOneDrive(DriveComboText());
    RestorePasswordEdits();
    EndDialog(IDOK);
}

void CFormatDlg::OnNoOperation() {}

void CFormatDlg::OnAbout()
{
    m_host.PostAbout();
}

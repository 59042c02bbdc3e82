#include "dialogs/toolbox/FormatDlg.h"

#include "dialogs/DialogStringIds.h"
#include "dialogs/PasswordChecks.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"

#include "controls/DlgFontResizer/DlgFontResizer.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/ProgressBar.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowFont.h"

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace platform;
using namespace dialogstrings;

namespace {

// The template is laid out as on a screen of this density, whatever the screen has; a face
// that comes out wider or taller than the window allows gets a smaller density (see
// FitTemplateLayout).
constexpr double kTemplateDpi = 96.0;
// What the window shows of the template, in dialog units: its whole width, and its upper part
// down to below the password group (the older tools lie below).
constexpr int kShownHeightUnits = 240;
constexpr int kTemplateHeightUnits = 481;
constexpr int kFitAttempts = 4;

// The progress bar's colours (0x00BBGGRR): a red trough, a blue bar.
constexpr uint32_t kProgressTrough = 0x0000FF;
constexpr uint32_t kProgressBar = 0xFF0000;

// The ToolBox's own version and the day it was built, which the version group shows.
constexpr char16_t kToolBoxVersion[] = u"2.0.0.0";
constexpr std::u16string_view kToolBoxBuildDate = u"Oct 27 2022";
constexpr char16_t kVersionWord[] = u"Version ";
constexpr char16_t kNoticeText[] = u"Copyright (C) W&Z TECH ";

// Hidden by the initialisation, in this order: the older tools the template still shows.
constexpr int kLegacyControls[] = {
    CFormatDlg::kMapShowWindow,  CFormatDlg::kMapGroup,       CFormatDlg::kMapDefaultVisible,
    CFormatDlg::kMapShowGpsInfo, CFormatDlg::kBackupGroup,    CFormatDlg::kBackupFolderEdit,
    CFormatDlg::kBackupSelect,   CFormatDlg::kRepairGroup,    CFormatDlg::kRepairButton,
    CFormatDlg::kDateLabel,      CFormatDlg::kDatePicker,     CFormatDlg::kTimePicker,
    CFormatDlg::kDeviceGroup,    CFormatDlg::kVideoLabel,     CFormatDlg::kResolutionLabel,
    CFormatDlg::kFrameRateLabel, CFormatDlg::kTvOutLabel,     CFormatDlg::kResolutionCombo,
    CFormatDlg::kFrameRateCombo, CFormatDlg::kTvOutCombo,     CFormatDlg::kDeviceApply,
    CFormatDlg::kAudioLabel,     CFormatDlg::kAudioUnused,    CFormatDlg::kMicrophoneCombo,
    CFormatDlg::kLevelGroup,     CFormatDlg::kLevelLabelX,    CFormatDlg::kLevelLabelY,
    CFormatDlg::kLevelLabelZ,    CFormatDlg::kAxisLabel1,     CFormatDlg::kAxisButton,
    CFormatDlg::kAxisLabel2,     CFormatDlg::kLevelTrackbarX, CFormatDlg::kLevelTrackbarY,
    CFormatDlg::kLevelTrackbarZ, CFormatDlg::kLevelEditX,     CFormatDlg::kLevelEditY,
    CFormatDlg::kLevelEditZ,     CFormatDlg::kTimeZoneGroup,  CFormatDlg::kTimeZoneCombo,
    CFormatDlg::kTimeZoneApply,  CFormatDlg::kAutoPlayGroup,  CFormatDlg::kAutoPlayCombo,
    CFormatDlg::kAutoPlayApply,  CFormatDlg::kLanguageCombo,  CFormatDlg::kLanguageApply,
};

// The statics and map switches no tool of this program shows.
constexpr int kUnusedStatics[] = {CFormatDlg::kShockMapLabel,       CFormatDlg::kMapAxisCheckX,
                                  CFormatDlg::kMapAxisCheckY,       CFormatDlg::kMapAxisCheckZ,
                                  CFormatDlg::kMapDriveAssistCheck, CFormatDlg::kMapStatic};

// The controls that take the main window's font.
constexpr int kMainFontControls[] = {
    CFormatDlg::kSettingTab,
    CFormatDlg::kButtonList,
    CFormatDlg::kSettingList,
    CFormatDlg::kDriveCombo,
    CFormatDlg::kTabStatic,
    CFormatDlg::kDriveLabel,
    CFormatDlg::kOldPasswordLabel,
    CFormatDlg::kNewPasswordLabel,
    CFormatDlg::kConfirmPasswordLabel,
    CFormatDlg::kOldPasswordEdit,
    CFormatDlg::kNewPasswordEdit,
    CFormatDlg::kConfirmPasswordEdit,
    CFormatDlg::kApplyPassword,
    CFormatDlg::kFormatButton,
    CFormatDlg::kFirmwareButton,
    CFormatDlg::kLanguageLabel,
    CFormatDlg::kLanguageCombo,
    CFormatDlg::kPasswordGroup,
    CFormatDlg::kSpeedTestButton,
    CFormatDlg::kAboutButton,
    CFormatDlg::kAutoThresholdButton,
    CFormatDlg::kShowLockPoint,
    CFormatDlg::kShowDriveAssistPoint,
    CFormatDlg::kLanguageApply,
    CFormatDlg::kApplyThresholds,
    CFormatDlg::kSaveSettingFile,
    CFormatDlg::kSetDefaultSettings,
    CFormatDlg::kShockMapLabel,
    CFormatDlg::kVersionGroup,
    CFormatDlg::kVersionText,
    CFormatDlg::kAxisCheckX,
    CFormatDlg::kAxisCheckY,
    CFormatDlg::kAxisCheckZ,
    CFormatDlg::kDriveAssistCheck,
    CFormatDlg::kParkingCheck,
    CFormatDlg::kSpeedOverCheck,
    CFormatDlg::kEmergencyCheck,
    CFormatDlg::kMapAxisCheckX,
    CFormatDlg::kMapAxisCheckY,
    CFormatDlg::kMapAxisCheckZ,
    CFormatDlg::kMapDriveAssistCheck,
    CFormatDlg::kCardGroup,
    CFormatDlg::kViewGroup,
    CFormatDlg::kDriveText,
};

// The last blank-separated word of a build date: its year.
std::u16string_view YearOf(std::u16string_view date)
{
    const size_t blank = date.rfind(u' ');
    return blank == std::u16string_view::npos ? date : date.substr(blank + 1);
}

}  // namespace

bool CFormatDlg::OnInitDialog()
{
    CDlgFontResizer resizer;
    FitTemplateLayout(resizer);
    ShowWindow(GetDlgItem(kProgress), SW_HIDE);
    FillDriveList();
    SetProgressColours();
    TestCardPassword();
    InitDeviceControls();
    FillMapSelectCombo();
    FillAutoPlayCombo();
    FillLanguageCombo();
    ApplyLanguageTexts();
    ReadBackupFolderIntoEdit();
    LoadMapOptions();
    HideLegacyControls();
    PlaceWindow();
    ShowWindow(GetDlgItem(kSpeedTestText), SW_HIDE);
    SubclassPasswordEdits();
    InitThresholdList();
    // The template's layout stays; its fonts go back now, before the main window's font is
    // given, which the resizer's end would otherwise take away again.
    resizer.Restore();
    ApplyMainFont();
    CheckEventSwitches();
    ShowVersionText();
    HideUnusedStatics();
    return true;
}

// The window has a fixed size in pixels while the template's font comes out at the size of the
// face substituted for its stored name: when the shown part of the template laid out at 96 DPI
// does not fit the window, it is laid out again at a lower density until it does (font sizes
// are whole pixels, so one step may not be enough).
void CFormatDlg::FitTemplateLayout(CDlgFontResizer& resizer)
{
    double dpi = kTemplateDpi;
    for (int attempt = 0; attempt < kFitAttempts; ++attempt) {
        if (!resizer.SetFont(nullptr, Handle(), kTemplateId, dpi))
            return;
        Rect client, window;
        GetClientRect(Handle(), &client);
        GetWindowRect(Handle(), &window);
        const double frameWidth = (window.right - window.left) - (client.right - client.left);
        const double shownWidth = client.right - client.left;
        const double shownHeight = (client.bottom - client.top) * double(kShownHeightUnits) / kTemplateHeightUnits;
        if (shownWidth <= 0 || shownHeight <= 0)
            return;
        const double widthFit = (kWindowWidth - frameWidth) / shownWidth;
        const double fit = std::min(widthFit, kClientHeight / shownHeight);
        if (fit >= 1.0) {
            StretchAcross(widthFit);
            return;
        }
        dpi *= fit;
    }
}

// A face taller than it is wide leaves the window's width partly unused once the height fits:
// the controls spread across it, which gives their texts the room the face wants.
void CFormatDlg::StretchAcross(double factor)
{
    if (factor <= 1.0)
        return;
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        Rect place;
        GetWindowRect(child, &place);
        Point corner{place.left, place.top};
        ScreenToClient(Handle(), &corner);
        const int left = static_cast<int>(std::lround(corner.x * factor));
        const int right = static_cast<int>(std::lround((corner.x + place.right - place.left) * factor));
        MoveWindow(child, left, corner.y, right - left, place.bottom - place.top, false);
    }
}

CTextProgressCtrl* CFormatDlg::Progress() const
{
    return Control::Get<CTextProgressCtrl>(GetDlgItem(kProgress));
}

void CFormatDlg::SetProgressColours()
{
    SendMessage(GetDlgItem(kProgress), PBM_SETBKCOLOR, 0, kProgressTrough);
    if (CTextProgressCtrl* progress = Progress())
        progress->SetForeColour(kProgressBar);
}

// The card in the drive choice is asked whether it takes the main window's password; a card
// that opens without one needs no old password. Asked again whenever the choice changes, so
// the answer is always the chosen card's.
void CFormatDlg::TestCardPassword()
{
    m_bPasswordAccepted = false;
    const ComboBox* combo = DriveCombo();
    if (!combo || combo->CurSel() < 0)
        return;
    const std::u16string password = m_host.CardPassword();
    m_bPasswordAccepted = CheckCardPassword(m_app, PasswordCheck::Valid, m_host.Library(), m_host.Controller(),
                                            combo->ItemText(combo->CurSel()), password);
    EnableWindow(GetDlgItem(kOldPasswordEdit), !(m_bPasswordAccepted && password.empty()));
}

void CFormatDlg::FillMapSelectCombo()
{
    ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(kMapSelectCombo));
    if (!combo)
        return;
    combo->ResetContent();
    combo->AddString(m_app.LoadLangString(toolbox::kGoogleMap));
    combo->AddString(m_app.LoadLangString(toolbox::kChinaMap));
    combo->SetCurSel(m_host.MapSelect());
}

void CFormatDlg::FillAutoPlayCombo()
{
    ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(kAutoPlayCombo));
    if (!combo)
        return;
    combo->AddString(m_app.LoadLangString(toolbox::kAutoPlayOpen));
    combo->AddString(m_app.LoadLangString(toolbox::kAutoPlayOff));
    combo->SetCurSel(0);
}

void CFormatDlg::ReadBackupFolderIntoEdit()
{
    SetDlgItemText(Handle(), kBackupFolderEdit, ReadOutputFolder(m_app.m_settingsPath));
}

void CFormatDlg::HideLegacyControls()
{
    for (int id : kLegacyControls)
        ShowWindow(GetDlgItem(id), SW_HIDE);
}

// A fixed size, centred on the owner (the main window).
void CFormatDlg::PlaceWindow()
{
    const int height = kClientHeight + GetSystemMetrics(SM_CYCAPTION);
    Rect around;
    const HWND owner = GetWindow(Handle(), GW_OWNER);
    if (!owner || !GetWindowRect(owner, &around))
        GetWindowRect(Handle(), &around);
    const int centreX = (around.left + around.right) / 2;
    const int centreY = (around.top + around.bottom) / 2;
    MoveWindow(Handle(), centreX - kWindowWidth / 2, centreY - height / 2, kWindowWidth, height, true);
}

void CFormatDlg::ApplyMainFont()
{
    const HFONT font = m_host.Font();
    if (!font)
        return;
    SetWindowFont(Handle(), font, false);
    for (int id : kMainFontControls)
        SetWindowFont(GetDlgItem(id), font, false);
}

void CFormatDlg::ShowVersionText()
{
    std::u16string text = kVersionWord;
    text += kToolBoxVersion;
    text += u"\n";
    text += kNoticeText;
    text += YearOf(kToolBoxBuildDate);
    SetDlgItemText(Handle(), kVersionText, text);
}

void CFormatDlg::HideUnusedStatics()
{
    for (int id : kUnusedStatics)
        ShowWindow(GetDlgItem(id), SW_HIDE);
}

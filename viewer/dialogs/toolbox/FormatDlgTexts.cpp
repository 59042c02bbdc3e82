/*
 * Gives the dialog's controls their texts in the chosen language and lets the person change that
 * language. Tables pair control ids with string ids, and one loop loads each string and sets it.
 * The language id is kept in m_app.m_wLangID, which has to be set before the texts are applied.
 * FillLanguageCombo keeps the offered languages in m_langRows in the combo's order, and
 * OnApplyLanguage uses the chosen row to find the id again.
 */
#include "dialogs/toolbox/FormatDlg.h"

#include "dialogs/DialogStringIds.h"
#include "app/ViewerApp.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/core/UserLanguage.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform;
using namespace dialogstrings::toolbox;

namespace {

// Controls are written with CFormatDlg::, texts without a prefix, from dialogstrings::toolbox.
// Some names exist in both, such as kShowLockPoint and kProgress, so dropping the prefix in the
// first column would silently pick the string id. Inside the member functions it is the other way
// round: there the plain name finds the class's control id first.
struct ControlText {
    int control;
    uint32_t text;
};

// The labels of the card tools and of the older tools.
constexpr ControlText kToolTexts[] = {
    {CFormatDlg::kCardGroup, kCardSettings},
    {CFormatDlg::kFormatButton, kFormatCard},
    {CFormatDlg::kRemoveFormatButton, kRemoveFormat},
    {CFormatDlg::kFirmwareButton, kFirmwareUpload},
    {CFormatDlg::kBackupGroup, kBackupFolder},
    {CFormatDlg::kBackupSelect, kSelect},
    {CFormatDlg::kDeviceGroup, kDeviceSetting},
    {CFormatDlg::kTvOutLabel, kTvOut},
    {CFormatDlg::kDateLabel, kDateTime},
    {CFormatDlg::kDeviceApply, kSettingToCard},
    {CFormatDlg::kPasswordGroup, kPasswordSetting},
    {CFormatDlg::kOldPasswordLabel, kOldPassword},
    {CFormatDlg::kNewPasswordLabel, kNewPassword},
    {CFormatDlg::kConfirmPasswordLabel, kConfirmPassword},
    {CFormatDlg::kApplyPassword, kApply},
    {CFormatDlg::kDriveLabel, kDriveSelection},
    {CFormatDlg::kMapGroup, kGoogleMap},
    {CFormatDlg::kMapShowWindow, kShowWindow},
    {CFormatDlg::kMapDefaultVisible, kDefaultVisible},
    {CFormatDlg::kMapShowGpsInfo, kShowGpsInfo},
    {CFormatDlg::kRepairGroup, kRepairVideo},
    {CFormatDlg::kRepairButton, kRepair},
    {CFormatDlg::kAboutButton, kVersionInformation},
    {CFormatDlg::kVideoLabel, kVideo},
    {CFormatDlg::kResolutionLabel, kResolution},
    {CFormatDlg::kFrameRateLabel, kFrameRate},
    {CFormatDlg::kAudioLabel, kAudio},
    {CFormatDlg::kLevelGroup, kAccelerationGraph},
    {CFormatDlg::kAxisLabel1, kAxis},
    {CFormatDlg::kAxisButton, kAxis},
    {CFormatDlg::kAxisLabel2, kAxis},
    {CFormatDlg::kTimeZoneGroup, kTimezoneSetting},
    {CFormatDlg::kTimeZoneApply, kSettingToCard},
    {CFormatDlg::kMapSelectApply, kApply},
    {CFormatDlg::kMapSelectGroup, kMapOptions},
};

// The speed test, auto play, language and crash-level labels.
constexpr ControlText kSettingTexts[] = {
    {CFormatDlg::kSpeedTestGroup, kSpeedTest},
    {CFormatDlg::kSpeedTestButton, kSpeedTest},
    {CFormatDlg::kAutoPlayApply, kApply},
    {CFormatDlg::kAutoPlayGroup, kAutoPlaySetting},
    {CFormatDlg::kLanguageApply, kApply},
    {CFormatDlg::kLanguageLabel, kLanguage},
    {CFormatDlg::kApplyThresholds, kApply},
    {CFormatDlg::kViewGroup, kViewSetting},
    {CFormatDlg::kAutoThresholdButton, kPreserved},
    {CFormatDlg::kShowLockPoint, kShowLockPoint},
    {CFormatDlg::kShowDriveAssistPoint, kShowDriveAssistPoint},
    {CFormatDlg::kProgressLabel, kProgress},
};

// The version group and the event switches of the graph and the map.
constexpr ControlText kViewTexts[] = {
    {CFormatDlg::kVersionGroup, kVersionInformation},
    {CFormatDlg::kDriveAssistCheck, kDriveSupport},
    {CFormatDlg::kParkingCheck, kParkingWatch},
    {CFormatDlg::kEmergencyCheck, kEmergencyStop},
    {CFormatDlg::kSpeedOverCheck, kSpeedOver},
    {CFormatDlg::kAxisCheckX, kXAxis},
    {CFormatDlg::kAxisCheckY, kYAxis},
    {CFormatDlg::kAxisCheckZ, kZAxis},
};

// These controls are also in the initialisation's list of unused statics. Setting their text does
// not make them visible.
constexpr ControlText kMapSwitchTexts[] = {
    {CFormatDlg::kShockMapLabel, kShockedPointMap}, {CFormatDlg::kMapDriveAssistCheck, kDriveSupport},
    {CFormatDlg::kMapAxisCheckX, kXAxis},           {CFormatDlg::kMapAxisCheckY, kYAxis},
    {CFormatDlg::kMapAxisCheckZ, kZAxis},
};

// Shown again after a language change: the language group, the speed test, About, the
// password group and the format and firmware buttons.
constexpr int kShownAfterLanguage[] = {
    CFormatDlg::kLanguageCombo,    CFormatDlg::kSpeedTestButton,      CFormatDlg::kLanguageLabel,
    CFormatDlg::kAboutButton,      CFormatDlg::kPasswordGroup,        CFormatDlg::kOldPasswordLabel,
    CFormatDlg::kNewPasswordLabel, CFormatDlg::kConfirmPasswordLabel, CFormatDlg::kOldPasswordEdit,
    CFormatDlg::kNewPasswordEdit,  CFormatDlg::kConfirmPasswordEdit,  CFormatDlg::kApplyPassword,
    CFormatDlg::kFormatButton,     CFormatDlg::kFirmwareButton,
};

}  // namespace

// Runs during initialisation and again after each language change, so whatever it does must bear
// repeating.
void CFormatDlg::ApplyLanguageTexts()
{
    // Generic because each table is an array type of its own length; the reference keeps that
    // length for the loop.
    const auto apply = [this](const auto& texts) {
        for (const ControlText& entry : texts)
            SetDlgItemText(Handle(), entry.control, m_app.LoadLangString(entry.text));
    };
    SetWindowText(Handle(), m_app.LoadLangString(kCaption));
    apply(kToolTexts);
    // The combo's items are translated strings, so it is emptied and filled again. The selection
    // goes back to the host's map choice, and a row picked but not yet applied is lost.
    FillMapSelectCombo();
    apply(kSettingTexts);
    ApplyDeviceTexts();
    ApplyThresholdTexts();
    if (const ComboBox* combo = DriveCombo(); combo && combo->CurSel() >= 0)
        ShowDriveText(combo->CurSel());
    apply(kViewTexts);
    // The axis switches are hidden on every run, and kShownAfterLanguage does not list them, so a
    // language change does not bring them back.
    for (int id : {kAxisCheckX, kAxisCheckY, kAxisCheckZ})
        ShowWindow(GetDlgItem(id), SW_HIDE);
    apply(kMapSwitchTexts);
}

// The languages offered; the UI language's row is chosen, English's when it has none.
void CFormatDlg::FillLanguageCombo()
{
    // Row n of m_langRows must be item n of the combo, because OnApplyLanguage looks the language
    // up by the selected index. Only the rows are cleared here, so the combo has to be empty on
    // entry, and it must not sort its items.
    m_langRows.clear();
    for (const LanguageEntry& entry : LanguageEntries())
        if (entry.enabled)
            m_langRows.push_back(entry);
    ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(kLanguageCombo));
    if (!combo)
        return;
    for (const LanguageEntry& entry : m_langRows)
        combo->AddString(entry.name);
    // Zero means that no language is set yet; the Windows user's default takes its place and is
    // stored for the whole application.
    if (m_app.m_wLangID == 0)
        m_app.m_wLangID = GetUserDefaultLangID();
    // The index of the language's row, or -1 when it is not offered: with three rows and a match
    // in the last, 2.
    const auto rowOf = [this](uint16_t langId) {
        const auto found = std::find_if(m_langRows.begin(), m_langRows.end(),
                                        [langId](const LanguageEntry& entry) { return entry.langId == langId; });
        return found == m_langRows.end() ? -1 : static_cast<int>(found - m_langRows.begin());
    };
    int row = rowOf(m_app.m_wLangID);
    // The fallback is written to the application too, so the texts loaded afterwards agree with
    // the chosen row. If English is not enabled either, row stays -1 and the combo shows no
    // selection.
    if (row < 0) {
        m_app.m_wLangID = kEnglishLangId;
        row = rowOf(m_app.m_wLangID);
    }
    combo->SetCurSel(row);
}

void CFormatDlg::OnApplyLanguage()
{
    const ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(kLanguageCombo));
    const int row = combo ? combo->CurSel() : -1;
    // Without a selection, or with a row beyond m_langRows, the current language stays.
    if (row < 0 || static_cast<size_t>(row) >= m_langRows.size())
        return;
    // Set before any text is loaded; the dialog follows first, then the main window.
    m_app.m_wLangID = m_langRows[static_cast<size_t>(row)].langId;
    ApplyLanguageTexts();
    m_host.ReloadTexts();
    // Each control is raised in turn, so later entries end up above earlier ones: the password
    // labels and edits come after their group and lie over it. SW_SHOW also reveals the language
    // combo, which HideLegacyControls hides at the start.
    for (int id : kShownAfterLanguage) {
        BringWindowToTop(GetDlgItem(id));
        ShowWindow(GetDlgItem(id), SW_SHOW);
    }
}

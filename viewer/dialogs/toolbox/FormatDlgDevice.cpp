/*
 * Carries the recorder's settings between the dialog's controls, the library and a setting file on
 * the card. The device settings and the time zone are sent straight to the library, and
 * ReportCardWrite tells the user the answer. The setting file takes a longer path: LoadSettingFile
 * parses it into m_settingTable, the list shows and edits the values, and BuildSettingFile turns
 * the list's rows back into bytes. Between tab changes those bytes wait in m_pSettingFileWork,
 * while m_pSettingFileRead keeps the file as it came from the card. Only SaveSettingFile writes
 * the file to the card.
 */
#include "dialogs/toolbox/FormatDlg.h"

#include "dialogs/DialogStringIds.h"
#include "app/LangStrings.h"
#include "dialogs/PasswordChecks.h"
#include "dialogs/toolbox/SettingFile.h"
#include "dialogs/toolbox/SettingLabels.h"
#include "dialogs/toolbox/TimeZoneChoices.h"
#include "dialogs/toolbox/ToolNotice.h"
#include "app/ViewerApp.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/Trackbar.h"
#include "platform/core/CardRootFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <array>
#include <string>

// The recorder's device settings, its time zone and the device setting file's page.

using namespace platform;

namespace {

// The message naming the part of a card the card-write guard found damaged, or saying, as the
// card's opening does, that it is not in the recorder's format.
uint32_t DamagedCardMessage(CardLayoutFault fault)
{
    // None shares the file table's text only to give the switch an end; SaveSettingFile calls this
    // for a real fault alone.
    switch (fault) {
    case CardLayoutFault::PartitionTable: return dialogstrings::devicesettings::kDamagedPartitionTable;
    case CardLayoutFault::BootSector: return dialogstrings::devicesettings::kDamagedBootSector;
    case CardLayoutFault::NotRecorderCard: return dialogstrings::kNotFormattedMessage;
    case CardLayoutFault::FileTable:
    case CardLayoutFault::None: break;
    }
    return dialogstrings::devicesettings::kDamagedFileTable;
}

// Why the device setting file could not be read: too large to be the recorder's, a broken
// cluster chain in the first volume's file table, or no such file.
uint32_t SettingFileReadMessage(uint32_t error)
{
    // Whatever error is neither of the two named ones is reported as a missing file.
    switch (error) {
    case kErrorFileTooLarge: return dialogstrings::devicesettings::kSettingFileTooLarge;
    case kErrorFileCorrupt: return dialogstrings::devicesettings::kDamagedFileTable;
    default: return dialogstrings::devicesettings::kSettingFileMissing;
    }
}

// The values serve as tab positions and as indexes into kPageTitles, so the order here, the order
// of the titles and the order of insertion must stay the same. kPageCount must stay last, since it
// is the number of pages.
enum TabPage : int { kDriveRecorderPage, kViewSettingPage, kOthersPage, kPageCount };

// The device-setting combos and their two choices each; the first is chosen at the start.
struct DeviceChoices {
    int combo;
    std::array<const char16_t*, 2> items;
};
// An item's position is the value the library receives: PAL is sent as 1 and NTSC as 0. Swapping
// two texts would therefore change what is written, not just what is shown.
constexpr DeviceChoices kDeviceCombos[] = {
    {CFormatDlg::kTvOutCombo, {u"NTSC", u"PAL"}},
    {CFormatDlg::kResolutionCombo, {u"720P", u"VGA"}},
    {CFormatDlg::kFrameRateCombo, {u"30", u"15"}},
    {CFormatDlg::kMicrophoneCombo, {u"On", u"Off"}},
};

// The G-sensor levels, each a trackbar whose position its edit shows.
struct LevelControl {
    int trackbar;
    int edit;
};
constexpr LevelControl kLevels[] = {
    {CFormatDlg::kLevelTrackbarX, CFormatDlg::kLevelEditX},
    {CFormatDlg::kLevelTrackbarY, CFormatDlg::kLevelEditY},
    {CFormatDlg::kLevelTrackbarZ, CFormatDlg::kLevelEditZ},
};
// Both ends can be chosen, and the whole range fits the uint8_t in which OnDeviceSetting passes a
// level.
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 20;

constexpr uint32_t kPageTitles[kPageCount] = {dialogstrings::devicesettings::kDriveRecorderPage,
                                              dialogstrings::toolbox::kViewSetting,
                                              dialogstrings::devicesettings::kOthersPage};

// What each page of the setting tab shows.
constexpr int kDriveRecorderControls[] = {CFormatDlg::kSettingList, CFormatDlg::kSaveSettingFile,
                                          CFormatDlg::kSetDefaultSettings};
constexpr int kViewSettingControls[] = {CFormatDlg::kAutoThresholdButton, CFormatDlg::kShowDriveAssistPoint,
                                        CFormatDlg::kApplyThresholds, CFormatDlg::kButtonList};
constexpr int kOthersControls[] = {
    CFormatDlg::kPasswordGroup,        CFormatDlg::kOldPasswordLabel, CFormatDlg::kNewPasswordLabel,
    CFormatDlg::kConfirmPasswordLabel, CFormatDlg::kOldPasswordEdit,  CFormatDlg::kNewPasswordEdit,
    CFormatDlg::kConfirmPasswordEdit,  CFormatDlg::kApplyPassword,    CFormatDlg::kFormatButton,
    CFormatDlg::kFirmwareButton,       CFormatDlg::kLanguageLabel,    CFormatDlg::kLanguageCombo,
    CFormatDlg::kLanguageApply,        CFormatDlg::kSpeedTestButton,  CFormatDlg::kAboutButton,
};

// Gives -1 when there is no combo behind the handle, a value no real item has; OnTimeZoneSetting
// relies on this to stop before it looks up the hours.
int Selection(HWND combo)
{
    const ComboBox* control = Control::Get<ComboBox>(combo);
    return control ? control->CurSel() : -1;
}

// Gives 0 without a trackbar, which lies below kLowestLevel and so is no level a user can set.
int LevelOf(HWND trackbar)
{
    const Trackbar* control = Control::Get<Trackbar>(trackbar);
    return control ? control->Position() : 0;
}

}  // namespace

void CFormatDlg::InitDeviceControls()
{
    for (const DeviceChoices& choices : kDeviceCombos) {
        if (ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(choices.combo))) {
            for (const char16_t* item : choices.items)
                combo->AddString(item);
            combo->SetCurSel(0);
        }
    }
    for (const LevelControl& level : kLevels) {
        if (Trackbar* trackbar = Control::Get<Trackbar>(GetDlgItem(level.trackbar)))
            trackbar->SetRange(kLowestLevel, kHighestLevel, false);
    }
    if (ComboBox* zones = Control::Get<ComboBox>(GetDlgItem(kTimeZoneCombo))) {
        for (const std::u16string& zone : TimeZoneTexts())
            zones->AddString(zone);
        zones->SetCurSel(kDefaultTimeZoneItem);
    }
    if (TabControl* tab = Control::Get<TabControl>(GetDlgItem(kSettingTab))) {
        for (int page = 0; page < kPageCount; ++page)
            tab->InsertItem(page, {m_app.LoadLangString(kPageTitles[page])});
    }
    // The strings are set before the table is loaded. The label function holds its own copy of the
    // language id, so it depends neither on this dialog nor on a later change of m_wLangID.
    if (m_settingList.SubclassDlgItem(kSettingList, Handle())) {
        m_settingList.SetStrings(LangStringsOf(m_app.m_wLangID));
        const uint16_t language = m_app.m_wLangID;
        m_settingList.LoadTable(
            m_settingTable, [language](const std::u16string& text) { return TranslateSettingLabel(text, language); });
    }
}

// The settings sector of the card in the drive choice gets the device-setting controls' choices.
void CFormatDlg::OnDeviceSetting()
{
    // The map option is saved before the drive is checked, so it is stored even when no drive is
    // chosen and the device settings are not sent.
    const std::u16string root = DriveComboText();
    SaveMapEnableOption();
    if (root.empty()) {
        m_app.DoMessageBoxId(dialogstrings::kSelectDiskMessage, MB_ICONEXCLAMATION);
        return;
    }
    const auto choice = [this](int combo) { return static_cast<uint8_t>(Selection(GetDlgItem(combo))); };
    const auto level = [this](int trackbar) { return static_cast<uint8_t>(LevelOf(GetDlgItem(trackbar))); };
    // The argument order is resolution, frame rate, TV output, microphone, then the levels X, Y
    // and Z. With the combos as InitDeviceControls leaves them the first four are 0, 0, 0, 0;
    // choosing PAL and 15 makes them 0, 1, 1, 0.
    const int32_t result = m_host.Library().WZ_DeviceSetting_IF(
        m_host.Controller(), root.c_str(), choice(kResolutionCombo), choice(kFrameRateCombo), choice(kTvOutCombo),
        choice(kMicrophoneCombo), level(kLevelTrackbarX), level(kLevelTrackbarY), level(kLevelTrackbarZ));
    ReportCardWrite(result, root);
}

void CFormatDlg::OnTimeZoneSetting()
{
    const std::u16string root = DriveComboText();
    const int item = Selection(GetDlgItem(kTimeZoneCombo));
    // The item is tested here because TimeZoneHours takes it as an index; both cases end with the
    // same message and nothing is sent.
    if (root.empty() || item < 0) {
        m_app.DoMessageBoxId(dialogstrings::kSelectDiskMessage, MB_ICONEXCLAMATION);
        return;
    }
    ReportCardWrite(m_host.Library().WZ_TimeZoneSetting_IF(m_host.Controller(), root.c_str(), TimeZoneHours(item)),
                    root);
}

// Turns a library answer into one message: 0 is success, then come the answers CardRefusalNotice
// knows, and the rest ask the user to check the disk. The root must not be empty, since its first
// character names the drive; both callers return earlier when it is.
void CFormatDlg::ReportCardWrite(int32_t result, const std::u16string& root)
{
    if (result == 0) {
        m_app.DoMessageBoxId(dialogstrings::devicesettings::kDeviceSettingDone, MB_ICONINFORMATION);
        return;
    }
    if (const auto refusal = CardRefusalNotice(result)) {
        ShowToolNotice(m_app, *refusal, root);
        return;
    }
    m_app.DoMessageBox(NameDrive(m_app.LoadLangString(dialogstrings::kCheckDiskMessage), root.front()),
                       MB_ICONEXCLAMATION);
}

// Copies the position into the matching edit whenever the trackbar is about to draw, so the number
// follows the thumb without a handler for scroll messages. The result 0 is CDRF_DODEFAULT, which
// leaves the drawing to the control.
LRESULT CFormatDlg::OnLevelTrackbarDraw(const NMHDR& header)
{
    for (const LevelControl& level : kLevels) {
        if (level.trackbar == static_cast<int>(header.idFrom))
            SetDlgItemText(Handle(), level.edit, ToUtf16(std::to_string(LevelOf(header.hwndFrom))));
    }
    return 0;
}

// The device setting file goes with the pages: read into the list on the "Drive Recorder" page
// (from the card until it has been read once), built from the list when another page is chosen.
LRESULT CFormatDlg::OnTabChanged(const NMHDR& header)
{
    const TabControl* tab = Control::Get<TabControl>(header.hwndFrom);
    // Without a tab control the page is -1, which matches no page, so ShowTabPage then hides the
    // controls of all three.
    const int page = tab ? tab->Selection() : -1;
    if (page == kDriveRecorderPage) {
        // A failed read leaves this buffer empty, so the next visit to the page tries the card
        // again; after a successful read of a non-empty file the card is not asked a second time.
        if (m_pSettingFileRead.empty())
            LoadSettingFile();
        // The working copy is parsed rather than the file as read, so edits made before leaving
        // the page come back with it.
        if (!m_pSettingFileWork.empty()) {
            ParseSettingFile(m_settingTable, m_pSettingFileWork.data(), m_pSettingFileWork.size());
            m_settingList.LoadValues(m_settingTable);
        }
    } else if (page == kViewSettingPage || page == kOthersPage) {
        // Keeps the list's current values in memory only. Without this step a return to the first
        // page would load the older bytes over the user's edits.
        m_pSettingFileWork = BuildSettingFile();
    }
    ShowTabPage(page);
    return 0;
}

void CFormatDlg::ShowTabPage(int page)
{
    // The button list lives inside the tab control.
    const auto control = [this](int id) {
        // A control that is not a direct child of the dialog is looked up among the children of
        // the tab control.
        const HWND child = GetDlgItem(id);
        return child ? child : ::GetDlgItem(GetDlgItem(kSettingTab), id);
    };
    const auto show = [&control](const auto& controls, bool shown) {
        for (int id : controls)
            ShowWindow(control(id), shown ? SW_SHOW : SW_HIDE);
    };
    // Each group is shown or hidden by its own comparison, so at most one page is visible. The
    // setting list places its controls last, after it has been shown.
    show(kOthersControls, page == kOthersPage);
    show(kViewSettingControls, page == kViewSettingPage);
    show(kDriveRecorderControls, page == kDriveRecorderPage);
    if (page == kDriveRecorderPage)
        m_settingList.PlaceAllControls();
}

// The result can be dropped because SaveSettingFile has already told the user about success or
// failure.
void CFormatDlg::OnSaveSettingFile()
{
    SaveSettingFile();
}

// Changes the list alone; the card keeps its old settings until SaveSettingFile runs.
void CFormatDlg::OnSetDefaultSettings()
{
    m_settingList.ResetToDefaults();
}

void CFormatDlg::ApplyDeviceTexts()
{
    if (TabControl* tab = Control::Get<TabControl>(GetDlgItem(kSettingTab))) {
        // InitDeviceControls inserts one tab for each title in the same order, so the tab's
        // position picks its title. Before that the count is 0 and nothing is done.
        for (int page = 0; page < tab->Count(); ++page) {
            // The item only points into this string, so it must live until SetItem returns; the
            // mask limits the change to the text.
            std::u16string title = m_app.LoadLangString(kPageTitles[page]);
            TCITEM item;
            item.mask = TCIF_TEXT;
            item.pszText = title.data();
            tab->SetItem(page, item);
        }
    }
    SetDlgItemText(Handle(), kSaveSettingFile, m_app.LoadLangString(dialogstrings::toolbox::kApply));
    SetDlgItemText(Handle(), kSetDefaultSettings, m_app.LoadLangString(dialogstrings::devicesettings::kSetDefault));
    m_settingList.SetStrings(LangStringsOf(m_app.m_wLangID));
    m_settingList.SetColumnTitles();
}

// Reads the card's device setting file into the table; the file as read and its working copy.
bool CFormatDlg::LoadSettingFile()
{
    const std::u16string root = DriveComboText();
    if (root.empty()) {
        m_app.DoMessageBoxId(dialogstrings::kSelectDiskMessage, MB_ICONEXCLAMATION);
        return false;
    }
    std::vector<uint8_t> file;
    // The card is addressed by the first character of the root, E for a root such as E:\. On
    // failure the table and both buffers keep what they held.
    if (!ReadCardRootFile(static_cast<char>(root.front()), ToUtf8(kSettingFileName), kMaxSettingFileBytes, file)) {
        // The error is fetched at once, before loading the text or showing the box can replace it.
        const uint32_t message = SettingFileReadMessage(LastError());
        m_app.DoMessageBox(NameDrive(m_app.LoadLangString(message), root.front()), MB_ICONEXCLAMATION);
        return false;
    }
    ParseSettingFile(m_settingTable, file.data(), file.size());
    // The read copy must be taken before the move, which gives the bytes away to the working copy.
    m_pSettingFileRead = file;
    m_pSettingFileWork = std::move(file);
    return true;
}

bool CFormatDlg::SaveSettingFile()
{
    const std::u16string root = DriveComboText();
    if (root.empty()) {
        m_app.DoMessageBoxId(dialogstrings::kSelectDiskMessage, MB_ICONEXCLAMATION);
        return false;
    }
    // The bytes are built afresh from the list, so edits count even if the user never left the
    // page.
    const std::vector<uint8_t> file = SettingFileContents(BuildSettingFile());
    // Starts as None so that a write failing for another reason is told apart from a damaged
    // layout. A fault that was set decides the message; only without one is the last error asked,
    // and there a full disk has its own text and the rest share the last one.
    CardLayoutFault fault = CardLayoutFault::None;
    if (!WriteCardRootFile(static_cast<char>(root.front()), ToUtf8(kSettingFileName), file.data(), file.size(),
                           &fault)) {
        if (fault != CardLayoutFault::None)
            m_app.DoMessageBox(NameDrive(m_app.LoadLangString(DamagedCardMessage(fault)), root.front()),
                               MB_ICONEXCLAMATION);
        else if (LastError() == kErrorDiskFull)
            m_app.DoMessageBoxId(dialogstrings::devicesettings::kNoRoomOnCard, MB_ICONEXCLAMATION);
        else
            m_app.DoMessageBoxId(dialogstrings::devicesettings::kCardLocked, MB_ICONEXCLAMATION);
        return false;
    }
    m_app.DoMessageBoxId(dialogstrings::devicesettings::kDeviceSettingDone, MB_ICONEXCLAMATION);
    return true;
}

// Collects the rows in list order and hands them over with the table and the file as read, which
// is empty if none was loaded. The leading :: is needed: inside the class the plain name finds
// this member, which takes no arguments.
std::vector<uint8_t> CFormatDlg::BuildSettingFile() const
{
    std::vector<SettingRowValue> rows;
    for (int row = 0; row < m_settingList.RowCount(); ++row)
        rows.push_back(m_settingList.ReadRow(row));
    return ::BuildSettingFile(m_settingTable, rows, m_pSettingFileRead);
}

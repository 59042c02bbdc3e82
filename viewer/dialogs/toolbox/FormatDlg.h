#pragma once

#include "controls/BtnListCtrl/BtnListCtrl.h"
#include "dialogs/toolbox/FirmwareUpload.h"
#include "app/LanguageEntry.h"
#include "dialogs/toolbox/SettingTable.h"
#include "dialogs/toolbox/PasswordChange.h"
#include "dialogs/toolbox/ToolBoxHost.h"
#include "dialogs/toolbox/ToolPasswordEdit.h"

#include "controls/SettingCtrl/SettingCtrl.h"
#include "dialogs/toolbox/ToolJobParam.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Thread.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDlgFontResizer;
class CTextProgressCtrl;
class CFormatDlg;
class ViewerApp;

namespace platform {
class ComboBox;
}

namespace cardtool {
enum class CardTool;
}

// The ToolBox: the card tools over the recorder's card (format, firmware, password) and the
// view switches of the graph and the map. Most of its older tools stay in the template hidden,
// with their handlers in place. Some operations (the backup folder, the repair) also work on an
// object whose window is never made.
class CFormatDlg : public platform::Dialog {
public:
    static constexpr int kTemplateId = 207;

    enum ControlId : int {
        // Shown.
        kViewGroup = 1141,
        kDriveAssistCheck = 1165,
        kParkingCheck = 1166,
        kEmergencyCheck = 1167,
        kSpeedOverCheck = 1168,
        kVersionGroup = 1173,
        kVersionText = 1121,
        kCardGroup = 1037,
        kDriveLabel = 1149,
        kDriveCombo = 1049,
        kDriveText = 1174,
        kFormatButton = 1029,
        kFirmwareButton = 1103,
        kPasswordGroup = 1040,
        kOldPasswordLabel = 1045,
        kOldPasswordEdit = 1024,
        kNewPasswordLabel = 1046,
        kNewPasswordEdit = 1025,
        kConfirmPasswordLabel = 1047,
        kConfirmPasswordEdit = 1033,
        kApplyPassword = 1000,
        // Shown while a job runs.
        kProgress = 1061,
        // Hidden: backup folder, device settings, G-sensor levels, time zone, map window, repair.
        kBackupGroup = 1038,
        kBackupFolderEdit = 1010,
        kBackupSelect = 1104,
        kDeviceGroup = 1039,
        kDeviceApply = 1001,
        kTvOutCombo = 1026,
        kDatePicker = 1027,
        kTimePicker = 1028,
        kDateLabel = 1043,
        kTvOutLabel = 1044,
        kResolutionCombo = 1097,
        kFrameRateCombo = 1098,
        kResolutionLabel = 1099,
        kFrameRateLabel = 1100,
        kVideoLabel = 1101,
        kAudioLabel = 1106,
        kAudioUnused = 1108,
        kMicrophoneCombo = 1107,
        kLevelGroup = 1119,
        kLevelTrackbarX = 1109,
        kLevelTrackbarY = 1110,
        kLevelTrackbarZ = 1111,
        kLevelLabelX = 1112,
        kLevelLabelY = 1113,
        kLevelLabelZ = 1114,
        kLevelEditX = 1115,
        kLevelEditY = 1036,
        kLevelEditZ = 1116,
        kAxisLabel1 = 1122,
        kAxisButton = 1129,
        kAxisLabel2 = 1130,
        kTimeZoneGroup = 1120,
        kTimeZoneCombo = 1117,
        kTimeZoneApply = 1118,
        kMapGroup = 1041,
        kMapShowWindow = 1031,
        kMapDefaultVisible = 1032,
        kMapShowGpsInfo = 1034,
        kRepairGroup = 1042,
        kRepairButton = 1004,
        kFirmwareGroup = 1123,
        kFirmware120M = 1124,
        kFirmware125M = 1125,
        kMapSelectGroup = 1128,
        kMapSelectCombo = 1126,
        kMapSelectApply = 1127,
        kSpeedTestGroup = 1132,
        kSpeedTestButton = 1133,
        kSpeedTestText = 1134,
        kAutoPlayGroup = 1131,
        kAutoPlayCombo = 1135,
        kAutoPlayApply = 1136,
        kLanguageLabel = 1137,
        kLanguageCombo = 1138,
        kLanguageApply = 1139,
        kRemoveFormatButton = 1030,
        kAboutButton = 1013,
        // Hidden: crash levels, the setting pages, the map's axis switches.
        kCrashLevelCombo = 1140,
        kAutoThresholdButton = 1142,
        kCrashLevelText1 = 1143,
        kCrashLevelText2 = 1144,
        kApplyThresholds = 1145,
        kShowLockPoint = 1146,
        kShowDriveAssistPoint = 1147,
        kProgressLabel = 1148,
        kSettingTab = 1154,
        kButtonList = 1155,
        kSettingList = 1156,
        kSaveSettingFile = 1157,
        kSetDefaultSettings = 1158,
        kTabStatic = 1159,
        kMapStatic = 1161,
        kShockMapLabel = 1176,
        kAxisCheckX = 1162,
        kAxisCheckY = 1163,
        kAxisCheckZ = 1164,
        kMapDriveAssistCheck = 1172,
        kMapAxisCheckX = 1169,
        kMapAxisCheckY = 1170,
        kMapAxisCheckZ = 1171,
    };
    // The command ranges the event switches and the map's switches send.
    static constexpr int kEventFilterFirst = kAxisCheckX;
    static constexpr int kEventFilterLast = kSpeedOverCheck;
    static constexpr int kNoOperationFirst = kMapAxisCheckX;
    static constexpr int kNoOperationLast = kMapDriveAssistCheck;

    // The dialog's own messages, posted by its workers when a job ends.
    static constexpr uint32_t WM_TOOL_FINISHED_EXIT = 0x2340;
    static constexpr uint32_t WM_TOOL_FINISHED_ENABLE = 0x2341;
    static constexpr uint32_t WM_TOOL_FINISHED_IDLE = 0x2342;

    // The window's size in pixels: this width, and this height below the caption.
    static constexpr int kWindowWidth = 800;
    static constexpr int kClientHeight = 398;

    // The drives the system has, as the drive choice lists them (the drive table, unless a test
    // gives its own).
    using DriveSource = std::function<std::vector<platform::DriveInfo>()>;

    CFormatDlg(ViewerApp& app, ToolBoxHost& host);
    ~CFormatDlg() override;

    // Runs the ToolBox over the main window; IDOK or IDCANCEL.
    intptr_t DoModal();
    void SetDriveSource(DriveSource source) { m_driveSource = std::move(source); }

    // Whether the card tools changed the card: the main window resets its view when it is set.
    int32_t CardRewritten() const { return m_bCardRewritten; }
    // Whether a job runs (its worker holds this dialog).
    bool JobRunning() const { return m_pJobParam != nullptr; }
    // Whether the card in the drive choice took the main window's password.
    bool PasswordAccepted() const { return m_bPasswordAccepted; }

    // Operations that also work without a window.
    void OnSelectBackupFolder();
    void OnRepair();
    // The card password tests, each one question to the card in the drive: Verify tells the
    // person why the password does not open it; Valid and Usable say nothing, and Usable also
    // passes a drive that cannot be opened.
    bool VerifyPassword(const std::u16string& driveRoot, const std::u16string& password) const;
    bool IsPasswordValid(const std::u16string& driveRoot, const std::u16string& password) const;
    bool IsPasswordUsable(const std::u16string& driveRoot, const std::u16string& password) const;

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, platform::HWND control) override;
    void OnOK() override;
    void OnCancel() override;

private:
    friend struct FormatDlgRoutes;

    // --- window life, messages (FormatDlg.cpp) ---
    void OnClose();
    void OnNoOperation();
    void OnAbout();
    bool RouteCommand(int id, unsigned code);

    // --- initialisation (FormatDlgInit.cpp) ---
    void FitTemplateLayout(CDlgFontResizer& resizer);
    void StretchAcross(double factor);
    void HideLegacyControls();
    void PlaceWindow();
    void SetProgressColours();
    void TestCardPassword();
    void FillMapSelectCombo();
    void FillAutoPlayCombo();
    void ReadBackupFolderIntoEdit();
    void ApplyMainFont();
    void ShowVersionText();
    void HideUnusedStatics();
    CTextProgressCtrl* Progress() const;

    // --- texts and the language (FormatDlgTexts.cpp) ---
    void ApplyLanguageTexts();
    void FillLanguageCombo();
    void OnApplyLanguage();

    // --- the drive choice (FormatDlgDrives.cpp) ---
    void FillDriveList();
    void OnDriveSelChange();
    void ShowDriveText(int index);
    platform::ComboBox* DriveCombo() const;
    std::u16string DriveComboText() const;

    // --- format, format removal, speed test (FormatDlgJobs.cpp) ---
    void OnFormatCard();
    void OnRemoveCardFormat();
    void OnSpeedTest();
    platform::LRESULT OnToolFinishedExit(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnToolFinishedEnable(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnToolFinishedIdle(platform::WPARAM wParam, platform::LPARAM lParam);
    // The chosen drive's root into m_strJobDrive; false (after 304 when asked) without one.
    bool TakeJobDrive(bool sayWhenNone);
    void StartJob(cardtool::CardTool tool, platform::Thread& worker);

    // --- password and firmware (FormatDlgPassword.cpp) ---
    void OnSetPassword();
    void OnUploadFirmware();
    void OnUploadFirmware120M();
    void OnUploadFirmware125M();
    void SubclassPasswordEdits();
    void RestorePasswordEdits();
    PasswordTexts ReadPasswordTexts() const;
    void ClearPasswordEdits(PasswordEditsCleared which);
    void ShowPasswordOutcome(const PasswordChangeOutcome& outcome, const std::u16string& driveRoot);
    void UploadFirmwareFrom(const std::u16string& driveRoot, FirmwareSlot slot,
                            std::vector<std::pair<std::u16string, std::u16string>> filters);
    bool ChooseFirmwareFile(std::vector<std::pair<std::u16string, std::u16string>> filters, std::u16string* path);

    // --- device settings, time zone, setting file (FormatDlgDevice.cpp) ---
    void InitDeviceControls();
    void OnDeviceSetting();
    void OnTimeZoneSetting();
    platform::LRESULT OnLevelTrackbarDraw(const platform::NMHDR& header);
    platform::LRESULT OnTabChanged(const platform::NMHDR& header);
    void OnSaveSettingFile();
    void OnSetDefaultSettings();
    void ApplyDeviceTexts();
    void ReportCardWrite(int32_t result, const std::u16string& root);
    void ShowTabPage(int page);
    bool LoadSettingFile();
    bool SaveSettingFile();
    std::vector<uint8_t> BuildSettingFile() const;

    // --- thresholds, event switches, map options (FormatDlgThresholds.cpp) ---
    void LoadMapOptions();
    // Stores the map's default-visible box in the settings file; true, so that the tool that
    // runs it first goes on.
    bool SaveMapEnableOption();
    void InitThresholdList();
    void CheckEventSwitches();
    void OnEventFilterChanged(int id);
    void OnShowMapWindow();
    void OnDefaultVisible();
    void OnShowGpsInfo();
    void OnMapSelect();
    void OnApplyThresholds();
    void OnAutoThreshold();
    void OnCrashLevelSelChange();
    void ApplyThresholdTexts();

    ViewerApp& m_app;
    ToolBoxHost& m_host;
    DriveSource m_driveSource;

    // The running job's parameter block; none while no job runs.
    std::unique_ptr<ToolJobParam> m_pJobParam;
    // The drive root the running job works on.
    std::u16string m_strJobDrive;
    int32_t m_bCardRewritten = 0;
    // The enabled rows of the language list, in the language combo's order.
    std::vector<LanguageEntry> m_langRows;
    bool m_bPasswordAccepted = false;
    // The G-sensor threshold table (1155) on the setting tab.
    CBtnListCtrl m_btnList;

    // The recorder's settings as the setting list edits them, and the device setting file as read
    // from the card and as last built (empty while there is none).
    SettingTable m_settingTable = MakeSettingTable();
    CSettingCtrl m_settingList;
    std::vector<uint8_t> m_pSettingFileRead;
    std::vector<uint8_t> m_pSettingFileWork;
    // The filters of the old, new and confirmation password edits, in that order.
    std::array<ToolPasswordEdit, 3> m_passwordEdits;
    // The workers of the format, the format removal and the speed test; last, so that they are
    // waited for before anything their jobs use goes.
    platform::Thread m_formatThread;
    platform::Thread m_removeFormatThread;
    platform::Thread m_speedTestThread;
};

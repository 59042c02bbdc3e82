#pragma once

#include <cstdint>

// The string table ids that the source dialog, the card password prompt, their card checks,
// the about box and the card tools load.
namespace dialogstrings {

constexpr uint32_t kSaveText = 111;                // "Save"
constexpr uint32_t kPathText = 126;                // "PATH"
constexpr uint32_t kOkText = 128;                  // "Ok"
constexpr uint32_t kInvalidPasswordMessage = 185;  // "Input string is invalid as password."
constexpr uint32_t kPasswordCaption = 249;         // "input password"
constexpr uint32_t kSelectDiskMessage = 304;       // "Please select the disk."
constexpr uint32_t kFormatFinishedMessage = 306;   // "Format finished and this program will close."
constexpr uint32_t kFormatQuestion = 308;          // "Format this SD card?"
constexpr uint32_t kCheckDiskMessage = 314;        // names the drive in place of %c
constexpr uint32_t kWrongPasswordMessage = 321;
constexpr uint32_t kRemoveFormatFinishedMessage = 323;
constexpr uint32_t kRemoveFormatFailedMessage = 324;
constexpr uint32_t kRemoveFormatQuestion = 325;
constexpr uint32_t kCardLockedMessage = 328;  // "Please make sure your SD Card is UNLocked !! ..."
constexpr uint32_t kCardTooSmallMessage = 332;
constexpr uint32_t kFolderTitle = 335;  // "Select the backup folder"
constexpr uint32_t kNoPrivilegeMessage = 357;
constexpr uint32_t kSourceCaption = 401;     // "Open"
constexpr uint32_t kDiskText = 402;          // "SD card"
constexpr uint32_t kPasswordLabel = 403;     // "Password:"
constexpr uint32_t kAboutTitle = 411;        // "&About PVX Viewer"
constexpr uint32_t kBuildDateNotice = 9250;  // the build's date in place of %s
constexpr uint32_t kFileText = 32798;        // "FILE"

// The ToolBox's password change and firmware upload.
constexpr uint32_t kNotFormattedMessage = 301;      // "Disk not formatted !!"
constexpr uint32_t kUploadQuestion = 311;           // "Are you sure you want to upload the firmware ..."
constexpr uint32_t kUploadFinishedMessage = 312;    // "Firmware upload finished !!"
constexpr uint32_t kInvalidFileMessage = 313;       // "This is not a valid file !!"
constexpr uint32_t kMemoryMessage = 315;            // "Memory alloc failed !!"
constexpr uint32_t kPasswordSetMessage = 316;       // "Password setting finished !!"
constexpr uint32_t kEnterNewPasswordMessage = 317;  // "Please enter the new password and confirm it !!"
constexpr uint32_t kEnterOldPasswordMessage = 318;  // "Please enter the old password!!"
constexpr uint32_t kPasswordsDifferMessage = 319;
constexpr uint32_t kOldPasswordWrongMessage = 320;  // "The old password is not correct !!"
constexpr uint32_t kFirmwareFileTitle = 334;        // "Please select the BIN (.bin) file."
constexpr uint32_t kCardReadOnlyMessage = 9120;     // the card may be read but not written

// The ToolBox's captions and labels.
namespace toolbox {
constexpr uint32_t kCaption = 114;               // "Setting"
constexpr uint32_t kTimezoneSetting = 115;       // "Timezone Setting"
constexpr uint32_t kMapOptions = 117;            // "Map options"
constexpr uint32_t kChinaMap = 118;              // "China Map"
constexpr uint32_t kSpeedTest = 122;             // "SD card speed test"
constexpr uint32_t kFrameRate = 124;             // "Fram Rate :"
constexpr uint32_t kVideo = 125;                 // "Video"
constexpr uint32_t kAudio = 127;                 // "Audio"
constexpr uint32_t kApply = 129;                 // "Apply"
constexpr uint32_t kAxis = 131;                  // "Axis"
constexpr uint32_t kAutoPlayOpen = 106;          // "Open"
constexpr uint32_t kAutoPlaySetting = 144;       // "Auto Play Setting"
constexpr uint32_t kAutoPlayOff = 145;           // "Off"
constexpr uint32_t kLanguage = 155;              // "Language"
constexpr uint32_t kPreserved = 159;             // "Preserved"
constexpr uint32_t kViewSetting = 160;           // "graph / map view setting"
constexpr uint32_t kResolution = 171;            // "Resolution"
constexpr uint32_t kShowLockPoint = 178;         // "Show Lock Point"
constexpr uint32_t kShowDriveAssistPoint = 179;  // "Show Drive Assist Point"
constexpr uint32_t kProgress = 180;              // "Progress"
constexpr uint32_t kDriveSelection = 201;        // "Drive selection:"
constexpr uint32_t kCardSettings = 212;          // "SD Card Settings"
constexpr uint32_t kShockedPointMap = 225;       // "shocked point map"
constexpr uint32_t kDriveSupport = 226;          // "drive support"
constexpr uint32_t kXAxis = 227;                 // "X axis"
constexpr uint32_t kYAxis = 228;                 // "Y axis"
constexpr uint32_t kZAxis = 229;                 // "Z axis"
constexpr uint32_t kEmergencyStop = 259;         // "Emergency stop recording"
constexpr uint32_t kParkingWatch = 261;          // "Parking watch"
constexpr uint32_t kSpeedOver = 265;             // "Speed Over"
constexpr uint32_t kFormatCard = 433;            // "Format SD Card"
constexpr uint32_t kFirmwareUpload = 434;        // "FW Upload"
constexpr uint32_t kRemoveFormat = 435;          // "Remove Card Format"
constexpr uint32_t kBackupFolder = 436;          // "Select The Backup Folder"
constexpr uint32_t kSelect = 437;                // "Select"
constexpr uint32_t kDeviceSetting = 438;         // "Device Setting"
constexpr uint32_t kTvOut = 439;                 // "TV out :"
constexpr uint32_t kDateTime = 440;              // "Date/Time"
constexpr uint32_t kSettingToCard = 441;         // "Setting to card"
constexpr uint32_t kPasswordSetting = 442;       // "Password Setting"
constexpr uint32_t kOldPassword = 443;           // "Old Password:"
constexpr uint32_t kNewPassword = 444;           // "New Password:"
constexpr uint32_t kConfirmPassword = 445;       // "Confirm New Password:"
constexpr uint32_t kGoogleMap = 446;             // "Google Map"
constexpr uint32_t kShowWindow = 447;            // "ShowWindow"
constexpr uint32_t kDefaultVisible = 448;        // "Default Visible"
constexpr uint32_t kShowGpsInfo = 449;           // "Show GPS infomation"
constexpr uint32_t kRepairVideo = 450;           // "Repair Video"
constexpr uint32_t kRepair = 451;                // "Repair"
constexpr uint32_t kVersionInformation = 452;    // "Version Information"
constexpr uint32_t kAccelerationGraph = 32792;   // "Acceleration graph ON"
}  // namespace toolbox

// The ToolBox's device settings, time zone and device setting file.
namespace devicesettings {
constexpr uint32_t kSettingFileMissing = 217;  // "Cannnot find setting file."
constexpr uint32_t kCardLocked = 184;          // "Please make sure your SD Card is UNLocked !!"
constexpr uint32_t kOthersPage = 204;          // "Others"
constexpr uint32_t kDriveRecorderPage = 205;   // "Drive Recorder"
constexpr uint32_t kSetDefault = 216;          // "set default"
constexpr uint32_t kDeviceSettingDone = 309;   // "Device setting finished !!"
constexpr uint32_t kNoRoomOnCard = 353;        // "Make sure the disk capacity is adequate !!"
// A card the card-write guard refuses as damaged: the damaged part named, drive in place of %c.
constexpr uint32_t kDamagedPartitionTable = 9100;
constexpr uint32_t kDamagedBootSector = 9101;
constexpr uint32_t kDamagedFileTable = 9102;
// The card's device setting file is larger than the recorder makes it: refused unread, drive in
// place of %c.
constexpr uint32_t kSettingFileTooLarge = 9110;
}  // namespace devicesettings

// The backup and export dialog's captions, labels and messages.
namespace backup {
constexpr uint32_t kEndTimeColumn = 104;          // "EndTime"
constexpr uint32_t kStartTimeColumn = 103;        // "StartTime"
constexpr uint32_t kDateTimeColumn = 440;         // "Date/Time"
constexpr uint32_t kKmlSelectAll = 140;           // "Select All"
constexpr uint32_t kKmlTitle = 141;               // "Output KML"
constexpr uint32_t kWarningCaption = 147;         // "Warning"
constexpr uint32_t kRepairTitle = 172;            // "Repair"
constexpr uint32_t kRepairSelectAll = 173;        // "Select All"
constexpr uint32_t kShowAllItems = 251;           // "ShowAll Items"
constexpr uint32_t kSelectFileMessage = 303;      // "Please select the file!!"
constexpr uint32_t kDeleteTitle = 349;            // "Delete"
constexpr uint32_t kDeleteSelectAll = 350;        // "Select all"
constexpr uint32_t kProtectedFilesMessage = 354;  // "Files listed contains protected files. ..."
constexpr uint32_t kSaveFileText = 422;           // "SaveFile"
constexpr uint32_t kSelectAllShown = 423;         // "Select All Shown"
constexpr uint32_t kChannelSelectionText = 424;   // "Channel Selection"
constexpr uint32_t kChannel1Text = 425;           // "Channel 1"
constexpr uint32_t kChannel2Text = 426;           // "Channel 2"
constexpr uint32_t kChannelBothText = 427;        // "Channel 1+2"
constexpr uint32_t kIdColumn = 453;               // "ID"
constexpr uint32_t kUnlockTitle = 32791;          // "UnLock"
constexpr uint32_t kUnlockSelectAll = 32797;      // "Select All"
}  // namespace backup

}  // namespace dialogstrings

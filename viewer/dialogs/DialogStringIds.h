#pragma once

#include <cstdint>

// The string table ids that the source dialog, the card password prompt, their card checks
// and the about box load.
namespace dialogstrings {

constexpr uint32_t kSaveText = 111;                // "Save"
constexpr uint32_t kPathText = 126;                // "PATH"
constexpr uint32_t kOkText = 128;                  // "Ok"
constexpr uint32_t kInvalidPasswordMessage = 185;  // "Input string is invalid as password."
constexpr uint32_t kPasswordCaption = 249;         // "input password"
constexpr uint32_t kSelectDiskMessage = 304;       // "Please select the disk."
constexpr uint32_t kCheckDiskMessage = 314;        // names the drive in place of %c
constexpr uint32_t kWrongPasswordMessage = 321;
constexpr uint32_t kCardTooSmallMessage = 332;
constexpr uint32_t kFolderTitle = 335;  // "Select the backup folder"
constexpr uint32_t kNoPrivilegeMessage = 357;
constexpr uint32_t kSourceCaption = 401;     // "Open"
constexpr uint32_t kDiskText = 402;          // "SD card"
constexpr uint32_t kPasswordLabel = 403;     // "Password:"
constexpr uint32_t kAboutTitle = 411;        // "&About PVX Viewer"
constexpr uint32_t kBuildDateNotice = 9250;  // the build's date in place of %s
constexpr uint32_t kFileText = 32798;        // "FILE"

// The backup and export dialog.
constexpr uint32_t kEndTimeColumn = 104;          // "EndTime"
constexpr uint32_t kStartTimeColumn = 103;        // "StartTime"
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
constexpr uint32_t kChannelSelection = 424;       // "Channel Selection"
constexpr uint32_t kChannel1 = 425;               // "Channel 1"
constexpr uint32_t kChannel2 = 426;               // "Channel 2"
constexpr uint32_t kChannelBoth = 427;            // "Channel 1+2"
constexpr uint32_t kIdColumn = 453;               // "ID"
constexpr uint32_t kUnlockTitle = 32791;          // "UnLock"
constexpr uint32_t kUnlockSelectAll = 32797;      // "Select All"

}  // namespace dialogstrings

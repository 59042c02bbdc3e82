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

}  // namespace dialogstrings

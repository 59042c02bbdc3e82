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

}  // namespace dialogstrings

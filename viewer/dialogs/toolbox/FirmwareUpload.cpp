#include "dialogs/toolbox/FirmwareUpload.h"

#include "dialogs/DialogStringIds.h"

#include "platform/ui/MessageBox.h"

using namespace dialogstrings;

namespace {

// The card's answers to an upload.
enum FirmwareUploadResult : int32_t {
    kUploaded = 0,
    kNoUsableCard = -1,
    kImageNotValid = -5,
    kOutOfMemory = -6,
    kNoRecorderLayout = -7,
    kAccessRefused = -13,
    kCardReadOnly = -14,
};

}  // namespace

std::optional<ToolNotice> UploadFirmware(const LibraryExportTable& library, WZCtrl* controller,
                                         const std::u16string& driveRoot, const firmware::Image& image,
                                         FirmwareSlot slot)
{
    const int32_t result = library.WZ_FWUpdate_IF(
        controller, driveRoot.c_str(), image.sectors.data(), static_cast<uint32_t>(image.sectors.size()),
        firmware::WordSumOf(image, firmware::WordSum::Whole), firmware::WordSumOf(image, firmware::WordSum::Partial),
        static_cast<uint32_t>(slot));
    return FirmwareUploadNotice(result);
}

std::optional<ToolNotice> FirmwareUploadNotice(int32_t result)
{
    switch (result) {
    case kUploaded: return ToolNotice{kUploadFinishedMessage, platform::MB_ICONINFORMATION};
    case kNoUsableCard: return ToolNotice{kCheckDiskMessage, platform::MB_ICONEXCLAMATION};
    case kImageNotValid: return ToolNotice{kInvalidFileMessage, platform::MB_ICONEXCLAMATION};
    case kOutOfMemory: return ToolNotice{kMemoryMessage, platform::MB_ICONERROR};
    case kNoRecorderLayout: return ToolNotice{kNotFormattedMessage, platform::MB_ICONERROR};
    case kAccessRefused: return ToolNotice{kNoPrivilegeMessage, platform::MB_ICONEXCLAMATION};
    case kCardReadOnly: return ToolNotice{kCardReadOnlyMessage, platform::MB_ICONEXCLAMATION};
    default: return std::nullopt;
    }
}

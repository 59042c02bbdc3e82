/*
 * Sends a prepared firmware image to the card through the library and turns the library's numeric
 * answer into a notice that the caller gets back.
 */
#include "dialogs/toolbox/FirmwareUpload.h"

#include "dialogs/DialogStringIds.h"

#include "base/WZPlayLib.h"
#include "platform/ui/MessageBox.h"

using namespace dialogstrings;

std::optional<ToolNotice> UploadFirmware(const LibraryExportTable& library, WZCtrl* controller,
                                         const std::u16string& driveRoot, const firmware::Image& image,
                                         FirmwareSlot slot)
{
    // The length sent is that of the padded buffer, not fileBytes: a file of 655361 bytes goes out
    // as 655872, the next multiple of 512.
    const int32_t result = library.WZ_FWUpdate_IF(
        controller, driveRoot.c_str(), image.sectors.data(), static_cast<uint32_t>(image.sectors.size()),
        firmware::WordSumOf(image, firmware::WordSum::Whole), firmware::WordSumOf(image, firmware::WordSum::Partial),
        static_cast<uint32_t>(slot));
    return FirmwareUploadNotice(result);
}

std::optional<ToolNotice> FirmwareUploadNotice(int32_t result)
{
    // CardRefusalNotice is asked first, so the switch sees only the answers that it has no notice
    // for.
    if (const auto refusal = CardRefusalNotice(result))
        return refusal;
    switch (result) {
    case kCardToolOk: return ToolNotice{kUploadFinishedMessage, platform::MB_ICONINFORMATION};
    case kCardToolFailed: return ToolNotice{kCheckDiskMessage, platform::MB_ICONEXCLAMATION};
    case kCardToolBadImage: return ToolNotice{kInvalidFileMessage, platform::MB_ICONEXCLAMATION};
    case kCardToolNoMemory: return ToolNotice{kMemoryMessage, platform::MB_ICONERROR};
    case kCardToolAccessRefused: return ToolNotice{kNoPrivilegeMessage, platform::MB_ICONEXCLAMATION};
    default: return std::nullopt;
    }
}

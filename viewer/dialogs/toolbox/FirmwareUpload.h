#pragma once

#include "dialogs/toolbox/FirmwareImage.h"
#include "app/LibraryExportTable.h"
#include "dialogs/toolbox/ToolNotice.h"

#include <cstdint>
#include <optional>
#include <string>

// The firmware slot an upload goes to: the library's choice, or the slot at that many MiB.
enum class FirmwareSlot : uint32_t { LibraryChoice = 0, At120MiB = 120, At125MiB = 125 };

// Sends a firmware image read Ok to the card with its two word sums; what to tell the user about
// the card's answer. None for an answer nothing is said about.
std::optional<ToolNotice> UploadFirmware(const LibraryExportTable& library, WZCtrl* controller,
                                         const std::u16string& driveRoot, const firmware::Image& image,
                                         FirmwareSlot slot);
// The same for an answer already given.
std::optional<ToolNotice> FirmwareUploadNotice(int32_t result);

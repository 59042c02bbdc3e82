#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The attribute byte FAT keeps for a file in its directory entry, reached on a mounted FAT volume
// through the file system's own requests. Other file systems keep no such byte.

// The file's attribute byte; none when the file cannot be opened or its file system is not FAT.
std::optional<uint8_t> GetFatAttributes(const std::u16string& path);
// Makes "hidden" the file's only attribute, as the FAT systems' own "hide this file" does; false,
// with nothing changed, where the file cannot be opened or its file system is not FAT.
bool SetFatHidden(const std::u16string& path);

}  // namespace platform

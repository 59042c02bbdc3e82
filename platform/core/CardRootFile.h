#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/CardLayoutCheck.h"

namespace platform {

// Files at the root of a card's first volume, the card named by its drive letter: through the
// volume's mount point when it is mounted and the mounted volume is the card's first volume
// (LocateFirstVolume), otherwise through our FAT12/16 root directory on the card's drive, so
// that card images work without privileges. A file larger than `maxBytes` (each file's reader
// knows what it may hold) is refused unread with kErrorFileTooLarge. False with LastError set.
bool ReadCardRootFile(char letter, const std::string& name, size_t maxBytes, std::vector<uint8_t>& data);
// A write goes through the card-write guard: the card's layout is checked whole first, and on
// a card that is not mounted the file is written only inside the first volume
// (FatRootDirectory::WriteFile). A card that fails is refused with kErrorDiskCorrupt and not
// written; `fault`, when given, then names the damaged part (the file table for the first
// volume's own FATs and root directory). A card that may only be read answers
// kErrorWriteProtect.
bool WriteCardRootFile(char letter, const std::string& name, const uint8_t* data, size_t size,
                       CardLayoutFault* fault = nullptr);

}  // namespace platform

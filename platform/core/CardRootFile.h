#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Files at the root of a card's first volume, the card named by its drive letter: through the
// volume's mount point when it is mounted, otherwise through our FAT12/16 root directory on
// the volume device, so that card images work without privileges. False with LastError set.
bool ReadCardRootFile(char letter, const std::string& name, std::vector<uint8_t>& data);
bool WriteCardRootFile(char letter, const std::string& name, const uint8_t* data, size_t size);

}  // namespace platform

#pragma once

#include <string>

namespace cardformat {

// What `fsck.fat -n` says of the FAT32 data partition of a card image (copied out of the image
// with its holes), with the copy's path left out so that two cards' reports compare.
std::string DataPartitionReport(const std::string& imagePath);

}  // namespace cardformat

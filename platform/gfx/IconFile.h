#pragma once

#include "platform/gfx/Icon.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Reads an icon file (".ico": a directory of images, each a PNG or a 32- or 24-bit bitmap with
// its transparency mask). Every count, size and offset is checked against the data; an image
// that is damaged or of another kind is left out, and a file with no usable image gives none.
std::shared_ptr<Icon> DecodeIcon(const uint8_t* data, size_t size);
std::shared_ptr<Icon> LoadIconFile(const std::string& utf8Path);
// Writes an icon file whose images are 32-bit bitmaps with alpha (at most 256 x 256 each);
// empty when an image is too large.
std::vector<uint8_t> EncodeIcon(const Icon& icon);

}  // namespace platform

#pragma once

#include "platform/gfx/PixelBuffer.h"

#include <string>

namespace platform {

// Writes 32-bit pixels as an RGB PNG file; false when the file cannot be written.
bool WritePngFile(const PixelBuffer& pixels, const std::string& utf8Path);
// Reads a PNG file into 32-bit pixels (alpha dropped); false when it cannot be read.
bool ReadPngFile(const std::string& utf8Path, PixelBuffer* pixels);

}  // namespace platform

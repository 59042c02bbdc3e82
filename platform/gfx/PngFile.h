#pragma once

#include "platform/gfx/PixelBuffer.h"

#include <string>

namespace platform {

// Writes 32-bit pixels as an RGB PNG file; false when the file cannot be written, with errno
// holding the system's reason (the file, where the write made it, is removed again).
bool WritePngFile(const PixelBuffer& pixels, const std::string& utf8Path);
// The bytes of that PNG file; empty when the pixels cannot be encoded.
std::string EncodePng(const PixelBuffer& pixels);
// Reads a PNG file into 32-bit pixels (alpha dropped); false when it cannot be read.
bool ReadPngFile(const std::string& utf8Path, PixelBuffer* pixels);

}  // namespace platform

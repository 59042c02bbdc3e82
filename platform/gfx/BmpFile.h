#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Reads a bitmap file ("BM": 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit
// fields, rows bottom-up or top-down) into a colour bitmap. Every size and offset is checked
// against the data; a damaged or unsupported file gives none.
std::shared_ptr<Bitmap> DecodeBmp(const uint8_t* data, size_t size);
std::shared_ptr<Bitmap> LoadBmpFile(const std::string& utf8Path);

}  // namespace platform

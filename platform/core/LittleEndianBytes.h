#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Appends a 16- or 32-bit value to a byte buffer, lowest byte first, as the file formats the
// program writes (BMP, ICO, TIFF/EXIF) store their numbers.
inline void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

// An uncompressed sound format: interleaved channels of 8-bit unsigned or 16-bit signed
// little-endian samples.
struct PcmFormat {
    uint16_t channels = 1;
    uint32_t samplesPerSec = 8080;
    uint16_t bitsPerSample = 16;

    uint32_t BlockAlign() const { return static_cast<uint32_t>(channels) * bitsPerSample / 8; }
    uint32_t BytesPerSec() const { return samplesPerSec * BlockAlign(); }
    bool IsValid() const
    {
        return channels >= 1 && channels <= 8 && (bitsPerSample == 8 || bitsPerSample == 16) && samplesPerSec >= 100 &&
               samplesPerSec <= 192000;
    }
};

// Why a sound call was refused.
enum class SoundResult {
    Ok,
    InvalidParam,  // a size, offset or volume out of range
    BadFormat,     // a format the device cannot take
    OutOfMemory,
    NoDevice,
};

}  // namespace platform

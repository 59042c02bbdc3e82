#pragma once

#include <cstdint>
#include <vector>

#include "recording/FrameRecord.h"
#include "platform/av/SoundBuffer.h"

namespace audiotest {

constexpr uint32_t kSecondBytes = 16160;  // one second of mono 8,080 Hz 16-bit sound
constexpr uint32_t kRingBytes = kSecondBytes * 60;
constexpr int32_t kAdpcmSecond = 4096;  // sixteen 256-byte blocks: 8,080 samples

// Makes the tests' sound go to the null device, whose play cursor keeps time with the clock.
void UseNullSoundDevice();

// IMA ADPCM blocks with valid headers and varied samples, different for each seed.
std::vector<uint8_t> AdpcmChunk(int32_t bytes, uint32_t seed);

// What the decoder makes of a chunk of whole blocks.
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& chunk);

// An audio record as the player hands it over.
_frame_t AudioRecord(std::vector<uint8_t>& bytes, int32_t type = ft_imaadpcm);

// A copy of the ring's bytes.
std::vector<uint8_t> RingBytes(platform::SoundBuffer& buffer, uint32_t offset, uint32_t bytes);

}  // namespace audiotest

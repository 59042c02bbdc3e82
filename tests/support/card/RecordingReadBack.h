#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recording/AviFormat.h"

namespace cardtest {

// What the card's reader finds of recording k (from 0): where it starts, its G-sensor records as
// the player reads them, its index, and the frames it plays through that index (the distinct
// pictures it reads).
struct ReadBack {
    uint64_t fileStart = 0;
    std::vector<uint8_t> gsensor;
    std::vector<AviIndexEntry> index;
    uint32_t headerFrames = 0;
    size_t playedFrames = 0;
};

ReadBack ReadRecording(const std::string& image, size_t k);

// Where a recording's index entry puts its chunk's header on the card.
uint64_t ChunkAt(const ReadBack& recording, const AviIndexEntry& entry);

}  // namespace cardtest

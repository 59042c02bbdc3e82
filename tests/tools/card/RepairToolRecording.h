#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "support/ToolRun.h"

// What the repair tests through ondra-card share: running the tools on a card image, reading a
// recording back through the card's reader, and writing damage into the image.

namespace repairtool {

testsupport::ToolRun RunTimed(const std::string& tool, const std::string& arguments);

bool Has(const testsupport::ToolRun& run, const std::string& part);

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

bool WriteImage(const std::string& image, uint64_t at, const void* bytes, size_t count);
bool Write32(const std::string& image, uint64_t at, uint32_t value);

}  // namespace repairtool

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardtest {

// A run of bytes in which two images differ: [begin, end), in whole 512-byte sectors.
struct ByteRange {
    uint64_t begin;
    uint64_t end;
    bool operator==(const ByteRange& other) const { return begin == other.begin && end == other.end; }
};

// Where two card images of one size differ, sector by sector, neighbouring sectors joined. The
// images' holes read as zeros, so only what either holds is compared. Empty when they are equal
// byte for byte; one range covering everything when either cannot be read.
std::vector<ByteRange> DifferingRanges(const std::string& before, const std::string& after);

// Copies an image, keeping its holes.
bool CopyImage(const std::string& from, const std::string& to);

// Lays a power loss over the recording that starts at byte `fileStart` of the image, as the
// recorder leaves it when its power goes mid-recording: the movie list is written up to the
// middle of the video chunk that holds `keptFraction` of the movie's chunks, the rest of the
// movie list and the index are blank, and the header's frame counts are still 0, as the recorder
// writes them when it starts. The recorder's data blocks stay. False, with the reason in error,
// when the recording is not in the recorder's layout.
bool CutAsPowerLoss(const std::string& image, uint64_t fileStart, double keptFraction, std::string* error);

}  // namespace cardtest

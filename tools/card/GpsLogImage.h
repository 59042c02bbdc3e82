#pragma once

#include <cstdint>
#include <vector>

// The card's GPS-log file as the recorder writes it: "GPSL", one slot per segment {offset from
// 0x20000, length}, then the segments, each a run of 32-byte GPS records whose first record
// (type 'A' for a valid track, its time at bytes 23-28) heads it. Empty when the segments do
// not fit the slot table or the file length.
std::vector<uint8_t> GpsLogImage(const std::vector<std::vector<uint8_t>>& segments, uint64_t fileLength);

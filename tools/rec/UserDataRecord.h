#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MarkedEvents.h"

// The recorder's user data of one second: a text record carried behind that second's audio
// chunk. Every record holds the G-sensor thresholds (GX, GY, GZ as four decimal digits,
// 512 = 1 g), the Z direction ("GP0": not flipped) and one tag per event kind whose digit is
// '1' in the second the event happened and '0' otherwise.
constexpr size_t kUserDataRecordLength = 68;
// The threshold the records carry on each axis: 307 / 512 = 0.6 g.
constexpr int kUserDataThreshold = 307;

std::vector<uint8_t> UserDataRecord(int second, const std::vector<MarkedEvent>& events);
// The record as it follows the audio bytes: "USR1", its 16-bit length, the record.
std::vector<uint8_t> UserDataBlock(const std::vector<uint8_t>& record);

// The tags of a record (of any recorder) whose digit is '1' or above, in the order of their
// places: "ML", "PL", "DH", "DA", "DB", "EL", "RO", "SO".
std::vector<std::string> MarkedTags(const uint8_t* record, size_t length);

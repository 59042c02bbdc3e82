#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MarkedEvents.h"
#include "RecordingOptions.h"

// The recorder's user data of one second: a text record carried behind that second's audio
// chunk. Every record holds the G-sensor thresholds (GX, GY, GZ as four decimal digits,
// 512 = 1 g) unless the settings leave them out, the Z direction ("GP0", or "GP2" flipped) and
// one tag per event kind whose digit is '1' in the second the event happened and '0'
// otherwise ("RO1" is the recorder's RO1 state).
constexpr size_t kUserDataRecordLength = 68;
// Where the thresholds and the Z direction lie in a record: "GX0307 GY0307 GZ0307 GP0".
constexpr size_t kUserDataSettingsStart = 3;
constexpr size_t kUserDataSettingsEnd = 27;

std::vector<uint8_t> UserDataRecord(int second, const std::vector<MarkedEvent>& events,
                                    const UserDataSettings& settings);
// The record as it follows the audio bytes: "USR1", its 16-bit length, the record.
std::vector<uint8_t> UserDataBlock(const std::vector<uint8_t>& record);

// The tags of a record (of any recorder) whose digit is '1' or above, in the order of their
// places: "ML", "PL", "DH", "DA", "DB", "EL", "RO", "SO".
std::vector<std::string> MarkedTags(const uint8_t* record, size_t length);
// Whether a record has a place for this tag.
bool IsUserDataTag(const std::string& tag);

#pragma once

#include "RecordingOptions.h"

#include <string>
#include <vector>

namespace viewermain {

// One recording to lay onto a card, locked or not.
struct CardRecordingSpec {
    RecordingOptions options;
    bool locked = false;
};

// Writes the recordings into the first recording files of the formatted card in the drive with
// that letter, as the recorder writes them, and sets their lock bytes. False, with the reason
// in error, when the card cannot be opened or a recording cannot be made or written.
bool RecordOnCard(char letter, const std::vector<CardRecordingSpec>& recordings, std::string* error);

}  // namespace viewermain

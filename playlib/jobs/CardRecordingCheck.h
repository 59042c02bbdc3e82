#pragma once

#include <string>

class QDiskSystem;

// What the repair finds in a card recording before it writes anything, read through the card
// codec as the player reads the recording.
struct CardRecordingCondition {
    // The reader finds the recording's index behind its movie list, and the index agrees with
    // the movie list: every entry names a sound or video chunk that stands inside the movie
    // list with the entry's id and length, and the header's frame count is the number of video
    // entries. Such a recording needs no repair.
    bool whole = false;
    // The reader reads the G-sensor block whole: its magic, a length that fits its room and
    // the file, and its data. The repair keeps such a block.
    bool gsensorReadable = false;
};

// A recording the reader cannot open, or one enciphered with a password (which the repair does
// not ask for), is not whole; its G-sensor block is still looked at.
CardRecordingCondition ExamineCardRecording(QDiskSystem& card, const std::u16string& name);

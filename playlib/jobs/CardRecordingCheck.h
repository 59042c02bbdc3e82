#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QDiskSystem;

// A sound or video chunk the player reaches through a recording's own index: where its header
// lies in the recording's file, the id and length the index gives it, and whether it stands there
// as named (or the drive cannot read it, so that nothing tells otherwise): one a repair must keep.
struct ReachedChunk {
    uint64_t at;
    uint32_t id;
    uint32_t length;
    bool standsAsNamed;
};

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
    // Every chunk the recording's own index reaches inside its movie list, each once, in file
    // order; a repair must keep those that stand as named. Empty when the reader does not open the
    // recording, and when the index it finds is not the recording's own (see IndexOwner: most of
    // the chunks it names do not stand as named, or it names another first chunk than stands at
    // the movie's start: an older recording's).
    std::vector<ReachedChunk> reached;
};

// A recording the reader cannot open, or one enciphered with a password (which the repair does
// not ask for), is not whole; its G-sensor block is still looked at.
CardRecordingCondition ExamineCardRecording(QDiskSystem& card, const std::u16string& name);

// Whether the reader opens the recording whole as a repair left it: its video can be decoded, its
// index holds `entries` entries, each naming a sound or video chunk inside the movie list, and
// its header counts `frames` frames.
bool OpensWhole(QDiskSystem& card, const std::u16string& name, size_t entries, uint32_t frames);

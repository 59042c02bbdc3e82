#pragma once

#include <cstdint>
#include <string>

// The words for a file that holds nothing, where a recording or a card image was given.
constexpr char kEmptyFileCause[] = "an empty file";

// How a file given as a recording begins, as the library's reader tells a recording (plain or
// protected) from other files by its first bytes.
enum class RecordingFileStart { Plain, Protected, Unreadable, Empty, TooShort, NotRecording };

struct RecordingFileFacts {
    RecordingFileStart start = RecordingFileStart::Unreadable;
    uint8_t delta = 0;  // a protected file's byte offset
    // Why the file is no recording, in words for a person at a shell: "cannot be read: REASON",
    // "an empty file", "it holds only 10 bytes", "it does not begin as the recorder's files do";
    // empty for a recording.
    std::string cause;

    bool IsRecording() const { return start == RecordingFileStart::Plain || start == RecordingFileStart::Protected; }
};

// Reads the first bytes of the file at PATH, without waiting on a FIFO or a device.
RecordingFileFacts ExamineRecordingFile(const std::string& path);

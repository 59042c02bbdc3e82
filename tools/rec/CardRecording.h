#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "RecordingContent.h"

// A test recording as the recorder lays it into one of its card's preallocated 128 MiB files:
// the AVI with the recorder's header area (its fields at their fixed offsets, the movie list at
// offset 500), and the image-quality, G-sensor and GPS blocks for their default addresses.
// Every part is a whole number of sectors.
struct CardRecording {
    std::vector<uint8_t> avi;
    std::vector<uint8_t> iqBlock;       // "WZIQ", at kCardIqBlockDefault
    std::vector<uint8_t> gsensorBlock;  // "WZGS", at kCardGsensorBlockDefault
    std::vector<uint8_t> gpsBlock;      // "WZGI", at kCardGpsBlockDefault
};

// The recorder byte the test recordings carry at offset 321.
constexpr uint8_t kCardRecorderByte = 0x01;

// Rearranges a file of the library's writer (both streams, movie list behind the "odml" list)
// into the recorder's header area: the "odml" list gives way to a "JUNK" chunk that fills the
// "hdrl" list up to offset 500 and holds the recorder's fields; the movie list and the index
// follow unchanged, their offsets counting from "movi" as before. Empty when the file is not
// of that form.
std::vector<uint8_t> ToCardLayout(const std::vector<uint8_t>& written, const RecordingContent& content);

// A recorder data block: magic, data length, the data from dataOffset (the bytes between hold
// `between`), padded with zeros to whole sectors.
std::vector<uint8_t> CardDataBlock(uint32_t magic, const std::vector<uint8_t>& data, uint32_t dataOffset,
                                   uint32_t between = 0);

// Writes the recording through the library's writer into a temporary host file next to
// `scratchDirectory`'s other files and lays it out for the card. False, with the reason in
// error, when it cannot be made or does not fit in front of the data blocks.
bool MakeCardRecording(RecordingContent& content, const std::string& scratchDirectory, CardRecording* out,
                       std::string* error);

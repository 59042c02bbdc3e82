#pragma once

#include <cstdint>

// The snapshot file writers. Failures are reported on the standard error stream with the path,
// and the system's last error holds the reason; a failed file that the writer made is removed.

// A recorded Motion-JPEG frame as a JPEG file: a JFIF header and the standard Huffman tables
// (which the frame leaves out) replace the frame's own first 20 bytes (its SOI and APP0).
// False for a frame too short to hold those 20 bytes, or when the file cannot be written.
bool SaveJPEG(const uint8_t* frame, int32_t length, const char16_t* path);
// A complete JPEG picture, written unchanged.
bool SaveJPEG2(const uint8_t* buffer, int32_t length, const char16_t* path);

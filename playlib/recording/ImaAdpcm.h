#pragma once

#include <cstdint>

// The recorder's sound is IMA ADPCM in the WAVE form (format tag 17): mono, 4 bits per sample,
// in blocks of A bytes. A block holds a 4-byte header (the first sample as signed 16-bit
// little-endian, the step index, a reserved byte) and two samples per following byte, low
// nibble first, so it yields 2A - 7 samples.
constexpr int kAdpcmBlockAlign = 256;

// Decodes floor(length / blockAlign) whole blocks into 16-bit PCM at output and returns the
// number of bytes written, floor(length / blockAlign) x (2 x blockAlign - 7) x 2; bytes after
// the last whole block are ignored. The output area must hold that many bytes. A block
// align below 4 cannot hold a block header and decodes nothing. Every block starts the
// decoder afresh from its header, so calls on different threads never disturb each other.
int DecodeAdpcmAudio(const void* input, void* output, int length, int blockAlign);

// Whether every whole block of the input has a header the decoder can take: a step index
// within the step table. A block past it was not written by an IMA ADPCM encoder, so its
// sound is noise. Bytes after the last whole block are not looked at.
bool AdpcmBlocksIntact(const void* input, int length, int blockAlign);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 16-bit PCM samples as a WAV file (RIFF "WAVE", "fmt " of 16 bytes, "data"). False
// when the file cannot be written whole (errno holds the reason); a file the write made is then
// removed.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int sampleRate);

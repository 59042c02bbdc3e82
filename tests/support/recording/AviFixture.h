#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace avitest {

// Small recordings made by the tests themselves: Motion-JPEG frames from our encoder and IMA
// ADPCM audio, laid out as the recorder lays them out (each second's frames, then that
// second's audio chunk), with an optional index, user data, log blocks, recorder chunks after
// the RIFF and an AVIX continuation part.
struct AviFixtureOptions {
    int width = 32;
    int height = 16;
    uint32_t rate = 30;
    uint32_t scale = 1;
    // Video frames of each second; an audio chunk follows each second's frames.
    std::vector<int> secondFrames = {30, 30, 30};
    bool audio = true;
    bool index = true;
    // avih total frames; -1 = the number of frames written.
    int64_t totalFrames = -1;
    // "USR1" after every audio chunk with this length (0 = none); the length field is written
    // as given, so lengths the reader must refuse can be written too.
    uint16_t userDataLength = 0;
    // "RLOG" blocks after every video chunk with this length field (-1 = none).
    int64_t logLength = -1;
    // Chunks after the RIFF: {id, data}.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> trailing;
    // Frames of an AVIX part after the first RIFF (0 = none).
    int avixFrames = 0;
};

struct AviFixture {
    std::vector<uint8_t> bytes;
    std::vector<std::vector<uint8_t>> frames;    // in file order
    std::vector<std::vector<uint8_t>> audio;     // in file order
    std::vector<std::vector<uint8_t>> userData;  // the L bytes after each audio chunk
    // File offsets where a chunk or list header begins, in file order, and the file's length.
    std::vector<int64_t> boundaries;
    int64_t moviType = 0;  // position of the list type "movi"
    int64_t indexAt = 0;   // position of the "idx1" header, 0 without an index
    int64_t riffEnd = 0;   // 8 + RIFF length
    int64_t avihAt = 0;    // position of the avih data
    int64_t videoStrhAt = 0;
    int64_t videoStrfAt = 0;
};

AviFixture BuildAvi(const AviFixtureOptions& options);

// Protects a built recording as the writer does: "RIFF" raised by delta, the window from byte
// 8 enciphered under the password, a "cryp" chunk with the hint appended. cryptLength below
// 276 writes a short "cryp" chunk.
void ProtectAvi(std::vector<uint8_t>& bytes, const std::string& password, const std::u16string& hint,
                uint8_t delta = 0x15, uint32_t cryptLength = 276);

// A chunk {id, length, data} as bytes.
std::vector<uint8_t> ChunkBytes(uint32_t id, const std::vector<uint8_t>& data);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadWholeFile(const std::string& path);

template <typename T>
void Poke(std::vector<uint8_t>& bytes, int64_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

}  // namespace avitest

#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "recording/ImaAdpcm.h"

class MovieSectors;

// A sound or video chunk's header as it stands in a card recording's movie data.
struct ChunkHeader {
    uint32_t id;
    uint32_t length;
};

bool IsVideoChunk(uint32_t id);
// A video or a sound chunk: what a movie list's index may name.
bool IsMovieChunk(uint32_t id);

// The longest second of sound the recorder writes: 16, at most 32 IMA ADPCM blocks of 256 bytes.
constexpr uint32_t kLongestSoundChunk = 32 * kAdpcmBlockAlign;

// The recorder's rules for the chunks of its movie data, read through the repair's sectors:
// every chunk begins at a sector boundary; behind a chunk's data stand only what the recorder
// writes there (the sound's user data, the video's log block) and the padding to the next
// sector; the movie list closes with a sector that begins "idx1".
class MovieChunks {
public:
    explicit MovieChunks(MovieSectors& sectors) : m_sectors(sectors) {}

    // The sound or video header at `at`: a readable sector that begins with "00dc", "00db" or
    // "01wb" and a length above 0 whose data end inside the file.
    std::optional<ChunkHeader> HeaderAt(uint64_t at);
    // Whether the chunk at `at` is whole as far as its bytes tell: the drive reads every sector
    // of it; a video chunk holds a JPEG picture from its start marker to its end marker (a
    // writer's padding of up to 3 zero bytes may follow); a sound chunk has `soundLength` bytes
    // (any length a second of the recorder's sound may have when 0) in IMA ADPCM blocks whose
    // headers the decoder takes. Neither is longer than the recorder writes them.
    bool Whole(uint64_t at, const ChunkHeader& chunk, uint32_t soundLength);
    // Where the chunk behind the one at `at` begins: past its data and the user data or log
    // block the recorder wrote behind it, at the next sector boundary.
    uint64_t NextPlace(uint64_t at, const ChunkHeader& chunk);
    // Whether the sector at `at` closes a movie list and begins "idx1" (8 bytes into it).
    bool ClosesMovie(uint64_t at);
    // The chunks the index in the sectors from `at` (a sector that closes a movie list) names,
    // by the place of their header in the file; entries in sectors the drive cannot read are
    // not known.
    std::map<uint64_t, ChunkHeader> IndexNames(uint64_t at);

private:
    bool WholePicture(uint64_t data, uint32_t length);
    bool WholeSound(uint64_t data, uint32_t length, uint32_t soundLength);
    // The end of the user data or log block behind chunk data that end at `dataEnd`; `dataEnd`
    // when there is none.
    uint64_t TrailerEnd(uint32_t id, uint64_t dataEnd);

    MovieSectors& m_sectors;
};

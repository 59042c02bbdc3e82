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

// A picture's size as its JPEG frame header (SOF) gives it.
struct PictureSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const PictureSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const PictureSize& other) const { return !(*this == other); }
};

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
    // Whether the drive reads every sector of the chunk at `at`.
    bool Readable(uint64_t at, const ChunkHeader& chunk);
    // The size of the picture in the video chunk at `at`, when it holds a JPEG picture from its
    // start marker to its end marker (a writer's padding of up to 3 zero bytes may follow) whose
    // frame header gives one; none otherwise, or when it is longer than the recorder writes.
    std::optional<PictureSize> Picture(uint64_t at, const ChunkHeader& chunk);
    // The size the frame header of the picture in the video chunk at `at` gives, whole or not.
    std::optional<PictureSize> FrameHeaderOf(uint64_t at, const ChunkHeader& chunk);
    // Whether a JPEG marker (of any kind) closes the video chunk at `at`, before the padding: a
    // picture whose end marker took a bad byte, where a cut leaves other bytes.
    bool EndsWithMarker(uint64_t at, const ChunkHeader& chunk);
    // Whether the last block of the sound chunk at `at` is blank, as a cut leaves it on a card
    // on its first round.
    bool EndsBlank(uint64_t at, const ChunkHeader& chunk);
    // Whether the sound chunk at `at` holds IMA ADPCM blocks whose headers the decoder takes, and
    // is no longer than a second of the recorder's sound.
    bool WholeSound(uint64_t at, const ChunkHeader& chunk);
    // Whether the user data the recorder writes behind a second's sound stand behind the sound
    // chunk at `at`.
    bool CarriesUserData(uint64_t at, const ChunkHeader& chunk);
    // Whether the bytes behind the chunk at `at` and what the recorder wrote behind it, up to the
    // next sector, are blank: the recorder pads with zeros, where a cut leaves other bytes.
    bool BlankPadding(uint64_t at, const ChunkHeader& chunk);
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
    bool PictureMarkers(uint64_t data, uint32_t length);
    std::optional<PictureSize> FrameHeader(uint64_t data, uint32_t length);
    // The end of the user data or log block behind chunk data that end at `dataEnd`; `dataEnd`
    // when there is none.
    uint64_t TrailerEnd(uint32_t id, uint64_t dataEnd);

    MovieSectors& m_sectors;
};

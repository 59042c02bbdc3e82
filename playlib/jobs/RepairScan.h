#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "card/CardLayout.h"
#include "jobs/CardRecordingCheck.h"
#include "recording/AviFormat.h"

class MovieSectors;

// A 32-bit value of a header or sector, as the card holds it.
inline uint32_t Get32(const uint8_t* bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes + at, sizeof(value));
    return value;
}

// Bytes brought up to whole sectors: the room a chunk takes in a recorder's movie data.
inline uint64_t RoundUpToSector(uint64_t bytes)
{
    return (bytes + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize;
}

// What the repair builds for one recording before anything is written.
struct RepairPlan {
    uint64_t fileStart = 0;
    uint32_t fileLength = 0;
    uint32_t movieLength = 0;  // S, the header's movie list length
    uint32_t framesPerSecond = 0;
    uint32_t soundBlocksPerSecond = 0;  // the whole blocks of the first sound chunk
    CardAviDirectory directory{};       // the recorder's block addresses, 0 already replaced by the defaults
    uint8_t head[kCardSectorSize] = {};
    std::vector<AviIndexEntry> entries;    // in the order they go into the index sectors
    uint32_t videoFrames = 0;              // the video entries the "idx1" length counts
    uint32_t indexed = 1;                  // one more than the entries the "idx1" length counts
    uint64_t chunksEnd = kCardSectorSize;  // the file offset where the last chunk taken ends
    bool movieGoesOn = false;              // recorded chunks stand past the header's movie list

    // The file offset of the sector that closes the movie list and begins "idx1".
    uint64_t IndexSector() const { return static_cast<uint64_t>(movieLength) + kCardAviMovieListOffset; }
    size_t CountedEntries() const { return indexed - 1; }
};

// Walks the movie data from the first sector after the header to the index sector. A chunk
// begins at a sector boundary; one the recording's own index reaches is taken as the index
// gives it. Any other is taken when its header has a sound or video id and its length keeps it
// inside the movie list without covering a sector where another chunk begins; a sector that
// begins no such chunk (a damaged chunk, a sector the drive cannot read, the blank rest of a cut
// recording) is passed over, even where the recording's own index reaches it. Fills the plan's
// entries and counts, and notes whether the chunks go on past the index sector (the header's
// movie list length is short of them). The sectors may be read up to the file's end.
void ScanMovie(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, RepairPlan& plan);

// Whether the plan's counted entries hold every chunk in `reached`.
bool KeepsEveryReachedChunk(const RepairPlan& plan, const std::vector<ReachedChunk>& reached);

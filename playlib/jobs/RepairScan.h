#pragma once

#include <cstdint>
#include <vector>

#include "card/CardLayout.h"
#include "jobs/CardRecordingCheck.h"
#include "jobs/RecordingChain.h"
#include "jobs/SectorBytes.h"
#include "recording/AviFormat.h"

class MovieSectors;

// What the repair builds for one recording before anything is written.
struct RepairPlan {
    uint64_t fileStart = 0;
    uint32_t fileLength = 0;
    uint32_t movieLength = 0;  // S, the header's movie list length
    uint32_t framesPerSecond = 0;
    uint32_t soundBlocksPerSecond = 0;  // the whole blocks of the first sound chunk
    CardAviDirectory directory{};       // the recorder's block addresses, 0 already replaced by the defaults
    uint8_t head[kCardSectorSize] = {};
    std::vector<AviIndexEntry> entries;    // in the order they go into the index
    uint32_t videoFrames = 0;              // the video entries of the index
    uint64_t chunksEnd = kCardSectorSize;  // where the recording's own chain ended
    ChainDamage damage;                    // what sectors the drive could not read cost the chain

    // The file offset of the sector that closes the movie list and begins "idx1".
    uint64_t IndexSector() const { return static_cast<uint64_t>(movieLength) + kCardAviMovieListOffset; }
};

// Takes the recording's own chain of chunks (see FollowChain) and fills the plan's entries,
// each second's frames padded to the frame rate above 20 frames per second, and its counts.
// The sectors may be read up to the file's end.
void ScanMovie(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, RepairPlan& plan);

// Whether the plan's entries hold every chunk in `reached` that stands as named: the new index
// reaches no less than the recording's own index did.
bool KeepsEveryReachedChunk(const RepairPlan& plan, const std::vector<ReachedChunk>& reached);

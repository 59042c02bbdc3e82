#pragma once

#include <cstdint>
#include <vector>

#include "card/CardLayout.h"
#include "jobs/CardRecordingCheck.h"
#include "jobs/MovieChunks.h"

class MovieSectors;

// One chunk of a recording's own chain: where its header lies in the file, and its id and
// length (as the recording's own index gives them, where that reaches it).
struct ChainChunk {
    uint64_t at;
    uint32_t id;
    uint32_t length;
};

// What damage the drive could not read cost a recording's chain: the unreadable sectors it
// crossed, and the frames and seconds of sound that stood in them.
struct ChainDamage {
    uint32_t unreadableSectors = 0;
    uint32_t lostFrames = 0;
    uint32_t lostSoundSeconds = 0;
};

// What a recording's header says its own chunks are.
struct ChainRules {
    uint32_t framesPerSecond = 0;
    PictureSize picture;  // 0 by 0 when the header gives none
    // The bytes of a second's sound in the header's audio format; 0 when it gives none, and the
    // first sound chunk taken tells.
    uint32_t soundLength = 0;
    // The file offset of the sector where the header's movie list closes.
    uint64_t indexSector = 0;
};

// The chunks that are a card recording's own, in recording order.
struct RecordingChain {
    std::vector<ChainChunk> chunks;
    // Where the chain ended: the place behind its last chunk, where no chunk of its own begins.
    uint64_t end = kCardSectorSize;
    ChainDamage damage;
};

// Follows a recording's chain from the movie list's first chunk, each chunk beginning where the one
// before it ends (past the sector padding and what the recorder writes behind sound and video). A
// chunk the recording's own index reaches is taken as the index gives it; any other joins only when
// it is whole as far as the file tells: its picture of the recording's own size, its sound a second
// of the header's format with the recorder's user data behind it, or else only the recorder's blank
// padding and the next chunk. A chunk whose header keeps the rules but whose sectors cannot all be
// read, or whose bytes are damaged while the chunks behind it stand in step, is stepped over by its
// length and left out. Where a header cannot be read, the chain goes on from the end of the
// unreadable run, at the first chunk within a second of the recording behind it from which the
// chunks keep its per-second pattern (no more frames between two sound chunks than the frame rate);
// readable bytes that are no chunk of the recording end it. The recorder reuses its files, so
// chunks an older recording left behind a cut may continue the chain: where an index of another
// recording (behind the chain's end, or behind the header's movie list) names a chunk of the chain
// as it stands, the chain ends before it.
RecordingChain FollowChain(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, const ChainRules& rules);

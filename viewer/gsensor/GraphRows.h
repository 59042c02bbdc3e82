#pragma once

#include "gsensor/GSensorRow.h"
#include "base/WZPlayLib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The scale of the graph: 0 up to 0.5 g, 1 up to 1 g, 2 up to 1.5 g, 3 up to 2 g.
enum class GraphLevel : int32_t { HalfG = 0, OneG = 1, OneAndHalfG = 2, TwoG = 3 };

// The rows built from one sample block and the highest level found in them.
struct GraphRows {
    std::vector<GSensorRow> rows;
    GraphLevel level = GraphLevel::HalfG;
};

// The scale an axis value of raw units (512 = 1 g) needs.
GraphLevel RawLevel(int raw);

// Builds the graph's rows from a sample block as the player delivers it (GSENSOR_VALENTRY
// records back to back). `announcedLength` is the block length the information record gives
// (none when negative); the samples read are bounded by it and by `blockLength`, the bytes
// really there. The samples
// come five a second: `frameRate` (0 when not known) gives the frames between two of them. A
// sample that comes more than two frames later than expected is preceded by copies of the one
// before it at the expected spacing; a sample whose time is 0 after the first marks an empty
// slot. At most one row per sample read is built, so the samples at the end of a block with
// gaps are left out. The 16-bit stamps wrap on recordings longer than they reach: a stamp more
// than half their range below the one before it has wrapped, and the rows' frames read on.
GraphRows BuildGraphRows(const uint8_t* block, size_t blockLength, int32_t announcedLength, uint8_t frameRate);

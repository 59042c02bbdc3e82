#include "jobs/RepairScan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

#include "base/LibTrace.h"
#include "jobs/MovieSectors.h"
#include "recording/ImaAdpcm.h"

namespace {

// Below this rate every second holds its frames; above it a second is padded to the rate.
constexpr uint32_t kPaddedRateAbove = 20;

// Index offsets count from the movie list's type ("movi").
uint32_t ChunkOffset(uint64_t at)
{
    return static_cast<uint32_t>(at - kCardAviMovieTypeOffset);
}

struct FoundChunk {
    uint32_t id;
    uint32_t length;
    bool reached;  // the recording's own index reaches it
};

class MovieWalk {
public:
    MovieWalk(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, uint64_t end)
        : m_sectors(sectors), m_reached(reached), m_end(end)
    {
    }

    // The chunk that begins at `at`, if one does. A sector the drive cannot read begins none.
    std::optional<FoundChunk> ChunkAt(uint64_t at)
    {
        if (const ReachedChunk* known = Reached(at)) {
            if (at + RoundUpToSector(static_cast<uint64_t>(known->length) + 8) <= m_end && m_sectors.Sector(at))
                return FoundChunk{known->id, known->length, true};
            return std::nullopt;
        }
        const std::optional<FoundChunk> header = HeaderAt(at);
        if (!header)
            return std::nullopt;
        // A length that covers the place where another chunk begins is damaged.
        const uint64_t end = at + RoundUpToSector(static_cast<uint64_t>(header->length) + 8);
        for (uint64_t inside = at + kCardSectorSize; inside < end; inside += kCardSectorSize) {
            if (Reached(inside) || HeaderAt(inside))
                return std::nullopt;
        }
        return header;
    }

    // Whether the movie's chunks go on past the index sector, so that an index written there
    // would land on recorded frames: a chunk at `at` runs over the index sector and the next
    // chunk stands where it ends, or, at the index sector itself, a chunk stands where the sector
    // that closes the movie list should.
    bool GoesOnPastEnd(uint64_t at)
    {
        if (at == m_end)
            return !ClosesMovie(at) && ChunkHeaderAt(at).has_value();
        const std::optional<FoundChunk> header = ChunkHeaderAt(at);
        if (!header || at + ChunkSpan(header->length) <= m_end)
            return false;
        return ChunkHeaderAt(at + ChunkSpan(header->length)).has_value();
    }

private:
    static uint64_t ChunkSpan(uint32_t length) { return RoundUpToSector(static_cast<uint64_t>(length) + 8); }

    // A sound or video chunk header at `at`, wherever its length takes it.
    std::optional<FoundChunk> ChunkHeaderAt(uint64_t at)
    {
        const uint8_t* sector = m_sectors.Sector(at);
        if (!sector)
            return std::nullopt;
        const uint32_t id = Get32(sector, 0);
        const uint32_t length = Get32(sector, 4);
        if ((id != kFcc00dc && id != kFcc01wb) || length == 0)
            return std::nullopt;
        return FoundChunk{id, length, false};
    }

    // The sector that closes the movie list and begins "idx1", as a repair or the recorder wrote it.
    bool ClosesMovie(uint64_t at)
    {
        const uint8_t* sector = m_sectors.Sector(at);
        return sector && Get32(sector, 8) == kFccIdx1;
    }

    const ReachedChunk* Reached(uint64_t at) const
    {
        const auto found = std::lower_bound(m_reached.begin(), m_reached.end(), at,
                                            [](const ReachedChunk& chunk, uint64_t place) { return chunk.at < place; });
        return found != m_reached.end() && found->at == at ? &*found : nullptr;
    }

    // A sound or video chunk header at `at` whose length keeps the chunk inside the movie list.
    std::optional<FoundChunk> HeaderAt(uint64_t at)
    {
        const std::optional<FoundChunk> header = ChunkHeaderAt(at);
        if (!header || at + ChunkSpan(header->length) > m_end)
            return std::nullopt;
        return header;
    }

    MovieSectors& m_sectors;
    const std::vector<ReachedChunk>& m_reached;
    uint64_t m_end;
};

// Pads the pending video entries of one second to the frame rate by repeating entries at even
// intervals; every recorded frame keeps at least one entry.
void PadSecond(std::vector<AviIndexEntry>& pending, RepairPlan& plan)
{
    const size_t p = pending.size();
    const size_t fps = plan.framesPerSecond;
    if (fps <= kPaddedRateAbove || p == 0 || p >= fps)
        return;
    std::vector<AviIndexEntry> padded;
    padded.reserve(fps);
    for (size_t slot = 0; slot < fps; ++slot)
        padded.push_back(pending[slot * p / fps]);
    plan.videoFrames += static_cast<uint32_t>(fps - p);
    plan.indexed += static_cast<uint32_t>(fps - p);
    pending = std::move(padded);
}

bool IsVideo(uint32_t id)
{
    return id == kFcc00dc || id == kFcc00db;
}

}  // namespace

void ScanMovie(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, RepairPlan& plan)
{
    const uint64_t end = plan.IndexSector();
    MovieWalk walk(sectors, reached, end);
    std::vector<AviIndexEntry> pending;
    bool lastReached = false;
    uint64_t passedOver = 0;
    for (uint64_t at = kCardSectorSize; at + kCardSectorSize <= end;) {
        const std::optional<FoundChunk> chunk = walk.ChunkAt(at);
        if (!chunk) {
            plan.movieGoesOn = plan.movieGoesOn || walk.GoesOnPastEnd(at);
            ++passedOver;
            at += kCardSectorSize;
            continue;
        }
        const AviIndexEntry entry{chunk->id, kAviIndexKeyFrame, ChunkOffset(at), chunk->length};
        if (IsVideo(chunk->id)) {
            pending.push_back(entry);
            ++plan.videoFrames;
            ++plan.indexed;
        } else {
            if (plan.soundBlocksPerSecond == 0)
                plan.soundBlocksPerSecond = chunk->length / kAdpcmBlockAlign;
            PadSecond(pending, plan);
            pending.push_back(entry);
            ++plan.indexed;
            plan.entries.insert(plan.entries.end(), pending.begin(), pending.end());
            pending.clear();
        }
        lastReached = chunk->reached;
        at += RoundUpToSector(static_cast<uint64_t>(chunk->length) + 8);
        plan.chunksEnd = at;
    }
    plan.movieGoesOn = plan.movieGoesOn || walk.GoesOnPastEnd(end);
    if (passedOver != 0)
        LibTrace("CSourceBoxCtx::RepairByGroup - passed over %llu sectors that begin no chunk\n",
                 static_cast<unsigned long long>(passedOver));
    if (pending.size() >= 2 || lastReached)
        plan.entries.insert(plan.entries.end(), pending.begin(), pending.end());
    if (!pending.empty() && !lastReached) {
        // The last chunk may have been cut off by the interruption.
        --plan.indexed;
        --plan.videoFrames;
    }
}

bool KeepsEveryReachedChunk(const RepairPlan& plan, const std::vector<ReachedChunk>& reached)
{
    std::set<uint32_t> kept;
    for (size_t i = 0; i < plan.CountedEntries() && i < plan.entries.size(); ++i)
        kept.insert(plan.entries[i].offset);
    return std::all_of(reached.begin(), reached.end(),
                       [&](const ReachedChunk& chunk) { return kept.count(ChunkOffset(chunk.at)) != 0; });
}

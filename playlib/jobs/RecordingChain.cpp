#include "jobs/RecordingChain.h"

#include <algorithm>
#include <map>
#include <optional>

#include "jobs/MovieChunks.h"
#include "jobs/MovieSectors.h"
#include "jobs/SectorBytes.h"
#include "recording/AviFormat.h"

namespace {

class ChainWalk {
public:
    ChainWalk(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, uint32_t framesPerSecond)
        : m_sectors(sectors), m_chunks(sectors), m_reached(reached), m_framesPerSecond(framesPerSecond)
    {
    }

    RecordingChain Follow()
    {
        RecordingChain chain;
        for (uint64_t at = kCardSectorSize; at + kCardSectorSize <= m_sectors.End();) {
            const std::optional<ChainChunk> chunk = ChunkAt(at);
            if (!chunk) {
                const std::optional<uint64_t> behind = DriveFailsAt(at) ? CrossDamage(at) : std::nullopt;
                if (!behind)
                    break;
                at = *behind;
                continue;
            }
            Take(*chunk);
            chain.chunks.push_back(*chunk);
            at = Next(*chunk);
            chain.end = at;
        }
        return chain;
    }

    // Where the chunk headers from `at` on, followed as they stand, whole or not, end in a sector
    // that closes a movie list; none when they end otherwise.
    std::optional<uint64_t> IndexBehind(uint64_t at)
    {
        while (at + kCardSectorSize <= m_sectors.End()) {
            if (m_chunks.ClosesMovie(at))
                return at;
            const std::optional<ChunkHeader> header = m_chunks.HeaderAt(at);
            if (!header)
                return std::nullopt;
            at = m_chunks.NextPlace(at, *header);
        }
        return std::nullopt;
    }

    // The chunks the index in the sectors from `at` names, when a sector there closes a movie list.
    std::map<uint64_t, ChunkHeader> IndexNames(uint64_t at)
    {
        return m_chunks.ClosesMovie(at) ? m_chunks.IndexNames(at) : std::map<uint64_t, ChunkHeader>{};
    }

private:
    // The chunk of the chain at `at`, if one begins there.
    std::optional<ChainChunk> ChunkAt(uint64_t at)
    {
        if (const ReachedChunk* known = Reached(at)) {
            if (!m_sectors.Sector(at) || at + sizeof(AviChunkHeader) + known->length > m_sectors.End())
                return std::nullopt;
            return ChainChunk{at, known->id, known->length};
        }
        const std::optional<ChunkHeader> header = m_chunks.HeaderAt(at);
        if (!header || m_chunks.ClosesMovie(at) || !m_chunks.Whole(at, *header, m_soundLength))
            return std::nullopt;
        return ChainChunk{at, header->id, header->length};
    }

    const ReachedChunk* Reached(uint64_t at) const
    {
        const auto found = std::lower_bound(m_reached.begin(), m_reached.end(), at,
                                            [](const ReachedChunk& chunk, uint64_t place) { return chunk.at < place; });
        return found != m_reached.end() && found->at == at ? &*found : nullptr;
    }

    uint64_t Next(const ChainChunk& chunk) { return m_chunks.NextPlace(chunk.at, ChunkHeader{chunk.id, chunk.length}); }

    void Take(const ChainChunk& chunk)
    {
        m_widestSpan = std::max(m_widestSpan, Next(chunk) - chunk.at);
        if (IsVideoChunk(chunk.id)) {
            ++m_framesSinceSound;
            return;
        }
        if (m_soundLength == 0)
            m_soundLength = chunk.length;
        m_framesSinceSound = 0;
    }

    // Whether the drive could not read what stands at `at`: its sector, or a sector of the chunk
    // whose header is there.
    bool DriveFailsAt(uint64_t at)
    {
        if (!m_sectors.Sector(at))
            return true;
        const std::optional<ChunkHeader> header = m_chunks.HeaderAt(at);
        return header && !m_sectors.Readable(at, RoundUpToSector(at + sizeof(AviChunkHeader) + header->length));
    }

    // The place behind damage at `at` where the chain goes on: the first chunk within one
    // chunk's span, when the chunks from it keep the recording's pattern.
    std::optional<uint64_t> CrossDamage(uint64_t at)
    {
        const uint64_t reach = at + std::max<uint64_t>(m_widestSpan, kCardSectorSize);
        for (uint64_t place = at + kCardSectorSize; place <= reach && place + kCardSectorSize <= m_sectors.End();
             place += kCardSectorSize) {
            if (!m_sectors.Sector(place) || !ChunkAt(place))
                continue;
            if (InStep(place))
                return place;
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Whether the frames from `at` up to the next sound chunk, with those since the last sound
    // chunk before the damage, fit one second.
    bool InStep(uint64_t at)
    {
        uint32_t frames = m_framesSinceSound;
        for (std::optional<ChainChunk> chunk = ChunkAt(at); chunk && IsVideoChunk(chunk->id); chunk = ChunkAt(at)) {
            if (++frames > m_framesPerSecond)
                return false;
            at = Next(*chunk);
        }
        return frames <= m_framesPerSecond;
    }

    MovieSectors& m_sectors;
    MovieChunks m_chunks;
    const std::vector<ReachedChunk>& m_reached;
    uint32_t m_framesPerSecond;
    uint32_t m_soundLength = 0;  // the recording's own one-second length, from its first sound chunk
    uint32_t m_framesSinceSound = 0;
    uint64_t m_widestSpan = 0;
};

// Ends the chain before the first of its chunks that `named` (another recording's index) names
// as it stands. An index that names the chain's first chunk so is the recording's own.
void LeaveOutAnotherRecording(RecordingChain& chain, const std::map<uint64_t, ChunkHeader>& named)
{
    for (size_t k = 0; k < chain.chunks.size(); ++k) {
        const ChainChunk& chunk = chain.chunks[k];
        const auto found = named.find(chunk.at);
        if (found == named.end() || found->second.id != chunk.id || found->second.length != chunk.length)
            continue;
        if (k != 0) {
            chain.end = chunk.at;
            chain.chunks.resize(k);
        }
        return;
    }
}

}  // namespace

RecordingChain FollowChain(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, uint32_t framesPerSecond,
                           uint64_t indexSector)
{
    ChainWalk walk(sectors, reached, framesPerSecond);
    RecordingChain chain = walk.Follow();
    const std::optional<uint64_t> behind = walk.IndexBehind(chain.end);
    LeaveOutAnotherRecording(chain, walk.IndexNames(indexSector));
    if (behind && *behind != indexSector)
        LeaveOutAnotherRecording(chain, walk.IndexNames(*behind));
    return chain;
}

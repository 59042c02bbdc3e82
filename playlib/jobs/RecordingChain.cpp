#include "jobs/RecordingChain.h"

#include <algorithm>
#include <map>
#include <optional>

#include "jobs/IndexOwner.h"
#include "jobs/MovieChunks.h"
#include "jobs/MovieSectors.h"
#include "jobs/SectorBytes.h"
#include "recording/AviFormat.h"

namespace {

// What damage the chain crosses: none it can tell (the chunks behind are out of step), frames of
// the second it was in, or a second's sound.
enum class Step { Out, LostFrames, LostSecond };

// How far the chain looks past damage for its next chunk before it has taken any: the span of
// the longest picture the recorder writes.
constexpr uint64_t kReachBeforeAnyChunk = 4u << 20;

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
    // The chunk of the chain at `at`, if one begins there. One the recording's own index reaches
    // is taken as the index gives it, damaged or not, unless another whole chunk stands there.
    std::optional<ChainChunk> ChunkAt(uint64_t at)
    {
        const std::optional<ChainChunk> standing = WholeChunkAt(at);
        const ReachedChunk* known = Reached(at);
        if (standing || !known)
            return standing;
        if (!m_sectors.Sector(at) || at + sizeof(AviChunkHeader) + known->length > m_sectors.End())
            return std::nullopt;
        return ChainChunk{at, known->id, known->length};
    }

    std::optional<ChainChunk> WholeChunkAt(uint64_t at)
    {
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
        const uint64_t reach = at + Reach();
        for (uint64_t place = at + kCardSectorSize; place <= reach && place + kCardSectorSize <= m_sectors.End();
             place += kCardSectorSize) {
            const std::optional<ChainChunk> behind = m_sectors.Sector(place) ? ChunkAt(place) : std::nullopt;
            if (!behind)
                continue;
            switch (Crossing(*behind, place - at)) {
            case Step::Out: return std::nullopt;
            case Step::LostFrames: return place;
            case Step::LostSecond: m_framesSinceSound = 0; return place;
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    // How far behind damage the next chunk may stand: one chunk's span, a frame's as wide as the
    // widest taken or a second's sound.
    uint64_t Reach() const
    {
        if (m_widestSpan == 0)
            return kReachBeforeAnyChunk;
        const uint32_t sound = m_soundLength != 0 ? m_soundLength : kLongestSoundChunk;
        return std::max(m_widestSpan, RoundUpToSector(sizeof(AviChunkHeader) + uint64_t{sound}));
    }

    // How the chunks from `first` on keep the recording's pattern across `lost` bytes of damage:
    // the frames up to the next sound chunk fit one second together with those since the last
    // sound chunk before the damage (frames were lost), or on their own where the damage had room
    // for a sound chunk (a second's sound was lost).
    Step Crossing(const ChainChunk& first, uint64_t lost)
    {
        uint32_t frames = 0;
        for (std::optional<ChainChunk> chunk = first; chunk && IsVideoChunk(chunk->id); chunk = ChunkAt(Next(*chunk))) {
            if (++frames > m_framesPerSecond)
                return Step::Out;
        }
        if (m_framesSinceSound + frames <= m_framesPerSecond)
            return Step::LostFrames;
        // Before the first sound chunk its length is not known yet.
        const bool roomForSound =
            m_soundLength == 0 || lost >= RoundUpToSector(sizeof(AviChunkHeader) + uint64_t{m_soundLength});
        return roomForSound ? Step::LostSecond : Step::Out;
    }

    MovieSectors& m_sectors;
    MovieChunks m_chunks;
    const std::vector<ReachedChunk>& m_reached;
    uint32_t m_framesPerSecond;
    uint32_t m_soundLength = 0;  // the recording's own one-second length, from its first sound chunk
    uint32_t m_framesSinceSound = 0;
    uint64_t m_widestSpan = 0;
};

std::map<uint64_t, ChunkHeader> ChunksByPlace(const RecordingChain& chain)
{
    std::map<uint64_t, ChunkHeader> byPlace;
    for (const ChainChunk& chunk : chain.chunks)
        byPlace.emplace(chunk.at, ChunkHeader{chunk.id, chunk.length});
    return byPlace;
}

// Ends the chain before the run of its last chunks that `named` (another recording's index)
// names as they stand: chunks an older recording left behind the cut. A chunk of the recording's
// own may stand where an older one stood (every second's sound has one length), so only the run
// that goes on to the chain's end is left out. The recording's own index (see IndexOwner), even
// with damaged entries, leaves out nothing.
void LeaveOutAnotherRecording(RecordingChain& chain, const std::map<uint64_t, ChunkHeader>& named)
{
    if (OwnerAgainstChain(named, ChunksByPlace(chain), chain.end).Own())
        return;
    size_t first = chain.chunks.size();
    while (first > 0) {
        const ChainChunk& chunk = chain.chunks[first - 1];
        const auto found = named.find(chunk.at);
        if (found == named.end() || found->second.id != chunk.id || found->second.length != chunk.length)
            break;
        --first;
    }
    if (first == 0 || first == chain.chunks.size())
        return;
    chain.end = chain.chunks[first].at;
    chain.chunks.resize(first);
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

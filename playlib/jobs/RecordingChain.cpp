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

// What a chunk whose header stands as the recording's own is, by its sectors and its bytes.
enum class Kind {
    Whole,       // every sector reads and its bytes are those of a whole chunk of the recording
    Unreadable,  // some of its sectors cannot be read
    Damaged,     // its bytes are no whole chunk: damage, or a cut
    Foreign,     // a whole chunk of another recording: a picture of another size, another sound
};

// How far the chain looks past damage for its next chunk before it has taken any: the span of
// the longest picture the recorder writes.
constexpr uint64_t kReachBeforeAnyChunk = 4u << 20;

class ChainWalk {
public:
    ChainWalk(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, const ChainRules& rules)
        : m_sectors(sectors),
          m_chunks(sectors),
          m_reached(reached),
          m_rules(rules),
          m_picture(rules.picture),
          m_soundLength(rules.soundLength)
    {
    }

    RecordingChain Follow()
    {
        for (uint64_t at = kCardSectorSize; at + kCardSectorSize <= m_sectors.End();) {
            const std::optional<uint64_t> next = StepFrom(at);
            if (!next)
                break;
            at = *next;
        }
        m_chain.damage = m_damage;
        return std::move(m_chain);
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
    // Follows the chain one chunk on from `at`; where it goes on, none where it ends.
    std::optional<uint64_t> StepFrom(uint64_t at)
    {
        if (!m_sectors.Sector(at))
            return CrossUnreadable(at);
        if (m_chunks.ClosesMovie(at))
            return std::nullopt;
        const std::optional<ChunkHeader> header = m_chunks.HeaderAt(at);
        const ReachedChunk* known = Reached(at);
        if (known && (!header || KindOf(at, *header) != Kind::Whole)) {
            if (at + sizeof(AviChunkHeader) + known->length > m_sectors.End())
                return std::nullopt;
            return Take(ChainChunk{at, known->id, known->length});
        }
        if (!header)
            return std::nullopt;
        const ChainChunk chunk{at, header->id, header->length};
        switch (KindOf(at, *header)) {
        case Kind::Whole: return Take(chunk);
        case Kind::Unreadable: return StepOverUnreadable(chunk);
        case Kind::Damaged: return StepOverDamaged(chunk);
        case Kind::Foreign: LeaveOutForeignSecond(chunk); return std::nullopt;
        }
        return std::nullopt;
    }

    Kind KindOf(uint64_t at, const ChunkHeader& header)
    {
        if (IsVideoChunk(header.id))
            return PictureKind(at, header);
        if (m_soundLength != 0 && header.length != m_soundLength)
            return m_chunks.WholeSound(at, header) && m_chunks.Readable(at, header) ? Kind::Foreign : Kind::Damaged;
        if (!m_chunks.Readable(at, header))
            return Kind::Unreadable;
        // A cut leaves a sound chunk's blocks whole, with blank bytes or an older recording's
        // behind the cut. One with its user data behind it is whole. Without them, the recorder
        // pads its sector with zeros: other bytes there are an older recording's, and the chunk
        // was cut before its user data or inside its last bytes, whatever stands in the next
        // sector. Else it is whole with its next chunk standing behind it; where the recording's
        // sound chunks carry user data, or its last block is blank, or another recording's chunk
        // stands behind it, not without.
        if (!m_chunks.WholeSound(at, header))
            return Kind::Damaged;
        if (m_chunks.CarriesUserData(at, header))
            return Kind::Whole;
        if (!m_chunks.BlankPadding(at, header))
            return Kind::Damaged;
        if (NextStands(at, header))
            return Kind::Whole;
        const bool cutLooking = m_userDataBehindSound || m_chunks.EndsBlank(at, header) ||
                                m_chunks.HeaderAt(m_chunks.NextPlace(at, header)).has_value();
        return cutLooking ? Kind::Damaged : Kind::Whole;
    }

    Kind PictureKind(uint64_t at, const ChunkHeader& header)
    {
        if (!m_chunks.Readable(at, header))
            return Kind::Unreadable;
        const std::optional<PictureSize> size = m_chunks.Picture(at, header);
        if (!size)
            return Kind::Damaged;
        // The recorder's header may give another size than its pictures have: the recording's
        // first picture tells.
        if (at == kCardSectorSize && m_frames == 0)
            m_picture = *size;
        return m_picture == PictureSize{} || *size == m_picture ? Kind::Whole : Kind::Foreign;
    }

    // Whether a chunk of the recording's own stands behind the one at `at`: a picture of its own
    // size, or a whole second of its own sound (or one of either whose data the drive cannot
    // read). Past the file's end, an unreadable sector or a movie list's close tell nothing
    // against it.
    bool NextStands(uint64_t at, const ChunkHeader& header)
    {
        const uint64_t next = m_chunks.NextPlace(at, header);
        if (next + kCardSectorSize > m_sectors.End())
            return true;
        if (!m_sectors.Sector(next) || m_chunks.ClosesMovie(next))
            return true;
        const std::optional<ChunkHeader> behind = m_chunks.HeaderAt(next);
        if (!behind || !WithinRules(*behind))
            return false;
        if (IsVideoChunk(behind->id)) {
            const Kind kind = PictureKind(next, *behind);
            return kind == Kind::Whole || kind == Kind::Unreadable;
        }
        return !m_chunks.Readable(next, *behind) || m_chunks.WholeSound(next, *behind);
    }

    bool WithinRules(const ChunkHeader& header) const
    {
        if (IsVideoChunk(header.id))
            return true;
        return m_soundLength == 0 ? header.length <= kLongestSoundChunk : header.length == m_soundLength;
    }

    const ReachedChunk* Reached(uint64_t at) const
    {
        const auto found = std::lower_bound(m_reached.begin(), m_reached.end(), at,
                                            [](const ReachedChunk& chunk, uint64_t place) { return chunk.at < place; });
        return found != m_reached.end() && found->at == at ? &*found : nullptr;
    }

    uint64_t Next(const ChainChunk& chunk) { return m_chunks.NextPlace(chunk.at, ChunkHeader{chunk.id, chunk.length}); }

    uint64_t Take(const ChainChunk& chunk)
    {
        m_widestSpan = std::max(m_widestSpan, Next(chunk) - chunk.at);
        if (IsVideoChunk(chunk.id)) {
            ++m_framesSinceSound;
            ++m_frames;
            m_lastFrameSpan = Next(chunk) - chunk.at;
            m_frameBytes += m_lastFrameSpan;
        } else {
            if (m_soundLength == 0)
                m_soundLength = chunk.length;
            if (m_lastSound == 0)
                m_userDataBehindSound = m_chunks.CarriesUserData(chunk.at, ChunkHeader{chunk.id, chunk.length});
            m_framesSinceSound = 0;
            m_lastSound = m_chain.chunks.size() + 1;
        }
        m_chain.chunks.push_back(chunk);
        m_chain.end = Next(chunk);
        return m_chain.end;
    }

    // A chunk whose header reads and keeps the recording's rules is stepped over by its own
    // length, whatever of its data the drive cannot read; what it held is lost.
    uint64_t StepOverUnreadable(const ChainChunk& chunk)
    {
        const uint64_t next = Next(chunk);
        m_damage.unreadableSectors += static_cast<uint32_t>(m_sectors.UnreadableIn(chunk.at, next));
        if (IsVideoChunk(chunk.id)) {
            ++m_damage.lostFrames;
            ++m_framesSinceSound;
        } else {
            ++m_damage.lostSoundSeconds;
            m_framesSinceSound = 0;
        }
        return next;
    }

    // A chunk of the recording's own id and length whose bytes are no whole chunk: a bad byte
    // when the next chunk stands whole and in step behind it, else where a cut ended the recording.
    std::optional<uint64_t> StepOverDamaged(const ChainChunk& chunk)
    {
        // A cut leaves other bytes at a picture's end; a bad byte, a picture of the recording's
        // size closed by a marker.
        if (IsVideoChunk(chunk.id) && !DamagedOwnPicture(chunk))
            return std::nullopt;
        // A cut leaves a sound chunk without the user data the recorder writes behind it; a bad
        // byte leaves them standing.
        if (!IsVideoChunk(chunk.id) && m_userDataBehindSound &&
            !m_chunks.CarriesUserData(chunk.at, ChunkHeader{chunk.id, chunk.length}))
            return std::nullopt;
        const uint64_t next = Next(chunk);
        if (next + kCardSectorSize > m_sectors.End() || !m_sectors.Sector(next))
            return std::nullopt;
        const std::optional<ChunkHeader> header = m_chunks.HeaderAt(next);
        if (!header || m_chunks.ClosesMovie(next) || KindOf(next, *header) != Kind::Whole)
            return std::nullopt;
        // A cut cannot leave the user data the recorder writes behind a second's sound: behind a
        // damaged sound chunk that carries them, the frames need only keep the count, as a cut
        // may end their second too.
        const bool badByte =
            !IsVideoChunk(chunk.id) && m_chunks.CarriesUserData(chunk.at, ChunkHeader{chunk.id, chunk.length});
        const uint32_t before = IsVideoChunk(chunk.id) ? m_framesSinceSound + 1 : 0;
        if (!KeepsPattern(ChainChunk{next, header->id, header->length}, before, !badByte))
            return std::nullopt;
        m_framesSinceSound = before;
        return next;
    }

    bool DamagedOwnPicture(const ChainChunk& chunk)
    {
        const ChunkHeader header{chunk.id, chunk.length};
        const std::optional<PictureSize> size = m_chunks.FrameHeaderOf(chunk.at, header);
        return size && (m_picture == PictureSize{} || *size == m_picture) && m_chunks.EndsWithMarker(chunk.at, header);
    }

    // Whether the frames from `first` up to the next sound chunk fit one second with `before`.
    // A chunk of another recording would keep the count as well when the cut left it in step,
    // so unless `closedBySound` is waived, the second must close with a sound chunk of the
    // recording's own.
    bool KeepsPattern(const ChainChunk& first, uint32_t before, bool closedBySound = true)
    {
        bool closed = false;
        return before + FramesUpToSound(first, &closed) <= m_rules.framesPerSecond && (closed || !closedBySound);
    }

    // A whole chunk of another recording ends the chain. A second's sound of another length
    // closes that recording's second: the frames the chain took since its own last sound chunk
    // may be that recording's, standing behind a cut, so they are left out. Before the
    // recording's first sound chunk they are kept: both recordings began at the movie list's
    // start, so an older frame the chain took there stands in the recording's own layout, where
    // no reader can tell it from the recording's, and leaving them out would leave no frame.
    void LeaveOutForeignSecond(const ChainChunk& chunk)
    {
        // An index behind that recording's chunks names them: those are left out by it.
        if (IsVideoChunk(chunk.id) || m_lastSound == 0 || m_lastSound == m_chain.chunks.size() || IndexBehind(chunk.at))
            return;
        m_frames -= static_cast<uint32_t>(m_chain.chunks.size() - m_lastSound);
        m_chain.chunks.resize(m_lastSound);
        m_chain.end = Next(m_chain.chunks.back());
    }

    // Where a header cannot be read: the chain goes on at the first chunk from the end of the
    // unreadable run on, up to a second of the recording behind it, from which the chunks keep
    // the recording's pattern.
    std::optional<uint64_t> CrossUnreadable(uint64_t at)
    {
        const uint64_t runEnd = m_sectors.ReadableFrom(at, m_sectors.End());
        const uint64_t reach = runEnd + Reach();
        for (uint64_t place = runEnd; place <= reach && place + kCardSectorSize <= m_sectors.End();) {
            if (!m_sectors.Sector(place)) {
                place = m_sectors.ReadableFrom(place, m_sectors.End());
                continue;
            }
            const std::optional<ChunkHeader> header = m_chunks.HeaderAt(place);
            const bool whole = (header && KindOf(place, *header) == Kind::Whole) || Reached(place);
            if (!whole || m_chunks.ClosesMovie(place)) {
                place += kCardSectorSize;
                continue;
            }
            const ChainChunk first = header ? ChainChunk{place, header->id, header->length}
                                            : ChainChunk{place, Reached(place)->id, Reached(place)->length};
            if (!CountLost(at, first))
                return std::nullopt;
            return place;
        }
        return std::nullopt;
    }

    // How far behind damage the next chunk may stand: a second of the recording, its frames as
    // wide as the widest taken and its sound.
    uint64_t Reach() const
    {
        if (m_widestSpan == 0)
            return kReachBeforeAnyChunk;
        return uint64_t{m_rules.framesPerSecond} * m_widestSpan + SoundSpan();
    }

    uint64_t SoundSpan() const
    {
        const uint32_t sound = m_soundLength != 0 ? m_soundLength : kLongestSoundChunk;
        return RoundUpToSector(sizeof(AviChunkHeader) + uint64_t{sound});
    }

    uint32_t FramesUpToSound(const ChainChunk& first, bool* closedBySound = nullptr)
    {
        uint32_t frames = 0;
        std::optional<ChainChunk> chunk = first;
        while (chunk && IsVideoChunk(chunk->id) && frames <= m_rules.framesPerSecond) {
            ++frames;
            const uint64_t next = Next(*chunk);
            const std::optional<ChunkHeader> header =
                m_sectors.Sector(next) ? m_chunks.HeaderAt(next) : std::optional<ChunkHeader>{};
            chunk = header && WithinRules(*header)
                        ? std::optional<ChainChunk>{ChainChunk{next, header->id, header->length}}
                        : std::nullopt;
        }
        if (closedBySound)
            *closedBySound = chunk && !IsVideoChunk(chunk->id);
        return frames;
    }

    // Whether the chunks from `first` keep the recording's pattern across the damage from `at`,
    // and what the damage cost: the frames up to the next sound chunk fit one second together
    // with those since the last sound chunk before it (frames were lost), or on their own where
    // the damage had room for a sound chunk (a second's sound was lost, and the frames of the
    // seconds around it). Damage wider than that lost whole seconds as the recording lays them.
    bool CountLost(uint64_t at, const ChainChunk& first)
    {
        const uint32_t fps = m_rules.framesPerSecond;
        bool closedBySound = false;
        const uint32_t after = FramesUpToSound(first, &closedBySound);
        if (after > fps)
            return false;
        const uint64_t lost = first.at - at;
        uint32_t frames = 0;
        uint32_t seconds = 0;
        if (m_framesSinceSound + after <= fps && (m_frames == 0 || lost < SecondSpan())) {
            // A second that a sound chunk closes holds the frame rate's frames; one the cut ended
            // tells only by the bytes the damage spans.
            const uint64_t span = FrameSpanAround(first);
            const uint32_t bySpan = static_cast<uint32_t>((lost + span / 2) / span);
            frames =
                closedBySound ? fps - m_framesSinceSound - after : std::min(bySpan, fps - m_framesSinceSound - after);
            frames = std::max<uint32_t>(1, frames);
        } else if (m_soundLength == 0 || lost >= SoundSpan()) {
            seconds = 1;
            frames = (fps - std::min(fps, m_framesSinceSound)) + (fps - after);
        } else {
            return false;
        }
        const uint64_t counted = frames * AverageFrameSpan() + seconds * SoundSpan();
        if (m_frames != 0 && lost > counted + SecondSpan() / 2) {
            const uint32_t more = static_cast<uint32_t>((lost - counted + SecondSpan() / 2) / SecondSpan());
            seconds += more;
            frames += more * fps;
        }
        m_damage.unreadableSectors += static_cast<uint32_t>(m_sectors.UnreadableIn(at, first.at));
        m_damage.lostFrames += frames;
        m_damage.lostSoundSeconds += seconds;
        m_framesSinceSound = seconds != 0 ? fps - after : m_framesSinceSound + frames;
        return true;
    }

    // The span a frame lost in damage had: that of the frames on either side of it, as a
    // recording's frames change in size as its picture does.
    uint64_t FrameSpanAround(const ChainChunk& first)
    {
        const uint64_t before = m_lastFrameSpan != 0 ? m_lastFrameSpan : AverageFrameSpan();
        return IsVideoChunk(first.id) ? (before + Next(first) - first.at) / 2 : before;
    }

    uint64_t AverageFrameSpan() const { return m_frames != 0 ? m_frameBytes / m_frames : kCardSectorSize; }
    uint64_t SecondSpan() const { return uint64_t{m_rules.framesPerSecond} * AverageFrameSpan() + SoundSpan(); }

    MovieSectors& m_sectors;
    MovieChunks m_chunks;
    const std::vector<ReachedChunk>& m_reached;
    ChainRules m_rules;
    PictureSize m_picture;   // the recording's own
    uint32_t m_soundLength;  // a second's sound of the recording's own; 0 until known
    RecordingChain m_chain;
    ChainDamage m_damage;
    size_t m_lastSound = 0;  // the chunks of the chain up to its last sound chunk
    uint32_t m_frames = 0;
    uint64_t m_frameBytes = 0;
    uint64_t m_lastFrameSpan = 0;
    uint32_t m_framesSinceSound = 0;
    bool m_userDataBehindSound = false;  // the recording's first sound chunk carried user data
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

RecordingChain FollowChain(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, const ChainRules& rules)
{
    const uint64_t indexSector = rules.indexSector;
    ChainWalk walk(sectors, reached, rules);
    RecordingChain chain = walk.Follow();
    const std::optional<uint64_t> behind = walk.IndexBehind(chain.end);
    LeaveOutAnotherRecording(chain, walk.IndexNames(indexSector));
    if (behind && *behind != indexSector)
        LeaveOutAnotherRecording(chain, walk.IndexNames(*behind));
    return chain;
}

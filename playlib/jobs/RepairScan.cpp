#include "jobs/RepairScan.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/LibTrace.h"
#include "jobs/MovieChunks.h"
#include "jobs/RecordingChain.h"
#include "recording/ImaAdpcm.h"

namespace {

// An IMA ADPCM block of A bytes holds 2A - 7 samples.
constexpr uint32_t kAdpcmBlockHeaderSamples = 7;

// Below this rate every second holds its frames; above it a second is padded to the rate.
constexpr uint32_t kPaddedRateAbove = 20;

// Index offsets count from the movie list's type ("movi").
uint32_t ChunkOffset(uint64_t at)
{
    return static_cast<uint32_t>(at - kCardAviMovieTypeOffset);
}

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
    pending = std::move(padded);
}

// Where the recorder's header holds its sound's stream list: behind the main header and the video's.
constexpr size_t kCardAviSoundListOffset = sizeof(AviFileHeader) + sizeof(AviVideoStreamList);

// A second's sound in the header's audio format: whole IMA ADPCM blocks of the recorder's block
// size for its samples a second. 0 when the header gives another format or a rate whose second
// is no chunk the recorder writes.
uint32_t SoundLengthOf(const uint8_t* head)
{
    AviAudioStreamList sound{};
    std::memcpy(&sound, head + kCardAviSoundListOffset, sizeof(sound));
    if (sound.strh.type != kFccAuds || sound.strf.formatTag != kWaveFormatImaAdpcm ||
        sound.strf.blockAlign != kAdpcmBlockAlign)
        return 0;
    const uint32_t blocks = sound.strf.samplesPerSec / (2 * kAdpcmBlockAlign - kAdpcmBlockHeaderSamples);
    const uint32_t length = blocks * kAdpcmBlockAlign;
    return length <= kLongestSoundChunk ? length : 0;
}

ChainRules RulesOf(const RepairPlan& plan)
{
    ChainRules rules;
    rules.framesPerSecond = plan.framesPerSecond;
    rules.picture = {Get32(plan.head, kCardAviWidthOffset), Get32(plan.head, kCardAviHeightOffset)};
    rules.soundLength = SoundLengthOf(plan.head);
    rules.indexSector = plan.IndexSector();
    return rules;
}

}  // namespace

void ScanMovie(MovieSectors& sectors, const std::vector<ReachedChunk>& reached, RepairPlan& plan)
{
    const RecordingChain chain = FollowChain(sectors, reached, RulesOf(plan));
    plan.chunksEnd = chain.end;
    plan.damage = chain.damage;
    LibTrace("CSourceBoxCtx::RepairByGroup - the recording's own chunks end at byte %llu\n",
             static_cast<unsigned long long>(chain.end));
    // Padded seconds may make more entries than the file has room for behind the movie list;
    // building them would only cost memory, as such an index is refused.
    const size_t mostEntries = (plan.fileLength - plan.IndexSector()) / sizeof(AviIndexEntry);
    std::vector<AviIndexEntry> pending;
    for (const ChainChunk& chunk : chain.chunks) {
        if (plan.entries.size() > mostEntries)
            return;
        pending.push_back({chunk.id, kAviIndexKeyFrame, ChunkOffset(chunk.at), chunk.length});
        if (IsVideoChunk(chunk.id)) {
            ++plan.videoFrames;
            continue;
        }
        if (plan.soundBlocksPerSecond == 0)
            plan.soundBlocksPerSecond = chunk.length / kAdpcmBlockAlign;
        const AviIndexEntry sound = pending.back();
        pending.pop_back();
        PadSecond(pending, plan);
        pending.push_back(sound);
        plan.entries.insert(plan.entries.end(), pending.begin(), pending.end());
        pending.clear();
    }
    plan.entries.insert(plan.entries.end(), pending.begin(), pending.end());
}

bool KeepsEveryReachedChunk(const RepairPlan& plan, const std::vector<ReachedChunk>& reached)
{
    std::set<uint32_t> kept;
    for (const AviIndexEntry& entry : plan.entries)
        kept.insert(entry.offset);
    // An entry of the index that no longer stands as named (a damaged entry pointing elsewhere)
    // reaches nothing the player shows.
    return std::all_of(reached.begin(), reached.end(), [&](const ReachedChunk& chunk) {
        return !chunk.standsAsNamed || kept.count(ChunkOffset(chunk.at)) != 0;
    });
}

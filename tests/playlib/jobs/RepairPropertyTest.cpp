// The repair of a recording cut by a power loss, over every kind of older recording the recorder
// may have left behind the cut and over cut places all along the recording: the new index names
// exactly the recording's own chunks that lie wholly before the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "jobs/CardRecordingJobs.h"
#include "support/jobs/JobCard.h"
#include "support/jobs/RepairChecks.h"

namespace {

using namespace jobtest;

// The recording as it would have been without the cut: four seconds at the fixture's five frames
// a second, each second's sound with the user data the recorder writes behind it.
constexpr int kPlannedSeconds = 4;
constexpr uint16_t kUserDataBytes = 40;
// The older recordings are longer, so that their bytes stand behind every cut.
constexpr int kOlderSeconds = 6;
// An older recording that was cut in turn: two frames into a second, inside its last frame.
constexpr int kOlderTrailingFrames = 2;
constexpr size_t kOlderCutBytes = 100;

RecordingShape Planned()
{
    RecordingShape shape;
    shape.seconds = kPlannedSeconds;
    shape.userDataBytes = kUserDataBytes;
    return shape;
}

enum class ChunkKind { Video, Sound };

struct OlderKind {
    const char* what;
    RecordingShape shape;
    // The chunks of it that, standing right behind a cut where no index of it names them, can be
    // told from the recording's own: its pictures of another size, its sound of another rate.
    // Chunks of the same size and rate, in step with the recording, cannot.
    std::optional<ChunkKind> toldApart;
};

std::vector<OlderKind> OlderKinds()
{
    RecordingShape size = OlderRecording(kOlderSeconds, true);
    size.width = 1280;
    size.height = 720;
    size.frameBytes = 1500;
    RecordingShape rate = OlderRecording(kOlderSeconds, true);
    rate.framesPerSecond = 10;
    const RecordingShape sound = OlderRecording(kOlderSeconds);
    // Frames of two sectors, so that its chunks lie elsewhere than the recording's.
    RecordingShape camera = OlderRecording(kOlderSeconds, true);
    camera.frameBytes = 700;
    std::vector<OlderKind> kinds = {
        {"another picture size", size, ChunkKind::Video},
        {"another frame rate", rate, std::nullopt},
        {"another sound rate", sound, ChunkKind::Sound},
        {"the same camera's, other pictures", camera, std::nullopt},
    };
    for (OlderKind& kind : kinds)
        kind.shape.userDataBytes = kUserDataBytes;
    return kinds;
}

enum class CutKind { FewBytesIn, AllButTheLastByte, BehindIt };

struct CutPlace {
    const char* where;
    ChunkKind chunk;
    size_t nominal;  // the chunk cut, in recording order: 5 frames, then the second's sound
    size_t first;    // the part of the recording the place stands for: [first, end)
    size_t end;
};

const CutPlace kPlaces[] = {
    {"early", ChunkKind::Video, 1, 0, 8},    {"early", ChunkKind::Sound, 5, 0, 8},
    {"middle", ChunkKind::Video, 14, 8, 16}, {"middle", ChunkKind::Sound, 11, 8, 16},
    {"late", ChunkKind::Video, 21, 16, 24},  {"late", ChunkKind::Sound, 23, 16, 24},
};

const CutKind kCuts[] = {CutKind::FewBytesIn, CutKind::AllButTheLastByte, CutKind::BehindIt};
constexpr size_t kFewBytes = 16;

const char* CutName(CutKind cut)
{
    switch (cut) {
    case CutKind::FewBytesIn: return "a few bytes into";
    case CutKind::AllButTheLastByte: return "before the last byte of";
    case CutKind::BehindIt: return "right behind";
    }
    return "";
}

bool IsKind(const AviIndexEntry& chunk, ChunkKind kind)
{
    return (chunk.id == kFcc01wb) == (kind == ChunkKind::Sound);
}

// Where a chunk of the card recording begins, counted in the file.
uint64_t StartOf(const AviIndexEntry& chunk)
{
    return kCardAviMovieTypeOffset + uint64_t{chunk.offset};
}

// The older recording's chunk that begins at `at`, if one does.
std::optional<AviIndexEntry> OlderChunkAt(const LaidRecording& older, uint64_t at)
{
    for (const AviIndexEntry& chunk : older.chunks) {
        if (StartOf(chunk) == at)
            return chunk;
    }
    return std::nullopt;
}

// What may stand right behind a cut for the answer to be known: anything of a complete older
// recording (its index names it), a chunk of a cut older recording that can be told from the
// recording's own, or nothing of it. A cut older recording's chunk of the recording's own size
// and rate, in step with it, is the recording's as far as any reader can tell.
bool Decidable(const std::optional<AviIndexEntry>& behind, const OlderKind& kind, bool olderCut)
{
    return !olderCut || !behind || (kind.toldApart && IsKind(*behind, *kind.toldApart));
}

// Where a cut right behind a chunk tests the repair hardest: where an older chunk stands there.
bool Glued(const std::optional<AviIndexEntry>& behind)
{
    return behind.has_value();
}

// What an index entry names, told for a failure message: one of the recording's own chunks (the
// last of `laid` is the one the cut cut off, unless `kept` has it), an older recording's chunk,
// or a chunk of neither.
std::string Describe(const AviIndexEntry& entry, const std::vector<AviIndexEntry>& laid, size_t kept,
                     const LaidRecording& older)
{
    const Named named = Chunks({entry}).front();
    for (size_t i = 0; i < laid.size(); ++i) {
        if (Chunks({laid[i]}).front() == named)
            return i < kept ? "own chunk " + std::to_string(i) : "the chunk the cut cut off";
    }
    for (size_t i = 0; i < older.chunks.size(); ++i) {
        if (Chunks({older.chunks[i]}).front() == named)
            return "the older recording's chunk " + std::to_string(i);
    }
    return "a chunk of neither at offset " + std::to_string(entry.offset) + ", length " + std::to_string(entry.length);
}

// How the index differs from the recording's own chunks before the cut: what it names besides
// them and which of them it leaves out.
std::string Difference(const std::vector<AviIndexEntry>& index, const std::vector<AviIndexEntry>& laid, size_t kept,
                       const LaidRecording& older)
{
    const std::vector<Named> wanted = Chunks({laid.begin(), laid.begin() + static_cast<ptrdiff_t>(kept)});
    const std::vector<Named> named = Chunks(index);
    std::ostringstream text;
    text << "the index names " << index.size() << " chunks for " << kept << " own ones;";
    for (size_t i = 0; i < index.size(); ++i) {
        if (std::find(wanted.begin(), wanted.end(), named[i]) == wanted.end())
            text << " names " << Describe(index[i], laid, kept, older) << ";";
    }
    for (size_t i = 0; i < kept; ++i) {
        if (std::find(named.begin(), named.end(), wanted[i]) == named.end())
            text << " leaves out own chunk " << i << ";";
    }
    return text.str();
}

class RepairPropertyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_card = new JobCard();
        s_planned = new LaidRecording(s_card->Lay(1, Planned()));
    }
    static void TearDownTestSuite()
    {
        delete s_planned;
        delete s_card;
        s_planned = nullptr;
        s_card = nullptr;
    }

    // The chunk a cut right behind a chunk is made after: of the place's kind, where the answer
    // can be known, in the place's part of the recording where it can, an older chunk standing
    // behind it where one can, nearest its nominal chunk; none when the older recording leaves no
    // such place.
    static std::optional<size_t> ChunkBehindWhich(const CutPlace& place, const LaidRecording& older,
                                                  const OlderKind& kind, bool olderCut)
    {
        const std::vector<AviIndexEntry>& chunks = s_planned->chunks;
        // Less is better: inside the place's part first, then glued, then near its nominal chunk.
        const auto rank = [&](size_t i, bool glued) {
            const bool inside = i >= place.first && i < place.end;
            const long distance = std::abs(static_cast<long>(i) - static_cast<long>(place.nominal));
            return std::make_tuple(!inside, !glued, distance);
        };
        std::optional<size_t> best;
        std::tuple<bool, bool, long> bestRank;
        for (size_t i = 0; i + 1 < chunks.size(); ++i) {
            const std::optional<AviIndexEntry> behind = OlderChunkAt(older, StartOf(chunks[i + 1]));
            if (!IsKind(chunks[i], place.chunk) || !Decidable(behind, kind, olderCut))
                continue;
            if (!best || rank(i, Glued(behind)) < bestRank) {
                best = i;
                bestRank = rank(i, Glued(behind));
            }
        }
        return best;
    }

    // The recording cut in (or right behind) its chunk `cut`: its chunks up to that one, the cut
    // one written only so far, nothing behind, its header that of the planned recording.
    static RecordingShape CutAt(size_t cut, CutKind kind)
    {
        RecordingShape shape = Planned();
        const int perSecond = shape.framesPerSecond + 1;
        const int second = static_cast<int>(cut) / perSecond;
        const int inSecond = static_cast<int>(cut) % perSecond;
        const bool sound = inSecond == shape.framesPerSecond;
        shape.seconds = sound ? second + 1 : second;
        shape.trailingFrames = sound ? 0 : inSecond + 1;
        shape.indexed = false;
        shape.keepBehind = true;
        shape.movieLength = s_planned->movieLength;
        const uint32_t length = s_planned->chunks[cut].length;
        shape.lastChunkBytes = kind == CutKind::FewBytesIn          ? kFewBytes
                               : kind == CutKind::AllButTheLastByte ? length - 1
                                                                    : size_t{0};
        return shape;
    }

    // What a repair of PICT0001 came to: its result and why it was not repaired, if it was not.
    std::string Repair()
    {
        const std::vector<DirFileEntry>& list = s_card->Open();
        std::ostringstream outcome;
        GroupJobCallbacks callbacks;
        callbacks.notRepaired = [&outcome](int, WzRepairRefusal why) {
            outcome << "not repaired (refusal " << static_cast<int>(why) << "); ";
        };
        const GroupJobResult result = RepairCardRecordings(s_card->Disk(), list, {0, 1}, callbacks);
        outcome << "job result " << static_cast<int>(result);
        return outcome.str();
    }

    // The older recording laid as it stands in the file: complete with its index, or cut in turn.
    static RecordingShape OlderShape(const OlderKind& kind, bool cut)
    {
        RecordingShape shape = kind.shape;
        shape.indexed = !cut;
        shape.trailingFrames = cut ? kOlderTrailingFrames : 0;
        shape.lastChunkBytes = cut ? kOlderCutBytes : 0;
        return shape;
    }

    // Lays the older recording and the recording cut over it, repairs it, and tells what is
    // wrong with the new index; nothing when it names exactly the own chunks before the cut.
    std::optional<std::string> Fault(const OlderKind& kind, bool olderCut, const CutPlace& place, CutKind cut)
    {
        const LaidRecording older = s_card->Lay(1, OlderShape(kind, olderCut));
        const std::optional<size_t> behindWhich =
            cut == CutKind::BehindIt ? ChunkBehindWhich(place, older, kind, olderCut) : place.nominal;
        if (!behindWhich)
            return std::string("no place right behind a chunk where the repair can know the answer");
        const size_t chunk = *behindWhich;
        const LaidRecording laid = s_card->Lay(1, CutAt(chunk, cut));
        const std::string outcome = Repair();
        const std::vector<AviIndexEntry> index = ReadCardIndex(s_card->Disk());
        const size_t kept = laid.chunks.size() - (cut == CutKind::BehindIt ? 0 : 1);
        if (Chunks(index) == Chunks({laid.chunks.begin(), laid.chunks.begin() + static_cast<ptrdiff_t>(kept)}))
            return std::nullopt;
        const bool olderBehind = cut == CutKind::BehindIt && chunk + 1 < s_planned->chunks.size() &&
                                 OlderChunkAt(older, StartOf(s_planned->chunks[chunk + 1])).has_value();
        std::ostringstream text;
        text << "over " << (olderCut ? "a cut recording of " : "a complete recording of ") << kind.what << ", cut "
             << CutName(cut) << " its " << (place.chunk == ChunkKind::Video ? "video" : "sound") << " chunk " << chunk
             << " (" << place.where << ")" << (olderBehind ? ", an older chunk standing right behind it" : "") << ": "
             << outcome << "; " << Difference(index, laid.chunks, kept, older);
        return text.str();
    }

    static JobCard* s_card;
    static LaidRecording* s_planned;
};

JobCard* RepairPropertyTest::s_card = nullptr;
LaidRecording* RepairPropertyTest::s_planned = nullptr;

// Cut places all along the recording, in its frames and in its sound, a few bytes into a chunk,
// one byte short of its end and right behind it, over older recordings of every kind, complete
// and cut in turn: the new index names the recording's own chunks wholly before the cut, every
// one of them, and nothing else (no chunk of the older recording, not the chunk the cut cut off).
TEST_F(RepairPropertyTest, TheIndexNamesExactlyTheRecordingsOwnChunksBeforeTheCut)
{
    for (const OlderKind& kind : OlderKinds()) {
        for (const bool olderCut : {false, true}) {
            for (const CutPlace& place : kPlaces) {
                for (const CutKind cut : kCuts) {
                    if (const std::optional<std::string> fault = Fault(kind, olderCut, place, cut))
                        ADD_FAILURE() << *fault;
                }
            }
        }
    }
}

}  // namespace

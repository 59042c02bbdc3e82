#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "jobs/CardJobDrive.h"
#include "jobs/CardRecordingCheck.h"
#include "jobs/CardRecordingJobs.h"
#include "jobs/CardRecordingName.h"
#include "jobs/IndexOwner.h"
#include "jobs/MovieChunks.h"
#include "jobs/MovieSectors.h"
#include "jobs/RepairKept.h"
#include "jobs/RepairScan.h"
#include "platform/core/ErrorLine.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

// Header fields the repair rewrites: the RIFF length, the video stream's length in frames and
// the sound's length in ADPCM blocks of 256 bytes, counted in whole seconds of the recording's
// own sound (a sound chunk holds one second: 16 blocks as the recorder records, 32 in its longest).
constexpr size_t kRiffLengthOffset = 4;
constexpr size_t kCardAviVideoLengthOffset = 140;
constexpr size_t kCardAviSoundBlocksOffset = 408;

void Put32(uint8_t* bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes + at, &value, 4);
}

// How the repair of one recording ended.
enum class Outcome { Repaired, NotNeeded, NothingToWrite, NotOpened, Refused, Failed };

struct Result {
    Outcome outcome;
    WzRepairRefusal why = WzRepairRefusal::Unreadable;
    WzRepairKept kept{};  // of a recording repaired
};

Result Refused(WzRepairRefusal why)
{
    return {Outcome::Refused, why};
}

// Reads the recording's header through its card file; a header whose frame rate or movie list
// the repair cannot work with is refused. None when the repair goes on.
std::optional<Result> ReadHead(QDiskSystem& card, const DirFileEntry& entry, RepairPlan* plan)
{
    QDiskFileIO file(&card);
    const std::u16string name = CardRecordingName(entry);
    if (!file.Open(name.c_str(), u"w")) {
        LibTrace("CSourceBoxCtx::FATDelByGroup Open File %s Failed...\n", platform::ToUtf8(name).c_str());
        return Result{Outcome::NotOpened};
    }
    plan->fileStart = file.WindowStart();
    const bool read = file.Read(plan->head, kCardSectorSize) == static_cast<int32_t>(kCardSectorSize);
    const bool flushed = file.Close() == 0;
    if (!read || !flushed)
        return Result{Outcome::Failed};
    plan->fileLength = std::min(entry.fileLength, kRecordingFileLength);
    plan->framesPerSecond = plan->head[kCardAviFpsOffset];
    std::memcpy(&plan->directory, plan->head + kCardAviDirectoryOffset, sizeof(plan->directory));
    if (plan->directory.iqAddress == 0)
        plan->directory.iqAddress = kCardIqBlockDefault;
    if (plan->directory.gsensorAddress == 0)
        plan->directory.gsensorAddress = kCardGsensorBlockDefault;
    if (plan->directory.gpsAddress == 0)
        plan->directory.gpsAddress = kCardGpsBlockDefault;
    plan->movieLength = Get32(plan->head, kCardAviMovieLengthOffset);
    if (plan->framesPerSecond == 0) {
        LibTrace("CSourceBoxCtx::RepairByGroup - %s has no frame rate\n", platform::ToUtf8(name).c_str());
        return Refused(WzRepairRefusal::NoFrameRate);
    }
    return std::nullopt;
}

// Where the recording's own chain ends at its own index while the header gives the index another
// place (a damaged movie list length), the header is pointed at that index: its movie list length
// is set to end there.
void PointHeadAtOwnIndex(MovieSectors& sectors, RepairPlan& plan)
{
    MovieChunks chunks(sectors);
    if (plan.chunksEnd == plan.IndexSector() || !chunks.ClosesMovie(plan.chunksEnd))
        return;
    std::map<uint64_t, ChunkHeader> chain;
    for (const AviIndexEntry& entry : plan.entries)
        chain.emplace(kCardAviMovieTypeOffset + uint64_t{entry.offset}, ChunkHeader{entry.id, entry.length});
    if (!OwnerAgainstChain(chunks.IndexNames(plan.chunksEnd), chain, plan.chunksEnd).Own())
        return;
    LibTrace("CSourceBoxCtx::RepairByGroup - its own index stands at byte %llu, not where its movie list length %u "
             "puts it\n",
             static_cast<unsigned long long>(plan.chunksEnd), plan.movieLength);
    plan.movieLength = static_cast<uint32_t>(plan.chunksEnd - kCardAviMovieListOffset);
}

// Whether the header's movie list ends where an index can go: the "idx1" header ends the movie
// list at a sector boundary inside the file.
bool IndexPlaceInsideFile(const RepairPlan& plan)
{
    const uint64_t indexSector = plan.IndexSector();
    if (indexSector % kCardSectorSize == 0 && indexSector >= kCardSectorSize &&
        indexSector + kCardSectorSize <= plan.fileLength)
        return true;
    LibTrace("CSourceBoxCtx::RepairByGroup - movie list %u outside the file\n", plan.movieLength);
    return false;
}

// The index sectors from the sector that ends the movie list: its first 16 bytes close the
// movie list and begin "idx1", the entries follow.
std::vector<uint8_t> IndexSectors(const RepairPlan& plan)
{
    const size_t slots = plan.entries.size() + 1;
    std::vector<uint8_t> bytes(RoundUpToSector(slots * sizeof(AviIndexEntry)), 0);
    Put32(bytes.data(), 0, kFcc00dc);
    Put32(bytes.data(), 4, 16);
    Put32(bytes.data(), 8, kFccIdx1);
    Put32(bytes.data(), 12, static_cast<uint32_t>(sizeof(AviIndexEntry) * plan.entries.size()));
    if (!plan.entries.empty())
        std::memcpy(bytes.data() + sizeof(AviIndexEntry), plan.entries.data(),
                    plan.entries.size() * sizeof(AviIndexEntry));
    return bytes;
}

// The header with the new index's place and counts; a RIFF length that does not cover the movie list
// and the index is mended to end with the index.
std::vector<uint8_t> NewHead(const RepairPlan& plan)
{
    std::vector<uint8_t> head(plan.head, plan.head + kCardSectorSize);
    Put32(head.data(), kCardAviMovieLengthOffset, plan.movieLength);
    Put32(head.data(), kCardAviTotalFramesOffset, plan.videoFrames);
    Put32(head.data(), kCardAviVideoLengthOffset, plan.videoFrames);
    Put32(head.data(), kCardAviSoundBlocksOffset, plan.videoFrames / plan.framesPerSecond * plan.soundBlocksPerSecond);
    const uint64_t indexEnd = plan.IndexSector() + 16 + sizeof(AviIndexEntry) * plan.entries.size();
    const uint32_t covering = static_cast<uint32_t>(indexEnd - sizeof(AviChunkHeader));
    if (Get32(head.data(), kRiffLengthOffset) < covering)
        Put32(head.data(), kRiffLengthOffset, covering);
    return head;
}

bool Overlap(uint64_t begin, uint64_t end, uint64_t otherBegin, uint64_t otherEnd)
{
    return begin < otherEnd && otherBegin < end;
}

// Whether the index would reach into a place the header names for a recorder data block behind
// the movie's chunks (a place among the chunks is no block's).
bool IndexMeetsABlock(const RepairPlan& plan, uint64_t indexEnd)
{
    const CardAviDirectory& blocks = plan.directory;
    const uint32_t places[] = {blocks.iqAddress, blocks.gsensorAddress, blocks.gpsAddress};
    return std::any_of(std::begin(places), std::end(places), [&](uint32_t at) {
        return at >= plan.chunksEnd &&
               Overlap(plan.IndexSector(), indexEnd, at, static_cast<uint64_t>(at) + kCardDataBlockSpan);
    });
}

// Whether the header's G-sensor place is the block's own: inside the file, on a sector, behind
// the header, the movie list and the index, and clear of the GPS and image-quality blocks.
bool GsensorPlaceIsItsOwn(const RepairPlan& plan, uint64_t indexEnd)
{
    const uint64_t at = plan.directory.gsensorAddress;
    const uint64_t end = at + kCardDataBlockSpan;
    return at % kCardSectorSize == 0 && at >= indexEnd && end <= plan.fileLength &&
           !Overlap(at, end, plan.directory.gpsAddress,
                    static_cast<uint64_t>(plan.directory.gpsAddress) + kCardDataBlockSpan) &&
           !Overlap(at, end, plan.directory.iqAddress,
                    static_cast<uint64_t>(plan.directory.iqAddress) + kCardDataBlockSpan);
}

// Why the recording's own chain cannot be given an index, if it cannot: the index's place
// would overwrite its chunks, the chain misses a chunk its own index reaches, or it holds no
// whole frame.
std::optional<WzRepairRefusal> ChainRefusal(const RepairPlan& plan, const std::vector<ReachedChunk>& reached)
{
    if (plan.chunksEnd > plan.IndexSector()) {
        LibTrace("CSourceBoxCtx::RepairByGroup - its own chunks run on past the movie list's length %u\n",
                 plan.movieLength);
        return WzRepairRefusal::ChunksPastIndex;
    }
    if (!KeepsEveryReachedChunk(plan, reached)) {
        LibTrace("CSourceBoxCtx::RepairByGroup - the movie data reach less far than the index's %zu chunks\n",
                 reached.size());
        return WzRepairRefusal::ShortOfIndex;
    }
    if (plan.videoFrames == 0) {
        LibTrace("CSourceBoxCtx::RepairByGroup - its own chunks hold no whole frame\n");
        return WzRepairRefusal::NoWholeFrame;
    }
    return std::nullopt;
}

// One run of bytes the repair writes into the recording, with what stood there before.
struct Write {
    uint64_t address;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> before;
};

bool WriteAt(CardJobDrive& drive, uint64_t address, const std::vector<uint8_t>& bytes)
{
    return drive.SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) &&
           drive.WriteDevice(bytes.data(), static_cast<uint32_t>(bytes.size()), CardWritePurpose::RecordingData);
}

bool ReadBefore(CardJobDrive& drive, Write& write)
{
    write.before.resize(write.bytes.size());
    return drive.SeekDevice(static_cast<int64_t>(write.address), kSeekFromBegin) &&
           drive.ReadDevice(write.before.data(), static_cast<uint32_t>(write.before.size()));
}

// The writes of a plan: the G-sensor block blanked when the player cannot read it and its place
// is its own, the index, then the header.
std::vector<Write> PlanWrites(const RepairPlan& plan, std::vector<uint8_t> index, bool gsensorReadable)
{
    const uint64_t indexEnd = plan.IndexSector() + index.size();
    std::vector<Write> writes;
    if (!gsensorReadable) {
        if (GsensorPlaceIsItsOwn(plan, indexEnd))
            writes.push_back(
                {plan.fileStart + plan.directory.gsensorAddress, std::vector<uint8_t>(kCardDataBlockSpan, 0), {}});
        else
            LibTrace("CSourceBoxCtx::RepairByGroup - the G-sensor place %u is not the block's own; left alone\n",
                     plan.directory.gsensorAddress);
    }
    writes.push_back({plan.fileStart + plan.IndexSector(), std::move(index), {}});
    writes.push_back({plan.fileStart, NewHead(plan), {}});
    return writes;
}

// Puts back what stood before the first `done` writes, the last written first.
bool PutBack(CardJobDrive& drive, const std::vector<Write>& writes, size_t done)
{
    for (size_t k = done; k > 0; --k) {
        if (!WriteAt(drive, writes[k - 1].address, writes[k - 1].before))
            return false;
    }
    return true;
}

// Writes the plan; a recording the reader then does not open whole gets its bytes back, and so
// does one whose writes stopped part-way.
Result WriteAndCheck(QDiskSystem& card, CardJobDrive& drive, const DirFileEntry& entry, const RepairPlan& plan,
                     const std::vector<Write>& writes)
{
    for (size_t k = 0; k < writes.size(); ++k) {
        if (!WriteAt(drive, writes[k].address, writes[k].bytes)) {
            PutBack(drive, writes, k);
            return {Outcome::Failed};
        }
    }
    if (OpensWhole(card, CardRecordingName(entry), plan.entries.size(), plan.videoFrames))
        return {Outcome::Repaired, {}, RepairKeptOf(plan)};
    LibTrace("CSourceBoxCtx::RepairByGroup - %s does not open whole with its new index; put back as it was\n",
             platform::ToUtf8(CardRecordingName(entry)).c_str());
    if (!PutBack(drive, writes, writes.size()))
        return {Outcome::Failed};
    return Refused(WzRepairRefusal::Unreadable);
}

Result Repair(QDiskSystem& card, CardJobDrive& drive, const DirFileEntry& entry)
{
    // A recording whose index is there and agrees with its movie list is left as it is, byte
    // for byte; the rebuilt index of any other keeps a G-sensor block the player reads whole.
    const CardRecordingCondition condition = ExamineCardRecording(card, CardRecordingName(entry));
    if (condition.whole)
        return {Outcome::NotNeeded};
    RepairPlan plan;
    if (const std::optional<Result> ended = ReadHead(card, entry, &plan))
        return *ended;
    MovieSectors sectors(drive, plan.fileStart, plan.fileLength);
    ScanMovie(sectors, condition.reached, plan);
    PointHeadAtOwnIndex(sectors, plan);
    if (!IndexPlaceInsideFile(plan))
        return Refused(WzRepairRefusal::MovieOutsideFile);
    if (const std::optional<WzRepairRefusal> why = ChainRefusal(plan, condition.reached))
        return Refused(*why);
    std::vector<uint8_t> index = IndexSectors(plan);
    const uint64_t indexEnd = plan.IndexSector() + index.size();
    if (indexEnd > plan.fileLength || IndexMeetsABlock(plan, indexEnd)) {
        LibTrace("CSourceBoxCtx::RepairByGroup - index of %zu entries does not fit before the file's end and its "
                 "data blocks\n",
                 plan.entries.size());
        return Refused(WzRepairRefusal::MovieOutsideFile);
    }
    std::vector<Write> writes = PlanWrites(plan, std::move(index), condition.gsensorReadable);
    bool unchanged = true;
    for (Write& write : writes) {
        if (!ReadBefore(drive, write))
            return {Outcome::Failed};
        unchanged = unchanged && write.before == write.bytes;
    }
    // Its index names a chunk the movie data no longer hold as named (a damaged one), yet the
    // rebuilt index and header are the ones it has.
    if (unchanged)
        return {Outcome::NothingToWrite};
    return WriteAndCheck(card, drive, entry, plan, writes);
}

// Names the recording ("PICT0003.AVI") the card could not be read or written for, and why.
void ReportDriveFailure(const DirFileEntry& entry)
{
    std::string name(entry.name, sizeof(entry.name));
    name.erase(name.find_last_not_of(' ') + 1);
    std::string extension(entry.extension, sizeof(entry.extension));
    extension.erase(extension.find_last_not_of(' ') + 1);
    platform::PrintErrorLine("cannot repair %s.%s: the card could not be read or written: %s", name.c_str(),
                             extension.c_str(), platform::LastErrorText().c_str());
}

}  // namespace

GroupJobResult RepairCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    CardJobDrive drive;
    if (!OpenDrive(drive, card, callbacks))
        return GroupJobResult::Failed;
    bool refused = false;
    for (int i = range.first; i < range.first + range.count; ++i) {
        if (!callbacks.Running())
            break;
        // A repair's plain step tells a recording repaired: an index outside the list takes none.
        if (i < 0 || static_cast<size_t>(i) >= list.size())
            continue;
        const DirFileEntry& entry = list[static_cast<size_t>(i)];
        const Result result = Repair(card, drive, entry);
        switch (result.outcome) {
        case Outcome::Repaired: callbacks.Repaired(i, result.kept); break;
        case Outcome::NotNeeded:
            LibTrace("CSourceBoxCtx::RepairByGroup - %s is whole, nothing to repair\n",
                     platform::ToUtf8(CardRecordingName(entry)).c_str());
            callbacks.Unneeded(i, WzRepairNotNeeded::IndexWhole);
            break;
        case Outcome::NothingToWrite:
            LibTrace("CSourceBoxCtx::RepairByGroup - %s: its rebuilt index is the one it has, nothing to write\n",
                     platform::ToUtf8(CardRecordingName(entry)).c_str());
            callbacks.Unneeded(i, WzRepairNotNeeded::NothingToWrite);
            break;
        case Outcome::NotOpened: break;
        case Outcome::Refused:
            refused = true;
            callbacks.NotRepaired(i, result.why);
            break;
        case Outcome::Failed: ReportDriveFailure(entry); return GroupJobResult::Failed;
        }
    }
    if (!drive.Close())
        return GroupJobResult::Failed;
    return refused ? GroupJobResult::Partly : GroupJobResult::Done;
}

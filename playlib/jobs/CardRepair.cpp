#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "recording/ImaAdpcm.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "jobs/CardJobDrive.h"
#include "jobs/CardRecordingCheck.h"
#include "jobs/CardRecordingJobs.h"
#include "jobs/CardRecordingName.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

// Header fields the repair rewrites: the video stream's length in frames and the sound's
// length in ADPCM blocks of 256 bytes, counted in whole seconds of the recording's own sound
// (a sound chunk holds one second: 16 blocks as the recorder records, 32 in its longest).
constexpr size_t kCardAviVideoLengthOffset = 140;
constexpr size_t kCardAviSoundBlocksOffset = 408;
// Below this rate every second holds its frames; above it a second is padded to the rate.
constexpr uint32_t kPaddedRateAbove = 20;

void Put32(uint8_t* bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes + at, &value, 4);
}

uint32_t Get32(const uint8_t* bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes + at, 4);
    return value;
}

uint64_t RoundUpToSector(uint64_t bytes)
{
    return (bytes + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize;
}

// What the repair found in a recording, checked before anything is written.
struct RepairPlan {
    uint64_t fileStart = 0;
    uint32_t gsensorAddress = kCardGsensorBlockDefault;
    uint32_t movieLength = 0;
    uint32_t framesPerSecond = 0;
    uint32_t soundBlocksPerSecond = 0;  // the whole blocks of the first sound chunk
    uint8_t head[kCardSectorSize] = {};
    std::vector<AviIndexEntry> entries;  // in the order they go into the index sectors
    uint32_t videoFrames = 0;            // the video entries the "idx1" length counts
    uint32_t indexed = 1;                // one more than the entries the "idx1" length counts
    std::string refusal;                 // why the recording is not repaired, for the person
};

enum class PlanResult { Ok, Whole, NotOpened, Refused, ReadFailed };

// Reads the recording's header fields through its card file and checks them against the file.
PlanResult ReadHead(QDiskSystem& card, const DirFileEntry& entry, uint32_t fileLength, RepairPlan* plan)
{
    QDiskFileIO file(&card);
    const std::u16string name = CardRecordingName(entry);
    if (!file.Open(name.c_str(), u"w")) {
        LibTrace("CSourceBoxCtx::FATDelByGroup Open File %s Failed...\n", platform::ToUtf8(name).c_str());
        return PlanResult::NotOpened;
    }
    plan->fileStart = file.WindowStart();
    const bool read = file.Read(plan->head, kCardSectorSize) == static_cast<int32_t>(kCardSectorSize);
    const bool flushed = file.Close() == 0;
    if (!read || !flushed)
        return PlanResult::ReadFailed;
    plan->framesPerSecond = plan->head[kCardAviFpsOffset];
    const uint32_t gsensor = Get32(plan->head, kCardAviDirectoryOffset + offsetof(CardAviDirectory, gsensorAddress));
    if (gsensor != 0)
        plan->gsensorAddress = gsensor;
    plan->movieLength = Get32(plan->head, kCardAviMovieLengthOffset);
    if (plan->framesPerSecond == 0) {
        LibTrace("CSourceBoxCtx::RepairByGroup - %s has no frame rate\n", platform::ToUtf8(name).c_str());
        plan->refusal = "its header gives no frame rate";
        return PlanResult::Refused;
    }
    // The G-sensor block lies whole inside the file, behind the first sector; the "idx1"
    // header ends the movie list at a sector boundary inside the file.
    // cppcheck-suppress redundantAssignment ; cppcheck 2.10 takes the uint64_t{...} widening for an assignment
    const bool gsensorInside = plan->gsensorAddress % kCardSectorSize == 0 && plan->gsensorAddress >= kCardSectorSize &&
                               uint64_t{plan->gsensorAddress} + kCardDataBlockSpan <= fileLength;
    const uint64_t indexSector = uint64_t{plan->movieLength} + kCardAviMovieListOffset;
    const bool movieInside = indexSector % kCardSectorSize == 0 && indexSector >= kCardSectorSize &&
                             indexSector + kCardSectorSize <= fileLength;
    if (!gsensorInside || !movieInside) {
        LibTrace("CSourceBoxCtx::RepairByGroup - %s: G-sensor block %u or movie list %u outside the file\n",
                 platform::ToUtf8(name).c_str(), plan->gsensorAddress, plan->movieLength);
        plan->refusal = "its header places its G-sensor block or its index beyond the " + std::to_string(fileLength) +
                        " bytes that the card's file table gives the file";
        return PlanResult::Refused;
    }
    return PlanResult::Ok;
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
    plan.indexed += static_cast<uint32_t>(fps - p);
    pending = std::move(padded);
}

// Walks the movie chunks, one sector read per chunk, up to the first sector that holds no
// chunk header; every chunk must end inside the movie list.
PlanResult ScanChunks(CardJobDrive& drive, RepairPlan& plan)
{
    const uint64_t movieEnd = uint64_t{plan.movieLength} + kCardAviMovieListOffset;
    uint64_t scan = kCardSectorSize;
    uint32_t chunkOffset = 4;
    std::vector<AviIndexEntry> pending;
    uint8_t sector[kCardSectorSize];
    while (true) {
        const bool inside = scan + kCardSectorSize <= movieEnd;
        if (inside && !drive.ReadSector(plan.fileStart + scan, sector))
            return PlanResult::ReadFailed;
        const uint32_t id = inside ? Get32(sector, 0) : 0;
        const uint32_t length = inside ? Get32(sector, 4) : 0;
        if (id != kFcc00dc && id != kFcc01wb) {
            LibTrace("Not Find AVI_HEADER_VIDEO AND AVI_HEADER_AUDIO");
            if (pending.size() >= 2)
                plan.entries.insert(plan.entries.end(), pending.begin(), pending.end());
            if (!pending.empty()) {
                // The last chunk may have been cut off by the interruption.
                --plan.indexed;
                --plan.videoFrames;
            }
            return PlanResult::Ok;
        }
        const uint64_t step = RoundUpToSector(uint64_t{length} + 8);
        if (scan + step > movieEnd) {
            LibTrace("CSourceBoxCtx::RepairByGroup - chunk of %u bytes at %llu runs past the movie list\n", length,
                     static_cast<unsigned long long>(scan));
            plan.refusal = "a chunk of its movie runs past the movie's end that its header gives";
            return PlanResult::Refused;
        }
        if (id == kFcc00dc) {
            pending.push_back({kFcc00dc, kAviIndexKeyFrame, chunkOffset, length});
            ++plan.videoFrames;
            ++plan.indexed;
        } else {
            if (plan.soundBlocksPerSecond == 0)
                plan.soundBlocksPerSecond = length / kAdpcmBlockAlign;
            PadSecond(pending, plan);
            pending.push_back({kFcc01wb, kAviIndexKeyFrame, chunkOffset, length});
            ++plan.indexed;
            plan.entries.insert(plan.entries.end(), pending.begin(), pending.end());
            pending.clear();
        }
        scan += step;
        chunkOffset += static_cast<uint32_t>(step);
    }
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
    Put32(bytes.data(), 12, 16 * (plan.indexed - 1));
    if (!plan.entries.empty())
        std::memcpy(bytes.data() + sizeof(AviIndexEntry), plan.entries.data(),
                    plan.entries.size() * sizeof(AviIndexEntry));
    return bytes;
}

bool WriteAt(CardJobDrive& drive, uint64_t address, const std::vector<uint8_t>& bytes)
{
    return drive.SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) &&
           drive.WriteDevice(bytes.data(), static_cast<uint32_t>(bytes.size()), CardWritePurpose::RecordingData);
}

// Tells the person which recording ("PICT0003.AVI") was not repaired and why.
void ReportRefusal(const DirFileEntry& entry, const std::string& why)
{
    std::string name(entry.name, sizeof(entry.name));
    name.erase(name.find_last_not_of(' ') + 1);
    std::string extension(entry.extension, sizeof(entry.extension));
    extension.erase(extension.find_last_not_of(' ') + 1);
    std::fprintf(stderr, "cannot repair %s.%s: %s\n", name.c_str(), extension.c_str(), why.c_str());
}

PlanResult Repair(QDiskSystem& card, CardJobDrive& drive, const DirFileEntry& entry)
{
    // A recording whose index is there and agrees with its movie list is left as it is, byte
    // for byte; the rebuilt index of any other keeps a G-sensor block the player reads whole.
    const CardRecordingCondition condition = ExamineCardRecording(card, CardRecordingName(entry));
    if (condition.whole) {
        LibTrace("CSourceBoxCtx::RepairByGroup - %s is whole, nothing to repair\n",
                 platform::ToUtf8(CardRecordingName(entry)).c_str());
        return PlanResult::Whole;
    }
    const uint32_t fileLength = std::min(entry.fileLength, kRecordingFileLength);
    RepairPlan plan;
    PlanResult result = ReadHead(card, entry, fileLength, &plan);
    if (result == PlanResult::Ok)
        result = ScanChunks(drive, plan);
    if (result == PlanResult::Refused)
        ReportRefusal(entry, plan.refusal);
    if (result != PlanResult::Ok)
        return result;
    const std::vector<uint8_t> index = IndexSectors(plan);
    const uint64_t indexStart = uint64_t{plan.movieLength} + kCardAviMovieListOffset;
    if (indexStart + index.size() > fileLength) {
        LibTrace("CSourceBoxCtx::RepairByGroup - index of %zu entries does not fit the file\n", plan.entries.size());
        ReportRefusal(entry, "its rebuilt index does not fit the " + std::to_string(fileLength) +
                                 " bytes that the card's file table gives the file");
        return PlanResult::Refused;
    }
    Put32(plan.head, kCardAviTotalFramesOffset, plan.videoFrames);
    Put32(plan.head, kCardAviVideoLengthOffset, plan.videoFrames);
    Put32(plan.head, kCardAviSoundBlocksOffset, plan.videoFrames / plan.framesPerSecond * plan.soundBlocksPerSecond);
    const std::vector<uint8_t> head(plan.head, plan.head + kCardSectorSize);
    if ((!condition.gsensorReadable &&
         !WriteAt(drive, plan.fileStart + plan.gsensorAddress, std::vector<uint8_t>(kCardDataBlockSpan, 0))) ||
        !WriteAt(drive, plan.fileStart + indexStart, index) || !WriteAt(drive, plan.fileStart, head))
        return PlanResult::ReadFailed;
    return PlanResult::Ok;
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
        if (i < 0 || static_cast<size_t>(i) >= list.size()) {
            callbacks.Step();
            continue;
        }
        switch (Repair(card, drive, list[static_cast<size_t>(i)])) {
        case PlanResult::Ok: callbacks.Step(); break;
        case PlanResult::Whole: callbacks.Unneeded(i); break;
        case PlanResult::NotOpened: break;
        case PlanResult::Refused: refused = true; break;
        case PlanResult::ReadFailed:
            ReportRefusal(list[static_cast<size_t>(i)],
                          "the card could not be read or written: " + platform::LastErrorText());
            return GroupJobResult::Failed;
        }
    }
    const bool flushed = drive.Close();
    return refused || !flushed ? GroupJobResult::Failed : GroupJobResult::Done;
}

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "recording/WZCardAVICodec.h"
#include "jobs/CardJobDrive.h"
#include "jobs/CardRecordingJobs.h"
#include "jobs/MovieSectors.h"
#include "jobs/RepairScan.h"
#include "support/jobs/JobCard.h"

#include "platform/core/ReadFaultInjection.h"

namespace {

using namespace jobtest;
using platform::ReadFaultInjection;

constexpr uint64_t kSector = 512;
constexpr int kFps = 30;
// A 10-second recording cut inside frame 250: eight whole seconds and frames 240 to 250 of the
// ninth, the last of them cut off. Its frames are some 16 KiB wide, each wider than the one
// before, so that a megabyte holds a few dozen of them and a second is wider than any frame.
RecordingShape CutRecording()
{
    RecordingShape shape;
    shape.framesPerSecond = kFps;
    shape.seconds = 8;
    shape.trailingFrames = 11;
    shape.frameBytes = 16000;
    shape.indexed = false;
    shape.lastChunkBytes = 60;
    return shape;
}

struct Expected {
    std::set<size_t> leftOut;  // of the recording's chunks before the cut one, in recording order
    ChainDamage damage;
};

class RepairChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_card = new JobCard(); }
    static void TearDownTestSuite()
    {
        delete s_card;
        s_card = nullptr;
    }
    void TearDown() override { ReadFaultInjection::Clear(); }

    static uint64_t ChunkAt(const LaidRecording& laid, size_t chunk)
    {
        return laid.fileStart + kCardAviMovieTypeOffset + laid.chunks[chunk].offset;
    }
    static uint64_t SpanEnd(const LaidRecording& laid, size_t chunk)
    {
        return ChunkAt(laid, chunk) + (8 + laid.chunks[chunk].length + kSector - 1) / kSector * kSector;
    }

    GroupJobResult Repair()
    {
        const std::vector<DirFileEntry> list = s_card->Open();
        GroupJobCallbacks callbacks;
        return RepairCardRecordings(s_card->Disk(), list, {0, 1}, callbacks);
    }

    // The chunks PICT0001's index names, each once, by their offset.
    std::set<uint32_t> IndexedChunks()
    {
        s_card->Open();
        WZCardAVICodec reader(&s_card->Disk());
        std::set<uint32_t> offsets;
        if (reader.AVIDec::Open(u"PICT0001", true) != 0 || !reader.GetContext())
            return offsets;
        for (const AviIndexEntry& entry : reader.GetContext()->index)
            offsets.insert(entry.offset);
        return offsets;
    }

    // What the repair's scan of the movie data finds the damage cost, read through the card job's
    // drive as the repair reads it.
    ChainDamage ScannedDamage(const LaidRecording& laid)
    {
        s_card->Open();
        CardJobDrive drive;
        EXPECT_TRUE(drive.Open(s_card->Disk()));
        RepairPlan plan;
        plan.fileStart = laid.fileStart;
        plan.fileLength = kRecordingFileLength;
        const std::vector<uint8_t> head = s_card->Read(laid.fileStart, kSector);
        std::memcpy(plan.head, head.data(), kSector);
        plan.framesPerSecond = head[kCardAviFpsOffset];
        plan.movieLength = laid.movieLength;
        MovieSectors sectors(drive, plan.fileStart, plan.fileLength);
        ScanMovie(sectors, {}, plan);
        return plan.damage;
    }

    static std::set<uint32_t> AllBut(const LaidRecording& laid, const std::set<size_t>& leftOut)
    {
        std::set<uint32_t> offsets;
        for (size_t i = 0; i + 1 < laid.chunks.size(); ++i) {
            if (leftOut.count(i) == 0)
                offsets.insert(laid.chunks[i].offset);
        }
        return offsets;
    }

    static JobCard* s_card;
};

JobCard* RepairChainTest::s_card = nullptr;

// The first frame from frame 100 on whose span is wider than every frame's before it.
size_t WiderThanAnyBefore(const LaidRecording& laid)
{
    uint32_t widest = 0;
    for (size_t i = 0; i < laid.chunks.size(); ++i) {
        if (laid.chunks[i].id != kFcc00dc)
            continue;
        const uint32_t span = (laid.chunks[i].length + 8 + 511) / 512;
        if (i >= 100 && span > widest)
            return i;
        widest = std::max(widest, span);
    }
    return 0;
}

// The index of frame n among the chunks, a sound chunk closing every second.
size_t FrameChunk(int n)
{
    return static_cast<size_t>(n + n / kFps);
}

TEST_F(RepairChainTest, UnreadableSectorsAreCrossedHoweverWideAndEveryReadableFrameKept)
{
    struct Case {
        const char* what;
        std::function<Expected(const LaidRecording&)> damage;
    };
    const Case cases[] = {
        {"one sector inside a frame wider than any before it",
         [](const LaidRecording& laid) {
             const size_t frame = WiderThanAnyBefore(laid);
             EXPECT_NE(frame, 0u);
             const uint64_t at = ChunkAt(laid, frame) + 2 * kSector;
             ReadFaultInjection::MakeUnreadable(at, at + kSector);
             return Expected{{frame}, {1, 1, 0}};
         }},
        {"five whole frames",
         [](const LaidRecording& laid) {
             const uint64_t from = ChunkAt(laid, FrameChunk(150));
             const uint64_t to = SpanEnd(laid, FrameChunk(154));
             ReadFaultInjection::MakeUnreadable(from, to);
             std::set<size_t> lost;
             for (int n = 150; n <= 154; ++n)
                 lost.insert(FrameChunk(n));
             return Expected{lost, {static_cast<uint32_t>((to - from) / kSector), 5, 0}};
         }},
        {"a megabyte across frames and a second's sound",
         [](const LaidRecording& laid) {
             const uint64_t from = ChunkAt(laid, FrameChunk(100)) + 3 * kSector;
             const uint64_t to = from + (1u << 20);
             ReadFaultInjection::MakeUnreadable(from, to);
             std::set<size_t> lost;
             uint32_t frames = 0;
             uint32_t sound = 0;
             for (size_t i = 0; i + 1 < laid.chunks.size(); ++i) {
                 if (ChunkAt(laid, i) < to && SpanEnd(laid, i) > from) {
                     lost.insert(i);
                     (laid.chunks[i].id == kFcc00dc ? frames : sound) += 1;
                 }
             }
             return Expected{lost, {(1u << 20) / 512, frames, sound}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LaidRecording laid = s_card->Lay(1, CutRecording());
        ASSERT_EQ(laid.chunks.size(), 259u);
        const Expected expected = c.damage(laid);
        const ChainDamage damage = ScannedDamage(laid);
        EXPECT_EQ(damage.unreadableSectors, expected.damage.unreadableSectors);
        EXPECT_EQ(damage.lostFrames, expected.damage.lostFrames);
        EXPECT_EQ(damage.lostSoundSeconds, expected.damage.lostSoundSeconds);
        ReadFaultInjection::AddUnreadable(0, 0);
        const uint64_t failedBefore = ReadFaultInjection::FailedReads();
        ASSERT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_LE(ReadFaultInjection::FailedReads() - failedBefore, 48u) << "a few dozen failing reads at most";
        ReadFaultInjection::Clear();
        EXPECT_EQ(IndexedChunks(), AllBut(laid, expected.leftOut));
    }
}

// Damage spread over the whole recording, one sector in every 97: each place is crossed the same
// way, and every chunk all of whose sectors read is kept.
TEST_F(RepairChainTest, DamageSpreadOverManyPlacesIsCrossedEachTime)
{
    const LaidRecording laid = s_card->Lay(1, CutRecording());
    const uint64_t first = laid.fileStart + 7 * kSector;
    const uint64_t end = ChunkAt(laid, laid.chunks.size() - 1);
    ReadFaultInjection::AddUnreadableEvery(first, end, kSector, 97);
    std::set<size_t> leftOut;
    uint32_t bad = 0;
    uint32_t frames = 0;
    uint32_t sound = 0;
    for (uint64_t at = first; at + kSector <= end; at += 97 * kSector)
        ++bad;
    for (size_t i = 0; i + 1 < laid.chunks.size(); ++i) {
        const uint64_t from = ChunkAt(laid, i);
        const uint64_t offset = (from - first + 96 * kSector) / (97 * kSector) * (97 * kSector) + first;
        if (offset < SpanEnd(laid, i) && offset >= from) {
            leftOut.insert(i);
            (laid.chunks[i].id == kFcc00dc ? frames : sound) += 1;
        }
    }
    ASSERT_GT(leftOut.size(), 40u);
    const ChainDamage damage = ScannedDamage(laid);
    EXPECT_EQ(damage.unreadableSectors, bad);
    EXPECT_EQ(damage.lostFrames, frames);
    EXPECT_EQ(damage.lostSoundSeconds, sound);
    const uint64_t failedBefore = ReadFaultInjection::FailedReads();
    ASSERT_EQ(Repair(), GroupJobResult::Done);
    // A scattered damaged sector costs the large read and the piece it lies in, and itself.
    EXPECT_LE(ReadFaultInjection::FailedReads() - failedBefore, 3u * bad);
    ReadFaultInjection::Clear();
    EXPECT_EQ(IndexedChunks(), AllBut(laid, leftOut));
}

// Damaged bytes inside chunks whose headers stand: the chunk is left out and the chain goes on;
// a cut cuts off its chunk, sound included.
TEST_F(RepairChainTest, DamagedContentCostsOnlyItsChunk)
{
    struct Case {
        const char* what;
        std::function<size_t(const LaidRecording&)> damage;  // the chunk left out
        bool cutInSound;
    };
    const Case cases[] = {
        {"a frame's end marker D9 changed to D8",
         [](const LaidRecording& laid) {
             const size_t frame = FrameChunk(100);
             s_card->Write(ChunkAt(laid, frame) + 8 + laid.chunks[frame].length - 1, {0xD8});
             return frame;
         },
         false},
        {"a step index out of range in sound chunk 3",
         [](const LaidRecording& laid) {
             const size_t sound = FrameChunk(4 * kFps) - 1;
             EXPECT_EQ(laid.chunks[sound].id, kFcc01wb);
             s_card->Write(ChunkAt(laid, sound) + 8 + 256 * 5 + 2, {120});
             return sound;
         },
         false},
        {"a cut inside sound chunk 5 with blank bytes behind",
         [](const LaidRecording& laid) { return laid.chunks.size() - 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape = CutRecording();
        if (c.cutInSound) {
            shape.seconds = 6;
            shape.trailingFrames = 0;
            shape.lastChunkBytes = 2000;
        }
        const LaidRecording laid = s_card->Lay(1, shape);
        const size_t leftOut = c.damage(laid);
        ASSERT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_EQ(IndexedChunks(), AllBut(laid, {leftOut}));
    }
}

// Chunk bytes as the recorder lays them: header, data, blank up to the next sector.
std::vector<uint8_t> LaidChunk(uint32_t id, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes((8 + data.size() + kSector - 1) / kSector * kSector, 0);
    const uint32_t length = static_cast<uint32_t>(data.size());
    std::memcpy(bytes.data(), &id, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    std::copy(data.begin(), data.end(), bytes.begin() + 8);
    return bytes;
}

// What an older recording, itself cut, left exactly where the recording's chain ends: whole
// chunks of another picture size, or of another sound rate (a frame of the recording's size, then
// a second's sound of 8,192 bytes). None of them is taken; behind the other recording's sound,
// the frames since the recording's own last sound chunk may be that recording's, so they are
// left out too.
TEST_F(RepairChainTest, AnOlderRecordingAtTheChainsEndIsNotTaken)
{
    struct Case {
        const char* what;
        bool otherSize;
        size_t ownKept;  // chunks of the newer recording kept, from its first
    };
    const Case cases[] = {
        {"another picture size", true, 259},
        {"another sound rate", false, 8 * (kFps + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape newer = CutRecording();
        newer.lastChunkBytes = 0;
        newer.keepBehind = true;
        const LaidRecording laid = s_card->Lay(1, newer);
        ASSERT_EQ(laid.chunks.size(), 259u);
        const uint64_t chainEnd = SpanEnd(laid, laid.chunks.size() - 1);
        std::vector<uint8_t> older =
            LaidChunk(kFcc00dc, c.otherSize ? FrameBytes(9, 0, 16000, 1280, 720) : FrameBytes(9, 0, 16000));
        const std::vector<uint8_t> behind = c.otherSize ? LaidChunk(kFcc00dc, FrameBytes(9, 1, 16000, 1280, 720))
                                                        : LaidChunk(kFcc01wb, std::vector<uint8_t>(8192, 0));
        older.insert(older.end(), behind.begin(), behind.end());
        s_card->Write(chainEnd, older);
        ASSERT_EQ(Repair(), GroupJobResult::Done);
        std::set<uint32_t> own;
        for (size_t i = 0; i < c.ownKept; ++i)
            own.insert(laid.chunks[i].offset);
        EXPECT_EQ(IndexedChunks(), own);
    }
}

}  // namespace

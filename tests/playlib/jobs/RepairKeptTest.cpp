#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "jobs/CardRecordingJobs.h"
#include "support/jobs/JobCard.h"

#include "platform/core/ReadFaultInjection.h"

// What a repair tells of each recording it wrote a new index for: the frames the index names and
// the seconds it plays, its sound, what unreadable sectors cost it, and the sectors between the
// end of its own chunks and the end of its movie list that were not added.

namespace {

using namespace jobtest;
using platform::ReadFaultInjection;

class RepairKeptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_card = new JobCard(); }
    static void TearDownTestSuite()
    {
        delete s_card;
        s_card = nullptr;
    }
    void TearDown() override { ReadFaultInjection::Clear(); }

    // Repairs PICT0001 and PICT0002 (list indexes 0 and 1); what the repair told of each it wrote,
    // with each told right before its step.
    std::vector<WzRepairKept> Repair()
    {
        std::vector<WzRepairKept> told;
        int steps = 0;
        GroupJobCallbacks callbacks;
        callbacks.progress = [&] { ++steps; };
        callbacks.unneeded = [](int, WzRepairNotNeeded) {};
        callbacks.repaired = [&](const WzRepairKept& kept) {
            EXPECT_EQ(steps, static_cast<int>(told.size())) << "told before its step";
            told.push_back(kept);
        };
        const std::vector<DirFileEntry> list = s_card->Open();
        EXPECT_EQ(RepairCardRecordings(s_card->Disk(), list, {0, 2}, callbacks), GroupJobResult::Done);
        EXPECT_EQ(steps, static_cast<int>(told.size()));
        return told;
    }

    static JobCard* s_card;
};

JobCard* RepairKeptTest::s_card = nullptr;

// Where a laid recording's chunk (in recording order) begins in its file, and where its movie
// list closes.
uint64_t ChunkPlace(const LaidRecording& laid, size_t chunk)
{
    return kCardAviMovieTypeOffset + laid.chunks[chunk].offset;
}

uint64_t IndexSector(const LaidRecording& laid)
{
    return kCardAviMovieListOffset + uint64_t{laid.movieLength};
}

TEST_F(RepairKeptTest, EachRepairedRecordingIsToldWithWhatItsNewIndexKeeps)
{
    struct Case {
        const char* what;
        int fps;
        int seconds;
        int recordedPerSecond;  // 0: the frame rate
        int trailingFrames;
        size_t cutBytes;  // of the last chunk; 0: not cut
        uint32_t frames;
        double playedSeconds;
        uint32_t soundSeconds;
    };
    const Case cases[] = {
        // 3 seconds of 5 frames and their sound, 2 frames after them; the last one cut.
        {"cut inside its last frame", 5, 3, 0, 2, 40, 16, 16 / 5.0, 3},
        {"cut after a whole second", 5, 2, 0, 0, 0, 10, 2.0, 2},
        // 27 frames padded to 30 entries: the frames are its own, the seconds those it plays.
        {"a short second padded to the frame rate", 30, 1, 27, 0, 0, 27, 1.0, 1},
        {"one frame", 5, 0, 0, 1, 0, 1, 0.2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.indexed = false;
        shape.framesPerSecond = c.fps;
        shape.seconds = c.seconds;
        shape.recordedPerSecond = c.recordedPerSecond;
        shape.trailingFrames = c.trailingFrames;
        shape.lastChunkBytes = c.cutBytes;
        const LaidRecording laid = s_card->Lay(1, shape);
        s_card->Lay(2);

        const std::vector<WzRepairKept> told = Repair();
        ASSERT_EQ(told.size(), 1u) << "the whole recording needed no repair";
        const WzRepairKept& kept = told[0];
        EXPECT_EQ(kept.listIndex, 0);
        EXPECT_EQ(kept.frames, c.frames);
        EXPECT_EQ(kept.framesPerSecond, static_cast<uint32_t>(c.fps));
        EXPECT_DOUBLE_EQ(kept.seconds, c.playedSeconds);
        EXPECT_EQ(kept.soundSeconds, c.soundSeconds);
        EXPECT_EQ(kept.unreadableSectors, 0u);
        // The chain ends where the chunk the cut cut off begins, or behind its last chunk; the
        // sectors of the cut chunk up to the movie list's end were not added.
        const uint64_t end = c.cutBytes != 0 ? ChunkPlace(laid, laid.chunks.size() - 1) : IndexSector(laid);
        EXPECT_EQ(kept.chainEnd, end);
        EXPECT_EQ(kept.sectorsBehind, (IndexSector(laid) - end) / kCardSectorSize);
    }
}

// Sectors the card cannot read, crossed by the chain: the record counts them and what stood in
// them, a frame or a second's sound.
TEST_F(RepairKeptTest, UnreadableSectorsCrossedAreCountedWithWhatTheyCost)
{
    struct Case {
        const char* what;
        size_t chunk;  // in recording order, whose first sector cannot be read
        uint32_t frames;
        uint32_t soundSeconds;
        uint32_t lostFrames;
        uint32_t lostSoundSeconds;
    };
    // 3 seconds of 5 frames each followed by its sound, then 2 frames, the last one cut.
    const Case cases[] = {
        {"a frame", 8, 15, 3, 1, 0},
        {"a second's sound", 5, 16, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.seconds = 3;
        shape.trailingFrames = 2;
        shape.indexed = false;
        shape.lastChunkBytes = 40;
        const LaidRecording laid = s_card->Lay(1, shape);
        s_card->Lay(2);
        const uint64_t at = laid.fileStart + ChunkPlace(laid, c.chunk);
        ReadFaultInjection::MakeUnreadable(at, at + kCardSectorSize);

        const std::vector<WzRepairKept> told = Repair();
        ReadFaultInjection::Clear();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].frames, c.frames);
        EXPECT_EQ(told[0].soundSeconds, c.soundSeconds);
        EXPECT_EQ(told[0].unreadableSectors, 1u);
        EXPECT_EQ(told[0].lostFrames, c.lostFrames);
        EXPECT_EQ(told[0].lostSoundSeconds, c.lostSoundSeconds);
        EXPECT_EQ(told[0].chainEnd, ChunkPlace(laid, laid.chunks.size() - 1));
    }
}

}  // namespace

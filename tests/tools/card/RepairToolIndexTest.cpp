/*
 * Runs the repair command of ondra-card against six kinds of damage, each done to a fresh copy of
 * one shared card image. The suite makes that image once, and every case reads its copy while it
 * is still sound, because the damage functions work out their addresses from that reading. A
 * further copy taken after the damage lets the test tell the repair's own writes from the damage.
 * The repaired recording is then compared with the reading from before the damage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "card/CardLayout.h"
#include "support/TempDir.h"
#include "support/card/ImageDifference.h"
#include "support/card/RecordingReadBack.h"
#include "support/card/SparseCardImage.h"
#include "support/jobs/RepairChecks.h"

#include "RepairToolRecording.h"

// A complete ten-second recording made by ondra-card whose index or movie list length is damaged,
// repaired through ondra-card: every frame comes back, never fewer than it played before, the
// header points at the recording's own index, and a second repair writes nothing.

namespace {

using cardtest::ReadBack;
using cardtest::ReadRecording;
using jobtest::Chunks;
using repairtool::Has;
using repairtool::Read32;
using repairtool::RunTimed;
using repairtool::Write32;
using repairtool::WriteImage;
using testsupport::ToolRun;

// The recording as ondra-card recorded it, and where its index lies.
struct Recorded {
    ReadBack whole;
    uint32_t movieLength = 0;

    // Right only while movieLength holds the undamaged value; a length read after the damage would
    // move this address and each entry address built on it.
    uint64_t IndexSector() const { return whole.fileStart + kCardAviMovieListOffset + movieLength; }
    uint64_t EntryAt(size_t n) const { return IndexSector() + 16 + n * sizeof(AviIndexEntry); }
};

// Writes zeros over entries first to first + count - 1, so 140 and 40 clear entries 140 to 179.
// Nothing checks the range here: the caller keeps it inside the index.
bool ZeroEntries(const std::string& card, const Recorded& recorded, size_t first, size_t count)
{
    const std::vector<uint8_t> zeros(count * sizeof(AviIndexEntry), 0);
    return WriteImage(card, recorded.EntryAt(first), zeros.data(), zeros.size());
}

// One card with one ten-second recording, made once; each case repairs a copy of it.
class RepairToolIndex : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir();
        s_made = s_dir->File("made.img");
        ASSERT_EQ(RunTimed("ondra-card", "make " + s_made + " 4G").status, 0);
        ASSERT_EQ(RunTimed("ondra-card", "record " + s_made + " --count 1 --seconds 10").status, 0);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Holds the folder that s_made lies in, so it has to live until the last test of the suite has
    // copied the image.
    static testsupport::TempDir* s_dir;
    static std::string s_made;
};

testsupport::TempDir* RepairToolIndex::s_dir = nullptr;
std::string RepairToolIndex::s_made;

TEST_F(RepairToolIndex, ADamagedIndexOrMovieListLengthCostsNoFrame)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string& card, const Recorded& recorded)> damage;
    };
    const Case cases[] = {
        {"its first entry's offset with one bit flipped",
         [](const std::string& card, const Recorded& recorded) {
             // The exclusive or changes bit 20 alone, so the stored offset is wrong by exactly 1
             // MiB, up or down.
             return Write32(card, recorded.EntryAt(0) + 8, recorded.whole.index[0].offset ^ (1u << 20));
         }},
        {"its first 32 entries zeroed",
         [](const std::string& card, const Recorded& recorded) { return ZeroEntries(card, recorded, 0, 32); }},
        {"a run in its middle zeroed",
         [](const std::string& card, const Recorded& recorded) { return ZeroEntries(card, recorded, 140, 40); }},
        {"its last entries zeroed",
         [](const std::string& card, const Recorded& recorded) {
             // With the 310 entries asserted below, this clears entries 270 to 309.
             return ZeroEntries(card, recorded, recorded.whole.index.size() - 40, 40);
         }},
        {"its movie list length with its highest bit cleared",
         [](const std::string& card, const Recorded& recorded) {
             // Walks down to the highest set bit, which needs a length other than zero to end. A
             // length of 0xA00000 would stop at 0x800000 and be written as 0x200000, always less
             // than half of the real one.
             uint32_t highest = 1u << 31;
             while ((recorded.movieLength & highest) == 0)
                 highest >>= 1;
             return Write32(card, recorded.whole.fileStart + kCardAviMovieLengthOffset,
                            recorded.movieLength & ~highest);
         }},
        {"its movie list length with bit 27 set, beyond the file's end",
         [](const std::string& card, const Recorded& recorded) {
             // Adds 128 MiB to the length, provided the bit was clear before.
             return Write32(card, recorded.whole.fileStart + kCardAviMovieLengthOffset,
                            recorded.movieLength | (1u << 27));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string card = dir.File("card.img");
        ASSERT_TRUE(cardtest::CopyImage(s_made, card));
        Recorded recorded;
        // Both readings come before the damage, since they are the addresses it uses and the
        // values the repair is held to.
        recorded.whole = ReadRecording(card, 0);
        recorded.movieLength = Read32(card, recorded.whole.fileStart + kCardAviMovieLengthOffset);
        // The damage cases count on this size: a shorter index could put their fixed entry numbers
        // past its end.
        ASSERT_EQ(recorded.whole.index.size(), 310u);
        ASSERT_EQ(recorded.whole.playedFrames, 300u);
        ASSERT_TRUE(c.damage(card, recorded));
        const size_t playedBefore = ReadRecording(card, 0).playedFrames;
        const std::string before = dir.File("before.img");
        // Taken after the damage, so the differences found later are the repair's writes alone.
        ASSERT_TRUE(cardtest::CopyImage(card, before));

        ToolRun run = RunTimed("ondra-card", "repair " + card + " 0");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, "Repair complete!!")) << run.output;
        const ReadBack repaired = ReadRecording(card, 0);
        EXPECT_EQ(Chunks(repaired.index), Chunks(recorded.whole.index)) << "every chunk, each as recorded";
        EXPECT_EQ(repaired.playedFrames, 300u) << "it played " << playedBefore << " before";
        EXPECT_EQ(repaired.headerFrames, 300u);
        EXPECT_EQ(Read32(card, recorded.whole.fileStart + kCardAviMovieLengthOffset), recorded.movieLength)
            << "the header points at its own index";
        // Each changed range must lie wholly within the header's first 512 bytes or the 8192 bytes
        // from the index's start; one that reaches into the recorded frames fails.
        for (const cardtest::ByteRange& range : cardtest::DifferingRanges(before, card)) {
            const bool head = range.begin >= recorded.whole.fileStart && range.end <= recorded.whole.fileStart + 512;
            const bool index = range.begin >= recorded.IndexSector() && range.end <= recorded.IndexSector() + 8192;
            EXPECT_TRUE(head || index) << "only the header and the index change: " << range.begin;
        }

        const std::string once = cardtest::ImageSnapshot(card);
        run = RunTimed("ondra-card", "repair " + card + " 0");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, "PICT0001.AVI needed no repair")) << run.output;
        EXPECT_EQ(cardtest::ImageSnapshot(card), once) << "a second repair writes nothing";
    }
}

}  // namespace

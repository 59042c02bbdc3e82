#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "RepairReport.h"
#include "card/CardLayout.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/card/ImageDifference.h"
#include "support/card/RecordingReadBack.h"

#include "RepairToolRecording.h"

// What `ondra-card repair` says of each recording it changed: the frames and seconds its new
// index keeps and its sound, the unreadable sectors it crossed and what they cost, and the
// sectors behind the recording's own chunks that were not added.

namespace {

using cardtest::ReadBack;
using cardtest::ReadRecording;
using repairtool::Read32;
using repairtool::RunTimed;
using testsupport::ToolRun;

// 6669 as "6,669".
std::string Grouped(uint64_t value)
{
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

// Each case on a card of its own: two recordings as ondra-card records them, the second cut by a
// power loss at a place among its chunks, then repaired. The line names its own chunks before
// the cut and the seconds its new index plays, and the sectors from where the chunk the cut cut
// off begins to the end of its movie list.
TEST(RepairToolReport, ARepairedRecordingIsToldWithWhatItKeeps)
{
    struct Case {
        const char* what;
        int seconds;
        double cutAt;  // the share of its chunks; < 0: inside its second frame
    };
    const Case cases[] = {
        {"three seconds, cut at 60 %: under 10 s", 3, 0.6},
        {"twenty seconds, cut at 60 %: over 10 s", 20, 0.6},
        {"cut inside its second frame: one frame", 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string card = dir.File("card.img");
        ASSERT_EQ(RunTimed("ondra-card", "make " + card + " 4G").status, 0);
        const ToolRun recorded =
            RunTimed("ondra-card", "record " + card + " --count 2 --seconds " + std::to_string(c.seconds));
        ASSERT_EQ(recorded.status, 0) << recorded.output;
        const ReadBack whole = ReadRecording(card, 1);
        ASSERT_FALSE(whole.index.empty());
        const uint64_t fileStart = whole.fileStart;
        std::string error;
        const double share = c.cutAt >= 0 ? c.cutAt : 1.5 / static_cast<double>(whole.index.size());
        ASSERT_TRUE(cardtest::CutAsPowerLoss(card, fileStart, share, &error)) << error;
        const uint64_t indexSector = kCardAviMovieListOffset + uint64_t{Read32(card, fileStart + 504)};
        const uint32_t fps = Read32(card, fileStart + kCardAviFpsOffset) & 0xFF;

        const ToolRun run = RunTimed("ondra-card", "repair " + card + " 1");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<AviIndexEntry> repaired = ReadRecording(card, 1).index;
        std::set<uint32_t> frames;
        size_t videoEntries = 0;
        size_t sound = 0;
        for (const AviIndexEntry& entry : repaired) {
            const bool video = entry.id == kFcc00dc;
            videoEntries += video ? 1 : 0;
            sound += video ? 0 : 1;
            if (video)
                frames.insert(entry.offset);
        }
        const size_t own = frames.size() + sound;
        ASSERT_LT(own, whole.index.size());
        // The chain ends where its next chunk, the one the cut cut off, begins.
        const uint64_t chainEnd = kCardAviMovieTypeOffset + whole.index[own].offset;
        const double seconds = static_cast<double>(videoEntries) / fps;
        char keeping[128];
        std::snprintf(keeping, sizeof(keeping), seconds < 10 ? "%zu frame%s (%.2f s)" : "%zu frame%s (%.1f s)",
                      frames.size(), frames.size() == 1 ? "" : "s", seconds);
        const std::string soundText = sound == 0 ? "no sound" : std::to_string(sound) + " s of sound";
        const std::string line = "PICT0002.AVI: repaired, keeping " + std::string(keeping) + " and " + soundText +
                                 "; " + Grouped((indexSector - chainEnd) / 512) + " sectors behind byte " +
                                 std::to_string(chainEnd) +
                                 " were not added: they are not this recording's chunks\nRepair complete!!\n";
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
        if (c.cutAt < 0) {
            EXPECT_EQ(frames.size(), 1u);
        } else {
            EXPECT_EQ(seconds >= 10, c.seconds == 20) << seconds;
        }
    }
}

// The damage clause is told only where sectors could not be read, with what they cost; the
// behind clause only where sectors lie behind; counts take their singular.
TEST(RepairToolReport, EachClauseIsToldOnlyWhereItHasSomethingToSay)
{
    struct Case {
        const char* what;
        WzRepairKept kept;
        const char* said;
    };
    const Case cases[] = {
        {"nothing behind, no damage",
         {0, 249, 30, 8.3, 8, 0, 0, 0, 1315840, 0},
         "PICT0001.AVI: repaired, keeping 249 frames (8.30 s) and 8 s of sound\n"},
        {"damage that cost a frame and a second of sound, sectors behind",
         {0, 249, 30, 8.3, 8, 2, 1, 1, 1315840, 6669},
         "PICT0001.AVI: repaired, keeping 249 frames (8.30 s) and 8 s of sound; 2 unreadable sectors were crossed, "
         "costing 1 frame and 1 s of sound; 6,669 sectors behind byte 1315840 were not added: they are not this "
         "recording's chunks\n"},
        {"damage that cost frames only, one sector behind",
         {0, 1, 30, 1 / 30.0, 0, 1, 5, 0, 1024, 1},
         "PICT0001.AVI: repaired, keeping 1 frame (0.03 s) and no sound; 1 unreadable sector was crossed, costing 5 "
         "frames; 1 sector behind byte 1024 was not added: it is not this recording's chunk\n"},
        {"damage that cost sound only",
         {0, 300, 30, 10.0, 10, 2048, 0, 2, 0, 0},
         "PICT0001.AVI: repaired, keeping 300 frames (10.0 s) and 10 s of sound; 2,048 unreadable sectors were "
         "crossed, costing 2 s of sound\n"},
        {"damage that cost nothing it held",
         {0, 40, 20, 2.0, 2, 3, 0, 0, 0, 0},
         "PICT0001.AVI: repaired, keeping 40 frames (2.00 s) and 2 s of sound; 3 unreadable sectors were crossed, "
         "costing no frame or sound\n"},
    };
    WZFileInfo record{};
    const std::u16string path = u"PICT0001AVI";
    record.path = path.c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        PrintRepairNotes({record}, {RepairNote{0, std::nullopt, WzRepairNotNeeded::IndexWhole, c.kept}});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
    }
}

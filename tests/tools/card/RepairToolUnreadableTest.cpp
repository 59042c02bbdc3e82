#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "recording/AviFormat.h"
#include "support/card/ImageDifference.h"
#include "support/card/RecordingReadBack.h"
#include "support/faultcard/UnreadableCardRepair.h"

// The repair through ondra-card over sectors the card cannot read, met as real read errors from
// the system: an interrupted recording keeps every frame whose sectors read, however its damage
// lies, and a run of unreadable sectors costs the card few failing reads.

namespace {

using cardtest::ByteRange;
using cardtest::ReadBack;

constexpr int kSeconds = 10;
// The power went inside this frame (counted from 0), so that the frames before it are whole.
constexpr size_t kCutFrame = 249;
// Damage inside a frame from here on, a third of the way into the recording.
constexpr size_t kWideFrameFrom = 100;
constexpr size_t kFirstOfFiveFrames = 150;
constexpr size_t kFiveFrames = 5;
constexpr uint64_t kSectorsApart = 97;
constexpr size_t kMegabyteFrame = 120;
constexpr uint64_t kMegabyte = uint64_t{1} << 20;
// Skipping ahead in growing steps and searching back costs a few dozen failing reads for a
// megabyte; trying each sector costs thousands.
constexpr size_t kMegabyteFailingReads = 64;
constexpr size_t kAnyNumber = std::numeric_limits<size_t>::max();

// A whole recording as the reader found it before the cut, with its frames by number.
struct Recording {
    ReadBack whole;
    std::vector<size_t> frames;  // each frame's place in the index

    const AviIndexEntry& Frame(size_t n) const { return whole.index[frames[n]]; }
    uint64_t Start(const AviIndexEntry& chunk) const { return cardtest::ChunkAt(whole, chunk); }
    uint64_t End(const AviIndexEntry& chunk) const { return Start(chunk) + sizeof(AviChunkHeader) + chunk.length; }
};

std::vector<size_t> FramePlaces(const ReadBack& whole)
{
    std::vector<size_t> frames;
    for (size_t i = 0; i < whole.index.size(); ++i) {
        if (whole.index[i].id == kFcc00dc)
            frames.push_back(i);
    }
    return frames;
}

// The first frame from `from` on that is wider than every chunk before it: damage inside it is
// crossed only by stepping over it by its own length, not by the width of the chunks seen so far.
size_t FrameWiderThanAnyBefore(const Recording& recording, size_t from)
{
    for (size_t n = from; n < kCutFrame; ++n) {
        const auto before = recording.whole.index.begin() + static_cast<std::ptrdiff_t>(recording.frames[n]);
        const auto wider = [&](const AviIndexEntry& chunk) { return chunk.length >= recording.Frame(n).length; };
        if (std::none_of(recording.whole.index.begin(), before, wider))
            return n;
    }
    return kCutFrame;
}

uint64_t SectorOf(uint64_t at)
{
    return at / kCardSectorSize * kCardSectorSize;
}

bool Touches(const std::vector<ByteRange>& ranges, uint64_t begin, uint64_t end)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const ByteRange& range) { return begin < range.end && range.begin < end; });
}

// The chunks wholly before the cut, by their offset: the frames whose sectors all read, and the
// chunks with a sector that does not.
struct BeforeTheCut {
    std::set<uint32_t> readableFrames;
    std::set<uint32_t> unreadableChunks;
};

BeforeTheCut ChunksBeforeTheCut(const Recording& recording, const std::vector<ByteRange>& unreadable)
{
    BeforeTheCut before;
    for (size_t i = 0; i < recording.frames[kCutFrame]; ++i) {
        const AviIndexEntry& chunk = recording.whole.index[i];
        if (Touches(unreadable, recording.Start(chunk), recording.End(chunk)))
            before.unreadableChunks.insert(chunk.offset);
        else if (chunk.id == kFcc00dc)
            before.readableFrames.insert(chunk.offset);
    }
    return before;
}

// A ten-second recording as ondra-card records it, cut by a power loss inside frame 249.
class RepairToolUnreadable : public testsupport::UnreadableCardRepair {
protected:
    void SetUp() override
    {
        UnreadableCardRepair::SetUp();
        if (IsSkipped())
            return;
        LayCard(1, kSeconds);
        ASSERT_FALSE(HasFatalFailure());
        recording.whole = cardtest::ReadRecording(Card(), 0);
        recording.frames = FramePlaces(recording.whole);
        ASSERT_GT(recording.frames.size(), kCutFrame);
        // The cut falls on the chunk at this share of the movie's chunks: frame 249's.
        const double share = (static_cast<double>(recording.frames[kCutFrame]) + 0.5) /
                             static_cast<double>(recording.whole.index.size());
        std::string error;
        ASSERT_TRUE(cardtest::CutAsPowerLoss(Card(), recording.whole.fileStart, share, &error)) << error;
    }

    Recording recording;
};

TEST_F(RepairToolUnreadable, EveryFrameWhoseSectorsReadIsIndexedWithFewFailingReads)
{
    struct Case {
        const char* what;
        std::function<std::vector<ByteRange>(const Recording&)> unreadable;
        size_t leastFailingReads;  // the damage was met
        size_t mostFailingReads;
    };
    const Case cases[] = {
        {"every sector readable", [](const Recording&) { return std::vector<ByteRange>{}; }, 0, 0},
        {"one sector inside a frame wider than any before it",
         [](const Recording& r) {
             const AviIndexEntry& frame = r.Frame(FrameWiderThanAnyBefore(r, kWideFrameFrom));
             const uint64_t at = SectorOf(r.Start(frame) + sizeof(AviChunkHeader) + frame.length / 2);
             return std::vector<ByteRange>{{at, at + kCardSectorSize}};
         },
         1, kAnyNumber},
        {"five whole frames",
         [](const Recording& r) {
             const size_t last = r.frames[kFirstOfFiveFrames + kFiveFrames - 1];
             return std::vector<ByteRange>{{r.Start(r.Frame(kFirstOfFiveFrames)), r.Start(r.whole.index[last + 1])}};
         },
         1, kAnyNumber},
        {"one sector in every 97",
         [](const Recording& r) {
             std::vector<ByteRange> sectors;
             const uint64_t end = r.End(r.whole.index.back());
             for (uint64_t at = r.whole.fileStart + kSectorsApart * kCardSectorSize; at < end;
                  at += kSectorsApart * kCardSectorSize)
                 sectors.push_back({at, at + kCardSectorSize});
             return sectors;
         },
         1, kAnyNumber},
        {"a megabyte",
         [](const Recording& r) {
             const uint64_t at = r.Start(r.Frame(kMegabyteFrame));
             return std::vector<ByteRange>{{at, at + kMegabyte}};
         },
         1, kMegabyteFailingReads},
    };
    ASSERT_LT(FrameWiderThanAnyBefore(recording, kWideFrameFrom), kCutFrame) << "the recording has such a frame";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ByteRange> unreadable = c.unreadable(recording);
        const BeforeTheCut before = ChunksBeforeTheCut(recording, unreadable);

        const testsupport::UnreadableRepair repair = Repair(0, unreadable);
        ASSERT_EQ(repair.mountFailure, "");
        EXPECT_EQ(repair.run.status, 0) << repair.run.output;
        EXPECT_GE(repair.failingReads, c.leastFailingReads) << "the damage was met";
        EXPECT_LE(repair.failingReads, c.mostFailingReads) << "failing reads";

        const ReadBack repaired = cardtest::ReadRecording(repair.card, 0);
        const uint32_t cut = recording.Frame(kCutFrame).offset;
        // Above 20 frames a second the repair repeats entries to fill a second, so frames are
        // counted once each.
        std::set<uint32_t> frames;
        size_t unreadableChunks = 0;
        size_t behindTheCut = 0;
        for (const AviIndexEntry& chunk : repaired.index) {
            if (before.readableFrames.count(chunk.offset) != 0)
                frames.insert(chunk.offset);
            unreadableChunks += before.unreadableChunks.count(chunk.offset);
            behindTheCut += chunk.offset >= cut;
        }
        EXPECT_EQ(frames.size(), before.readableFrames.size()) << "of the frames whose sectors read, those indexed\n"
                                                               << repair.run.output;
        EXPECT_EQ(unreadableChunks, 0u) << "chunks indexed with a sector that does not read";
        EXPECT_EQ(behindTheCut, 0u) << "chunks indexed from the one the cut went through on";
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "jobs/CardRecordingJobs.h"
#include "recording/WZCardAVICodec.h"
#include "support/TempDir.h"
#include "support/card/ImageDifference.h"
#include "support/jobs/JobCard.h"
#include "support/jobs/RepairChecks.h"

// A complete recording whose index or movie list length is damaged: the repair believes the
// recording's own index however few of its entries are damaged, never writes an index that
// reaches fewer frames than the recording plays, and points the header at its own index.

namespace {

using namespace jobtest;

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void Put32(JobCard& card, uint64_t at, uint32_t value)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    card.Write(at, bytes);
}

// Ten seconds at 30 frames a second, as the recorder records: 300 frames and 10 sound chunks.
RecordingShape TenSeconds()
{
    RecordingShape shape;
    shape.framesPerSecond = 30;
    shape.seconds = 10;
    return shape;
}

// Where entry `n` of the recording's own index lies on the card, behind "idx1" and its length.
uint64_t EntryAt(const LaidRecording& laid, size_t n)
{
    return laid.fileStart + kCardAviMovieListOffset + laid.movieLength + 16 + n * sizeof(AviIndexEntry);
}

void ZeroEntries(JobCard& card, const LaidRecording& laid, size_t first, size_t count)
{
    card.Write(EntryAt(laid, first), std::vector<uint8_t>(count * sizeof(AviIndexEntry), 0));
}

class RepairIndexTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_card = new JobCard(); }
    static void TearDownTestSuite()
    {
        delete s_card;
        s_card = nullptr;
    }

    GroupJobResult Repair()
    {
        list = s_card->Open();
        steps = 0;
        unneeded.clear();
        notRepaired.clear();
        GroupJobCallbacks callbacks;
        callbacks.progress = [this] { ++steps; };
        callbacks.unneeded = [this](int index, WzRepairNotNeeded) { unneeded.push_back(index); };
        callbacks.notRepaired = [this](int index, WzRepairRefusal why) { notRepaired.push_back({index, why}); };
        return RepairCardRecordings(s_card->Disk(), list, {0, 1}, callbacks);
    }

    // The frames the card's reader plays of PICT0001 through its index: the distinct pictures it
    // reads; 0 when it does not open the recording.
    size_t PlayedFrames()
    {
        s_card->Open();
        WZCardAVICodec reader(&s_card->Disk());
        std::set<uint32_t> pictures;
        if (reader.AVIDec::Open(u"PICT0001", true) == 0 && reader.GetContext()) {
            const std::vector<AviIndexEntry> index = reader.GetContext()->index;
            chunk_buf_t* chunk = nullptr;
            for (size_t i = 0; i < index.size(); ++i) {
                if (index[i].id == kFcc00dc && reader.ReadChunkDataByIndex(&chunk, static_cast<int32_t>(i)) &&
                    chunk->length >= 2 && chunk->data[0] == 0xFF && chunk->data[1] == 0xD8)
                    pictures.insert(index[i].offset);
            }
            reader.FreeChunk(chunk);
        }
        reader.AVIDec::Close();
        return pictures.size();
    }

    std::vector<AviIndexEntry> ReadIndex()
    {
        s_card->Open();
        WZCardAVICodec reader(&s_card->Disk());
        std::vector<AviIndexEntry> index;
        if (reader.AVIDec::Open(u"PICT0001", true) == 0 && reader.GetContext())
            index = reader.GetContext()->index;
        reader.AVIDec::Close();
        return index;
    }

    std::string KeepCard(const char* name)
    {
        const std::string copy = m_dir.File(name);
        EXPECT_TRUE(cardtest::CopyImage(s_card->Image().Path(), copy));
        return copy;
    }

    static JobCard* s_card;
    testsupport::TempDir m_dir;
    std::vector<DirFileEntry> list;
    int steps = 0;
    std::vector<int> unneeded;
    std::vector<WzRepairRefused> notRepaired;
};

JobCard* RepairIndexTest::s_card = nullptr;

TEST_F(RepairIndexTest, ADamagedIndexOrMovieListLengthCostsNoFrame)
{
    struct Case {
        const char* what;
        std::function<void(const LaidRecording&)> damage;
    };
    const Case cases[] = {
        {"its first entry's offset with one bit flipped, naming another frame's place",
         [](const LaidRecording& laid) { Put32(*s_card, EntryAt(laid, 0) + 8, laid.chunks[0].offset ^ (1u << 12)); }},
        {"its first 32 entries zeroed", [](const LaidRecording& laid) { ZeroEntries(*s_card, laid, 0, 32); }},
        {"a run in its middle zeroed", [](const LaidRecording& laid) { ZeroEntries(*s_card, laid, 140, 40); }},
        {"its last entries zeroed",
         [](const LaidRecording& laid) { ZeroEntries(*s_card, laid, laid.chunks.size() - 40, 40); }},
        // The place the header gives the index then lies among the recording's chunks.
        {"its movie list length with its highest bit cleared",
         [](const LaidRecording& laid) {
             uint32_t highest = 1u << 31;
             while ((laid.movieLength & highest) == 0)
                 highest >>= 1;
             Put32(*s_card, laid.fileStart + kCardAviMovieLengthOffset, laid.movieLength & ~highest);
         }},
        // The place the header gives the index then lies beyond the file's end.
        {"its movie list length with bit 27 set",
         [](const LaidRecording& laid) {
             Put32(*s_card, laid.fileStart + kCardAviMovieLengthOffset, laid.movieLength | (1u << 27));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LaidRecording laid = s_card->Lay(1, TenSeconds());
        ASSERT_EQ(laid.chunks.size(), 310u);
        ASSERT_EQ(PlayedFrames(), 300u);
        c.damage(laid);
        const size_t playedBefore = PlayedFrames();
        const std::string before = KeepCard("before.img");

        EXPECT_EQ(Repair(), GroupJobResult::Done)
            << (notRepaired.empty() ? -1 : static_cast<int>(notRepaired.front().why));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(Chunks(ReadIndex()), Chunks(laid.chunks)) << "every chunk, each as recorded";
        EXPECT_EQ(PlayedFrames(), 300u) << "it played " << playedBefore << " before";
        const std::vector<uint8_t> head = s_card->Read(laid.fileStart, 512);
        EXPECT_EQ(Get32(head, kCardAviMovieLengthOffset), laid.movieLength) << "the header points at its own index";
        EXPECT_EQ(Get32(head, kCardAviTotalFramesOffset), 300u);
        EXPECT_EQ(Get32(head, 408), 10u * 16) << "ten seconds of 16 blocks";
        const uint64_t index = laid.fileStart + kCardAviMovieListOffset + laid.movieLength;
        for (const cardtest::ByteRange& range : cardtest::DifferingRanges(before, s_card->Image().Path())) {
            const bool inHead = range.end <= laid.fileStart + 512;
            EXPECT_TRUE(range.begin >= laid.fileStart &&
                        (inHead || (range.begin >= index && range.end <= index + 8192)))
                << "only the header and the index change: " << range.begin;
        }

        const std::string repaired = KeepCard("repaired.img");
        EXPECT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_EQ(unneeded, std::vector<int>{0}) << "a second repair finds it whole";
        EXPECT_TRUE(cardtest::DifferingRanges(repaired, s_card->Image().Path()).empty());
    }
}

// An older recording's index still believed where it is not the recording's own, even when most
// of what it names still stands: a newer recording cut after a second over a longer one of the
// same camera, its header's movie list ending where the older index lies. Only the newer one's
// own chunks before the cut are indexed.
TEST_F(RepairIndexTest, AnOlderRecordingsIndexWhoseChunksMostlyStandIsNotBelieved)
{
    RecordingShape older;
    older.seed = 7;
    older.frameBytes = 300;
    older.seconds = 10;
    const LaidRecording olderLaid = s_card->Lay(1, older);
    RecordingShape newer;
    newer.seconds = 1;
    newer.trailingFrames = 3;
    newer.indexed = false;
    newer.keepBehind = true;
    newer.lastChunkBytes = 60;
    newer.movieLength = olderLaid.movieLength;
    const LaidRecording laid = s_card->Lay(1, newer);

    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(Chunks(ReadIndex()), Chunks({laid.chunks.begin(), laid.chunks.end() - 1}))
        << "its own chunks before the cut, and no older one's";
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "recording/WZCardAVICodec.h"
#include "jobs/CardRecordingJobs.h"
#include "support/jobs/JobCard.h"

namespace {

using namespace jobtest;

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class RepairTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_card = new JobCard(); }
    static void TearDownTestSuite()
    {
        delete s_card;
        s_card = nullptr;
    }

    GroupJobResult Repair(int first = 0, int count = 1)
    {
        list = s_card->Open();
        GroupJobCallbacks callbacks;
        callbacks.progress = [this] { ++steps; };
        callbacks.unneeded = [this](int index) { unneeded.push_back(index); };
        return RepairCardRecordings(s_card->Disk(), list, {first, count}, callbacks);
    }

    // The G-sensor records of PICT000k as the player reads them; empty when it reads none.
    std::vector<uint8_t> ReadGsensor(int k = 1)
    {
        s_card->Open();
        WZCardAVICodec reader(&s_card->Disk());
        const std::u16string name = u"PICT000" + std::u16string(1, static_cast<char16_t>(u'0' + k));
        if (reader.AVIDec::Open(name.c_str(), false) != 0)
            return {};
        int32_t length = 0;
        uint8_t* records = reader.ReadGSensorData(&length, nullptr);
        std::vector<uint8_t> bytes(records, records + (records ? length : 0));
        reader.FreeData(records);
        return bytes;
    }

    // The bytes of recording k that a repair may change: its header and movie list with the
    // sectors behind it, and its G-sensor block.
    std::vector<uint8_t> Bytes(int k)
    {
        std::vector<uint8_t> bytes = s_card->Read(s_card->FileStart(k), 64 * 1024);
        const std::vector<uint8_t> gsensor = s_card->Read(s_card->FileStart(k) + kCardGsensorBlockDefault, 32768);
        bytes.insert(bytes.end(), gsensor.begin(), gsensor.end());
        return bytes;
    }

    // Opens PICT0001 through the card reader; the index it reads, empty when it cannot open it.
    std::vector<AviIndexEntry> ReadIndex()
    {
        WZCardAVICodec reader(&s_card->Disk());
        if (reader.AVIDec::Open(u"PICT0001", true) != 0 || !reader.GetContext())
            return {};
        return reader.GetContext()->index;
    }

    static JobCard* s_card;
    std::vector<DirFileEntry> list;
    int steps = 0;
    std::vector<int> unneeded;
};

JobCard* RepairTest::s_card = nullptr;

TEST_F(RepairTest, CutOffRecordingReadsToItsLastCompleteFrame)
{
    RecordingShape shape;
    shape.indexed = false;
    shape.trailingFrames = 3;
    const LaidRecording laid = s_card->Lay(1, shape);

    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(steps, 1);
    const std::vector<AviIndexEntry> index = ReadIndex();
    // Five frames, the sound, and the cut-off second without its last (possibly broken) chunk.
    ASSERT_EQ(index.size(), 8u);
    EXPECT_EQ(index[5].id, kFcc01wb);
    EXPECT_EQ(index[7].id, kFcc00dc);
    EXPECT_EQ(index[7].length, FrameBytes(1, 6).size());

    WZCardAVICodec reader(&s_card->Disk());
    ASSERT_EQ(reader.AVIDec::Open(u"PICT0001", true), 0);
    chunk_buf_t* chunk = nullptr;
    ASSERT_NE(reader.ReadChunkDataByIndex(&chunk, 7), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->length), FrameBytes(1, 6));
    reader.FreeChunk(chunk);

    const std::vector<uint8_t> head = s_card->Read(laid.fileStart, 512);
    EXPECT_EQ(Get32(head, 48), 7u) << "the header counts the video entries of the index";
    EXPECT_EQ(Get32(head, 140), 7u);
    EXPECT_EQ(Get32(head, 408), 7u / 5 * 16) << "whole seconds of 16 blocks, as the recorder records its sound";
}

// A whole recording among cut-off ones: it is told by its index and left byte for byte, and
// the job repairs the others. A repaired recording is whole in turn.
TEST_F(RepairTest, AWholeRecordingIsLeftAsItIsAndToldByItsIndex)
{
    RecordingShape cut;
    cut.indexed = false;
    cut.trailingFrames = 2;
    s_card->Lay(1, cut);
    s_card->Lay(2);
    s_card->Lay(3, cut);
    const std::vector<uint8_t> whole = Bytes(2);
    const std::vector<uint8_t> gsensor = ReadGsensor(2);
    ASSERT_FALSE(gsensor.empty());

    ASSERT_EQ(Repair(0, 3), GroupJobResult::Done);
    EXPECT_EQ(unneeded, std::vector<int>{1});
    EXPECT_EQ(steps, 2) << "the two cut-off recordings";
    EXPECT_EQ(Bytes(2), whole);
    EXPECT_EQ(ReadGsensor(2), gsensor);
    EXPECT_EQ(ReadIndex().size(), 7u) << "the first cut-off recording is repaired";

    const std::vector<uint8_t> repaired = Bytes(1);
    unneeded.clear();
    steps = 0;
    ASSERT_EQ(Repair(0, 1), GroupJobResult::Done);
    EXPECT_EQ(unneeded, std::vector<int>{0}) << "a repaired recording needs no second repair";
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(Bytes(1), repaired);
}

// The G-sensor block of a cut-off recording stays when the player reads it whole; one the player
// finds damaged is blanked.
TEST_F(RepairTest, TheGsensorBlockIsKeptWhenThePlayerReadsItWhole)
{
    RecordingShape cut;
    cut.indexed = false;
    const LaidRecording kept = s_card->Lay(1, cut);
    const std::vector<uint8_t> block = s_card->Read(kept.fileStart + kCardGsensorBlockDefault, 32768);
    const std::vector<uint8_t> samples = ReadGsensor();
    ASSERT_EQ(samples.size(), 3u * kGsensorRecordSize);
    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(ReadIndex().size(), 6u);
    EXPECT_EQ(s_card->Read(kept.fileStart + kCardGsensorBlockDefault, 32768), block);
    EXPECT_EQ(ReadGsensor(), samples);

    struct Case {
        const char* what;
        uint32_t length;
    };
    for (const Case& c : {Case{"a length beyond its room", 0x10000}, Case{"no data", 0}}) {
        const LaidRecording damaged = s_card->Lay(1, cut);
        std::vector<uint8_t> length(4);
        std::memcpy(length.data(), &c.length, 4);
        s_card->Write(damaged.fileStart + kCardGsensorBlockDefault + 4, length);
        ASSERT_TRUE(ReadGsensor().empty()) << c.what;
        ASSERT_EQ(Repair(), GroupJobResult::Done) << c.what;
        EXPECT_EQ(s_card->Read(damaged.fileStart + kCardGsensorBlockDefault, 32768), std::vector<uint8_t>(32768, 0))
            << c.what;
    }
}

TEST_F(RepairTest, TheSoundsLengthCountsTheRecordingsOwnBlocksPerSecond)
{
    struct Case {
        uint32_t chunkBytes;
        uint32_t soundRate;
        uint32_t blocks;  // of two seconds
    };
    for (const Case& c : {Case{4096, 8080, 32}, Case{8192, 16160, 64}}) {
        SCOPED_TRACE(c.chunkBytes);
        RecordingShape shape;
        shape.indexed = false;
        shape.seconds = 2;
        shape.audioBytes = c.chunkBytes;
        shape.soundRate = c.soundRate;
        const LaidRecording laid = s_card->Lay(1, shape);
        ASSERT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_EQ(Get32(s_card->Read(laid.fileStart, 512), 408), c.blocks);
    }
}

TEST_F(RepairTest, ShortSecondsArePaddedToTheFrameRateAboveTwentyOnly)
{
    struct Case {
        int fps;
        int recorded;
        size_t videoEntries;
    };
    for (const Case& c : {Case{30, 27, 30}, Case{30, 10, 30}, Case{15, 12, 12}}) {
        RecordingShape shape;
        shape.indexed = false;
        shape.framesPerSecond = c.fps;
        shape.recordedPerSecond = c.recorded;
        s_card->Lay(1, shape);
        ASSERT_EQ(Repair(), GroupJobResult::Done) << c.fps;
        const std::vector<AviIndexEntry> index = ReadIndex();
        ASSERT_EQ(index.size(), c.videoEntries + 1) << c.fps << "/" << c.recorded;
        EXPECT_EQ(index.back().id, kFcc01wb);
        std::set<uint32_t> offsets;
        for (size_t i = 0; i + 1 < index.size(); ++i)
            offsets.insert(index[i].offset);
        EXPECT_EQ(offsets.size(), static_cast<size_t>(c.recorded)) << "every recorded frame keeps an entry";
    }
}

// Values from a damaged or hostile card that would send the repair's writes outside the
// recording; the recording is refused and not one byte of it changes.
TEST_F(RepairTest, HostileCardValuesAreRefusedBeforeAnyWrite)
{
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const LaidRecording plain = [] {
        RecordingShape shape;
        shape.indexed = false;
        return s_card->Lay(1, shape);
    }();
    const Case cases[] = {
        {"G-sensor block past the file", 326, kRecordingFileLength - 512},
        {"G-sensor block not on a sector", 326, 0x100010},
        {"movie list past the file", 504, 0xFFFFFF00u + 12},
        {"movie list not ending on a sector", 504, plain.movieLength + 4},
        {"chunk past the movie list", 512 + 4, 0x7FFFFF0},
        {"no frame rate", 132, 0},
    };
    for (const Case& c : cases) {
        RecordingShape shape;
        shape.indexed = false;
        const LaidRecording laid = s_card->Lay(1, shape);
        std::vector<uint8_t> value(4);
        std::memcpy(value.data(), &c.value, 4);
        if (c.at == 132)
            value.resize(1);
        s_card->Write(laid.fileStart + c.at, value);
        const std::vector<uint8_t> before = s_card->Read(laid.fileStart, 64 * 1024);
        const std::vector<uint8_t> gsensor = s_card->Read(laid.fileStart + kCardGsensorBlockDefault, 32768);
        const std::vector<uint8_t> end = s_card->Read(laid.fileStart + kRecordingFileLength - 32768, 32768);
        steps = 0;
        EXPECT_EQ(Repair(), GroupJobResult::Failed) << c.what;
        EXPECT_EQ(steps, 0) << c.what;
        EXPECT_EQ(s_card->Read(laid.fileStart, 64 * 1024), before) << c.what;
        EXPECT_EQ(s_card->Read(laid.fileStart + kCardGsensorBlockDefault, 32768), gsensor) << c.what;
        EXPECT_EQ(s_card->Read(laid.fileStart + kRecordingFileLength - 32768, 32768), end) << c.what;
    }
}

TEST_F(RepairTest, IndexesOutsideTheListCountAsSteps)
{
    list = s_card->Open();
    EXPECT_EQ(Repair(static_cast<int>(list.size()), 2), GroupJobResult::Done);
    EXPECT_EQ(steps, 2);
}

}  // namespace

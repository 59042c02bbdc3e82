#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "recording/WZCardAVICodec.h"
#include "jobs/CardRecordingJobs.h"
#include "support/TempDir.h"
#include "support/card/ImageDifference.h"
#include "support/jobs/JobCard.h"
#include "support/jobs/RepairChecks.h"

#include "platform/core/ReadFaultInjection.h"
#include "platform/core/WriteFaultInjection.h"

namespace {

using namespace jobtest;
using platform::ReadFaultInjection;
using platform::WriteFaultInjection;

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A movie list length near `length` whose "idx1" sector stands on a sector boundary.
uint32_t MovieListEndingAtSector(uint32_t length)
{
    return length / kCardSectorSize * kCardSectorSize + kCardSectorSize - kCardAviMovieListOffset;
}

class RepairTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_card = new JobCard(); }
    void TearDown() override
    {
        WriteFaultInjection::Disarm();
        ReadFaultInjection::Clear();
    }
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
        callbacks.unneeded = [this](int index, WzRepairNotNeeded why) {
            (why == WzRepairNotNeeded::NothingToWrite ? nothingToWrite : unneeded).push_back(index);
        };
        callbacks.notRepaired = [this](int index, WzRepairRefusal why) { notRepaired.push_back({index, why}); };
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
    std::vector<AviIndexEntry> ReadIndex() { return ReadCardIndex(s_card->Disk()); }

    // The offsets of the chunks PICT0001's index names, each once, without the repeats that pad a
    // short second.
    std::set<uint32_t> IndexedChunks()
    {
        std::set<uint32_t> offsets;
        for (const AviIndexEntry& entry : ReadIndex())
            offsets.insert(entry.offset);
        return offsets;
    }

    // The index of a recording of three seconds and two frames, as the recorder writes it.
    std::vector<AviIndexEntry> RecordedIndex()
    {
        RecordingShape shape;
        shape.seconds = 3;
        shape.trailingFrames = 2;
        s_card->Lay(1, shape);
        s_card->Open();
        return ReadIndex();
    }

    // The chunks of that index but the one at `left` and the last, which may have been cut.
    static std::set<uint32_t> ChunksBut(const std::vector<AviIndexEntry>& recorded, size_t left)
    {
        std::set<uint32_t> offsets;
        for (size_t i = 0; i + 1 < recorded.size(); ++i) {
            if (i != left)
                offsets.insert(recorded[i].offset);
        }
        return offsets;
    }

    // A copy of the card as it is now, to compare with after a step.
    std::string KeepCard()
    {
        const std::string copy = m_dir.File("before.img");
        EXPECT_TRUE(cardtest::CopyImage(s_card->Image().Path(), copy));
        return copy;
    }

    // The sectors of the card that changed since `before` and lie outside the recording's header,
    // its index sectors and (when `gsensor` is given, at that file offset) its G-sensor block.
    std::vector<cardtest::ByteRange> ChangedElsewhere(const std::string& before, const LaidRecording& laid,
                                                      uint32_t gsensor = 0)
    {
        const uint64_t index = laid.fileStart + kCardAviMovieListOffset + laid.movieLength;
        std::vector<cardtest::ByteRange> elsewhere;
        for (const cardtest::ByteRange& range : cardtest::DifferingRanges(before, s_card->Image().Path())) {
            const bool head = range.begin >= laid.fileStart && range.end <= laid.fileStart + 512;
            const bool indexSectors = range.begin >= index && range.end <= index + 64 * 1024;
            const bool block = gsensor != 0 && range.begin >= laid.fileStart + gsensor &&
                               range.end <= laid.fileStart + gsensor + kCardDataBlockSpan;
            if (!head && !indexSectors && !block)
                elsewhere.push_back(range);
        }
        return elsewhere;
    }

    static JobCard* s_card;
    testsupport::TempDir m_dir;
    std::vector<DirFileEntry> list;
    int steps = 0;
    std::vector<int> unneeded;
    std::vector<int> nothingToWrite;  // found unneeded because the rebuilt index is the one it has
    std::vector<WzRepairRefused> notRepaired;
};

void Put32(JobCard& card, uint64_t at, uint32_t value)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    card.Write(at, bytes);
}

JobCard* RepairTest::s_card = nullptr;

TEST_F(RepairTest, CutOffRecordingReadsToItsLastCompleteFrame)
{
    RecordingShape shape;
    shape.indexed = false;
    shape.trailingFrames = 3;
    shape.lastChunkBytes = 40;
    const LaidRecording laid = s_card->Lay(1, shape);

    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(steps, 1);
    const std::vector<AviIndexEntry> index = ReadIndex();
    // Five frames, the sound, and the cut-off second without the chunk the cut cut off.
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
    EXPECT_EQ(ReadIndex().size(), 8u) << "the first cut-off recording is repaired, with its whole last frame";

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

// Header values the repair cannot rebuild a recording with: it is left as it was, byte for byte,
// and named with the reason; the job goes on and ends partly done.
TEST_F(RepairTest, AHeaderTheRepairCannotWorkWithLeavesTheRecordingAsItWas)
{
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        WzRepairRefusal why;
    };
    const LaidRecording plain = [] {
        RecordingShape shape;
        shape.indexed = false;
        return s_card->Lay(1, shape);
    }();
    const Case cases[] = {
        {"movie list past the file", 504, 0xFFFFFF00u + 12, WzRepairRefusal::MovieOutsideFile},
        {"movie list not ending on a sector", 504, plain.movieLength + 4, WzRepairRefusal::MovieOutsideFile},
        {"movie list up to the GPS block", 504, kCardGpsBlockDefault - 500, WzRepairRefusal::MovieOutsideFile},
        {"no frame rate", 132, 0, WzRepairRefusal::NoFrameRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.indexed = false;
        const LaidRecording laid = s_card->Lay(1, shape);
        std::vector<uint8_t> value(4);
        std::memcpy(value.data(), &c.value, 4);
        if (c.at == 132)
            value.resize(1);
        s_card->Write(laid.fileStart + c.at, value);
        const std::string before = KeepCard();
        steps = 0;
        notRepaired.clear();
        EXPECT_EQ(Repair(), GroupJobResult::Partly);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(notRepaired, (std::vector<WzRepairRefused>{{0, c.why}}));
        EXPECT_TRUE(cardtest::DifferingRanges(before, s_card->Image().Path()).empty());
    }
}

// A movie list length that ends among the recording's chunks, with more of them behind: the
// index written there would land on recorded frames and sound, so the header is not believed.
// (A chunk cut off by the end, with nothing recorded behind it, is what a power loss leaves.)
TEST_F(RepairTest, AMovieListEndingAmongItsChunksLeavesTheRecordingAsItWas)
{
    RecordingShape shape;
    shape.indexed = false;
    shape.seconds = 4;
    const LaidRecording laid = s_card->Lay(1, shape);
    const uint32_t shortLength = MovieListEndingAtSector(laid.movieLength / 2);
    std::vector<uint8_t> value(4);
    std::memcpy(value.data(), &shortLength, 4);
    s_card->Write(laid.fileStart + kCardAviMovieLengthOffset, value);
    const std::string before = KeepCard();
    EXPECT_EQ(Repair(), GroupJobResult::Partly);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(notRepaired, (std::vector<WzRepairRefused>{{0, WzRepairRefusal::ChunksPastIndex}}));
    EXPECT_TRUE(cardtest::DifferingRanges(before, s_card->Image().Path()).empty());
}

// A damaged chunk in a recording whose index reaches every chunk: the rebuilt index keeps every
// frame and every second of sound the player reached, and a second repair finds nothing to write,
// and says so rather than calling the index whole.
TEST_F(RepairTest, ADamagedChunkKeepsEveryChunkTheRecordingsOwnIndexReaches)
{
    struct Case {
        const char* what;
        size_t at;  // in the sixth chunk's header
        uint32_t value;
    };
    const std::vector<uint8_t> frame5 = FrameBytes(1, 5);
    const Case cases[] = {
        {"its id \"00dd\"", 0, MakeFourCC('0', '0', 'd', 'd')},
        {"a length bit set: it runs over the chunks behind it", 4, static_cast<uint32_t>(frame5.size()) | 0x4000},
        {"a length bit set: it runs off the movie list", 4, static_cast<uint32_t>(frame5.size()) | 0x1000000},
        {"a length bit cleared", 4, static_cast<uint32_t>(frame5.size()) & ~0x80u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.seconds = 3;
        const LaidRecording laid = s_card->Lay(1, shape);
        s_card->Open();
        const std::vector<AviIndexEntry> recorded = ReadIndex();
        const std::set<uint32_t> chunks = IndexedChunks();
        ASSERT_EQ(chunks.size(), 18u);
        // The sixth chunk is the first of the second second, behind the first sound chunk.
        Put32(*s_card, laid.fileStart + kCardAviMovieTypeOffset + recorded[6].offset + c.at, c.value);
        const std::string before = KeepCard();

        steps = 0;
        unneeded.clear();
        ASSERT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(IndexedChunks(), chunks) << "no frame or sound is lost";
        EXPECT_EQ(ReadIndex()[6].id, kFcc00dc);
        EXPECT_EQ(ReadIndex()[6].length, frame5.size());
        EXPECT_EQ(Get32(s_card->Read(laid.fileStart, 512), 48), 15u);
        EXPECT_TRUE(ChangedElsewhere(before, laid).empty());

        const std::string repaired = KeepCard();
        steps = 0;
        nothingToWrite.clear();
        ASSERT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_EQ(nothingToWrite, std::vector<int>{0}) << "a second repair finds nothing to write";
        EXPECT_TRUE(unneeded.empty()) << "its index names the damaged chunk: it is not whole";
        EXPECT_EQ(steps, 0);
        EXPECT_TRUE(cardtest::DifferingRanges(repaired, s_card->Image().Path()).empty());
    }
}

// A recording cut by a power loss, with readable bytes over a chunk's header in the middle of
// its movie data: nothing tells them from what an older recording left behind a cut, so the
// recording ends before them and nothing behind them is added.
TEST_F(RepairTest, ReadableJunkInAnInterruptedRecordingEndsItThere)
{
    struct Case {
        const char* what;
        int chunk;  // the damaged chunk, in recording order
        size_t at;  // in its header
        uint32_t value;
    };
    const Case cases[] = {
        {"a frame's header sector overwritten", 8, 0, 0xEEEEEEEEu},
        {"a frame's length running over the chunks behind it", 8, 4, 0x5000},
        {"a sound chunk's id damaged", 11, 0, MakeFourCC('0', '1', 'w', 'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.seconds = 3;
        shape.trailingFrames = 2;
        shape.indexed = false;
        const LaidRecording laid = s_card->Lay(1, shape);
        ASSERT_EQ(laid.chunks.size(), 20u);
        std::vector<uint8_t> sector(512, 0xEE);
        const uint64_t damaged = laid.fileStart + kCardAviMovieTypeOffset + laid.chunks[c.chunk].offset;
        if (c.value == 0xEEEEEEEEu)
            s_card->Write(damaged, sector);
        else
            Put32(*s_card, damaged + c.at, c.value);
        const std::string before = KeepCard();

        ASSERT_EQ(Repair(), GroupJobResult::Done);
        EXPECT_EQ(Chunks(ReadIndex()), Chunks({laid.chunks.begin(), laid.chunks.begin() + c.chunk}))
            << "the chunks before the damaged one, each as recorded";
        EXPECT_TRUE(ChangedElsewhere(before, laid).empty());
    }
}

// The G-sensor block is blanked only where it is its own: a place in the movie data, on the GPS
// block, past the file or off a sector is left alone and the repair goes on.
TEST_F(RepairTest, TheGsensorBlankingWritesOnlyInTheBlocksOwnPlace)
{
    struct Case {
        const char* what;
        uint32_t place;
    };
    const Case cases[] = {
        {"in the movie data", 0x200},
        {"on the GPS block", kCardGpsBlockDefault},
        {"past the file", kRecordingFileLength - 512},
        {"off a sector", 0x100010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.indexed = false;
        shape.seconds = 2;
        const LaidRecording laid = s_card->Lay(1, shape);
        Put32(*s_card, laid.fileStart + 326, c.place);
        const std::vector<uint8_t> gps = s_card->Read(laid.fileStart + kCardGpsBlockDefault, 512);
        ASSERT_EQ(std::string(gps.begin(), gps.begin() + 4), "WZGI");
        const std::string before = KeepCard();

        steps = 0;
        notRepaired.clear();
        ASSERT_EQ(Repair(), GroupJobResult::Done) << (notRepaired.empty() ? -1 : static_cast<int>(notRepaired[0].why));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(ReadIndex().size(), 12u);
        EXPECT_EQ(s_card->Read(laid.fileStart + kCardGpsBlockDefault, 512), gps);
        EXPECT_TRUE(ChangedElsewhere(before, laid).empty());
    }
}

// A cut recording whose RIFF length is also 0: the reader cannot open it until the repair mends
// the length to cover the movie list and the new index.
TEST_F(RepairTest, AZeroRiffLengthIsMendedSoThatTheRecordingOpens)
{
    RecordingShape shape;
    shape.indexed = false;
    shape.trailingFrames = 2;
    const LaidRecording laid = s_card->Lay(1, shape);
    Put32(*s_card, laid.fileStart + 4, 0);
    s_card->Open();
    ASSERT_TRUE(ReadIndex().empty());
    const std::string before = KeepCard();

    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(ReadIndex().size(), 8u);
    const uint32_t riff = Get32(s_card->Read(laid.fileStart, 512), 4);
    EXPECT_EQ(riff, kCardAviMovieListOffset + laid.movieLength + 16 + 8 * 16 - 8) << "up to the index's end";
    EXPECT_TRUE(ChangedElsewhere(before, laid).empty());

    unneeded.clear();
    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(unneeded, std::vector<int>{0});
}

// The library's reader cannot open the recording even with a new index (its video stream gives
// no frame rate): the repair puts back every byte it wrote and names the recording.
TEST_F(RepairTest, ARecordingTheReaderCannotOpenGetsItsBytesBack)
{
    RecordingShape shape;
    shape.indexed = false;
    const LaidRecording laid = s_card->Lay(1, shape);
    std::vector<uint8_t> length(4);
    std::memcpy(length.data(), "\x01\x00\x01\x00", 4);
    s_card->Write(laid.fileStart + kCardGsensorBlockDefault + 4, length);
    Put32(*s_card, laid.fileStart + 128, 0);  // the video stream's scale
    const std::string before = KeepCard();

    notRepaired.clear();
    EXPECT_EQ(Repair(), GroupJobResult::Partly);
    EXPECT_EQ(notRepaired, (std::vector<WzRepairRefused>{{0, WzRepairRefusal::Unreadable}}));
    EXPECT_TRUE(cardtest::DifferingRanges(before, s_card->Image().Path()).empty())
        << "the header, the index and the blanked G-sensor block are put back";
}

// A recording whose chunks do not start at sector boundaries (as a plain AVI writer lays them)
// and whose header lost its frame count: a scan by sectors would lose the chunks its index
// reaches, so it is left as it was.
TEST_F(RepairTest, AnIndexReachingMoreThanTheScanLeavesTheRecordingAsItWas)
{
    RecordingShape shape;
    shape.packed = true;
    shape.seconds = 2;
    const LaidRecording laid = s_card->Lay(1, shape);
    Put32(*s_card, laid.fileStart + kCardAviTotalFramesOffset, 0);
    const std::string before = KeepCard();

    notRepaired.clear();
    EXPECT_EQ(Repair(), GroupJobResult::Partly);
    EXPECT_EQ(notRepaired, (std::vector<WzRepairRefused>{{0, WzRepairRefusal::ShortOfIndex}}));
    EXPECT_TRUE(cardtest::DifferingRanges(before, s_card->Image().Path()).empty());
}

// A plain step tells a recording repaired, so that "Repair complete" is said only after one:
// indexes outside the list are passed over without a step.
TEST_F(RepairTest, IndexesOutsideTheListArePassedOverWithoutAStep)
{
    list = s_card->Open();
    EXPECT_EQ(Repair(static_cast<int>(list.size()), 2), GroupJobResult::Done);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(unneeded.empty());
    EXPECT_TRUE(notRepaired.empty());
}

// A write that fails after others of the same recording went through: those are put back, so the
// recording is as it was, and the job fails.
TEST_F(RepairTest, AWriteFailingPartWayPutsBackTheWritesDone)
{
    RecordingShape shape;
    shape.indexed = false;
    const auto layWithDamagedGsensor = [&] {
        const LaidRecording laid = s_card->Lay(1, shape);
        Put32(*s_card, laid.fileStart + kCardGsensorBlockDefault + 4, 0);
        return laid;
    };
    // The writes of the G-sensor blanking, the index and the header, then the drive's flush as
    // it closes.
    layWithDamagedGsensor();
    WriteFaultInjection::Arm(WriteFaultInjection::Fault::None);
    ASSERT_EQ(Repair(), GroupJobResult::Done);
    const uint64_t operations = WriteFaultInjection::Operations();
    WriteFaultInjection::Disarm();
    ASSERT_GE(operations, 4u);

    for (uint64_t failing = 1; failing < operations; ++failing) {
        SCOPED_TRACE(failing);
        layWithDamagedGsensor();
        const std::string before = KeepCard();
        WriteFaultInjection::Arm(WriteFaultInjection::Fault::FailOne, failing);
        EXPECT_EQ(Repair(), GroupJobResult::Failed);
        WriteFaultInjection::Disarm();
        EXPECT_TRUE(cardtest::DifferingRanges(before, s_card->Image().Path()).empty());
    }
}

// Sectors the drive cannot read, such as a card's worn-out ones: an unreadable sector begins no
// chunk and is passed over, and the job goes on with the other recordings. One the rebuilt index
// would have to name leaves its recording as it was, named.
TEST_F(RepairTest, AnUnreadableSectorCostsOnlyItselfAndTheJobGoesOn)
{
    const std::vector<AviIndexEntry> recorded = RecordedIndex();
    ASSERT_EQ(recorded.size(), 20u);
    RecordingShape shape;
    shape.seconds = 3;
    shape.trailingFrames = 2;
    const auto unreadable = [&](const LaidRecording& laid, int chunk) {
        const uint64_t at = laid.fileStart + kCardAviMovieTypeOffset + recorded[static_cast<size_t>(chunk)].offset;
        ReadFaultInjection::MakeUnreadable(at, at + 512);
    };

    // An interrupted recording: the frame whose first sector cannot be read is left out, and
    // every frame behind it but the one the cut cut off comes back.
    shape.indexed = false;
    shape.lastChunkBytes = 40;
    const LaidRecording cut = s_card->Lay(1, shape);
    s_card->Lay(2, shape);
    unreadable(cut, 8);
    const std::string before = KeepCard();
    steps = 0;
    EXPECT_EQ(Repair(0, 2), GroupJobResult::Done);
    ReadFaultInjection::Clear();
    EXPECT_EQ(steps, 2) << "both recordings are repaired";
    EXPECT_EQ(IndexedChunks(), ChunksBut(recorded, 8));
    for (const cardtest::ByteRange& range : ChangedElsewhere(before, cut))
        EXPECT_GE(range.begin, s_card->FileStart(2)) << "the first recording changes only in its header and index";

    // A recording whose own index reaches the unreadable chunk (its index is damaged elsewhere):
    // left as it was and named, and the job goes on.
    shape.indexed = true;
    shape.lastChunkBytes = 0;
    const LaidRecording indexed = s_card->Lay(1, shape);
    Put32(*s_card, indexed.fileStart + kCardAviMovieTypeOffset + recorded[6].offset, MakeFourCC('0', '0', 'd', 'd'));
    shape.indexed = false;
    s_card->Lay(2, shape);
    unreadable(indexed, 3);
    const std::string beforeIndexed = KeepCard();
    steps = 0;
    notRepaired.clear();
    EXPECT_EQ(Repair(0, 2), GroupJobResult::Partly);
    ReadFaultInjection::Clear();
    EXPECT_EQ(notRepaired, (std::vector<WzRepairRefused>{{0, WzRepairRefusal::ShortOfIndex}}));
    EXPECT_EQ(steps, 1) << "the second recording is repaired";
    for (const cardtest::ByteRange& range : cardtest::DifferingRanges(beforeIndexed, s_card->Image().Path()))
        EXPECT_GE(range.begin, s_card->FileStart(2)) << "the first recording stays as it was";
}

// The recorder reuses its files: a recording cut by a power loss keeps, behind the cut, what an
// older recording left in the file. The older one here has other frames (longer, another
// pattern) and another sound rate, so its chunks lie elsewhere. The repair indexes only the newer
// recording's own chunks before the cut, each as recorded, and changes nothing behind them but
// the index's own place.
TEST_F(RepairTest, ACutRecordingKeepsOnlyItsOwnChunksWhateverAnOlderOneLeftBehind)
{
    RecordingShape newer;
    newer.seconds = 3;
    newer.trailingFrames = 3;
    newer.indexed = false;
    newer.keepBehind = true;
    newer.lastChunkBytes = 60;
    // The newer header's movie list is that of a recording of four whole seconds, unless it ends
    // where the older one's did.
    const uint32_t fourSeconds = MovieListEndingAtSector((4 * 5 + 4 * 9) * 512 - 8);
    struct Case {
        const char* what;
        int olderSeconds;
        bool olderCut;
        size_t lastChunkBytes;  // of the newer one; 0: cut between two chunks
        bool sameCamera;        // the older one's sound chunks have the newer one's length
        bool headerAtOlderIndex;
    };
    const Case cases[] = {
        {"over a shorter complete recording", 2, false, 60, false, false},
        {"over a complete recording longer than its movie list", 4, false, 60, false, false},
        {"over a recording that was itself cut", 4, true, 60, false, false},
        {"cut between two chunks, an older frame standing where the next chunk would", 4, false, 0, false, false},
        {"over one of the same camera, some of whose sound chunks stand where the newer's do", 4, false, 60, true,
         false},
        {"its header's movie list ending at the older index, which counts the header's frames", 3, false, 60, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape older = OlderRecording(c.olderSeconds, c.sameCamera);
        older.indexed = !c.olderCut;
        older.trailingFrames = c.olderCut ? 2 : 0;
        older.lastChunkBytes = c.olderCut ? 100 : 0;
        const LaidRecording olderLaid = s_card->Lay(1, older);
        newer.lastChunkBytes = c.lastChunkBytes;
        newer.movieLength = c.headerAtOlderIndex ? olderLaid.movieLength : fourSeconds;
        const LaidRecording laid = s_card->Lay(1, newer);
        const std::string before = KeepCard();

        steps = 0;
        notRepaired.clear();
        ASSERT_EQ(Repair(), GroupJobResult::Done)
            << (notRepaired.empty() ? -1 : static_cast<int>(notRepaired.front().why));
        EXPECT_EQ(steps, 1);
        const size_t own = laid.chunks.size() - (c.lastChunkBytes != 0 ? 1 : 0);
        EXPECT_EQ(Chunks(ReadIndex()), Chunks({laid.chunks.begin(), laid.chunks.begin() + own}))
            << "its own chunks before the cut, and no other";
        EXPECT_EQ(Get32(s_card->Read(laid.fileStart, 512), 48), c.lastChunkBytes != 0 ? 17u : 18u);
        EXPECT_TRUE(ChangedElsewhere(before, laid).empty());
    }
}

// A complete recording whose movie list length has one bit flipped: its own index is no longer
// where the header says, and the repair indexes exactly its chunks, never its index's records.
TEST_F(RepairTest, AFlippedBitInTheMovieListLengthKeepsExactlyTheRecordingsChunks)
{
    RecordingShape shape;
    shape.seconds = 3;
    LaidRecording laid = s_card->Lay(1, shape);
    laid.movieLength |= 1u << 20;
    Put32(*s_card, laid.fileStart + kCardAviMovieLengthOffset, laid.movieLength);
    const std::string before = KeepCard();

    ASSERT_EQ(Repair(), GroupJobResult::Done);
    EXPECT_EQ(Chunks(ReadIndex()), Chunks(laid.chunks));
    EXPECT_TRUE(ChangedElsewhere(before, laid).empty()) << "the new index stands where the header says";
}

// A recording whose own chunks hold no whole frame is left as it was and named: a repair is never
// called done for a recording that would still show nothing.
TEST_F(RepairTest, ARecordingWithNoWholeFrameIsLeftAsItWas)
{
    const RecordingShape older = OlderRecording(2);
    RecordingShape cutInFirst;
    cutInFirst.seconds = 0;
    cutInFirst.trailingFrames = 1;
    cutInFirst.indexed = false;
    cutInFirst.lastChunkBytes = 60;
    RecordingShape everyIdDamaged;
    everyIdDamaged.seconds = 2;
    everyIdDamaged.indexed = false;
    struct Case {
        const char* what;
        const RecordingShape& shape;
        bool damageIds;
    };
    for (const Case& c : {Case{"cut inside its first chunk", cutInFirst, false},
                          Case{"every video chunk id damaged", everyIdDamaged, true}}) {
        SCOPED_TRACE(c.what);
        s_card->Lay(1, older);
        const LaidRecording laid = s_card->Lay(1, c.shape);
        for (const AviIndexEntry& chunk : laid.chunks) {
            if (c.damageIds && chunk.id == kFcc00dc)
                Put32(*s_card, laid.fileStart + kCardAviMovieTypeOffset + chunk.offset, MakeFourCC('0', '0', 'd', 'd'));
        }
        const std::string before = KeepCard();
        steps = 0;
        notRepaired.clear();
        EXPECT_EQ(Repair(), GroupJobResult::Partly);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(notRepaired, (std::vector<WzRepairRefused>{{0, WzRepairRefusal::NoWholeFrame}}));
        EXPECT_TRUE(cardtest::DifferingRanges(before, s_card->Image().Path()).empty());
    }
}

// Sectors the drive cannot read inside a recording cut by a power loss: the repair crosses them
// to the chunks behind, which keep the recording's pattern, whether a frame or a second's sound
// was lost, and before it has taken any chunk.
TEST_F(RepairTest, DamageTheDriveCannotReadIsCrossed)
{
    struct Case {
        const char* what;
        size_t chunk;  // whose first sector cannot be read, in recording order
        size_t frameBytes;
    };
    const Case cases[] = {
        {"a frame", 8, 200},
        {"a second's sound", 5, 200},
        {"the first frame, of several sectors", 0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShape shape;
        shape.seconds = 3;
        shape.trailingFrames = 2;
        shape.frameBytes = c.frameBytes;
        shape.indexed = false;
        shape.lastChunkBytes = 40;
        const LaidRecording laid = s_card->Lay(1, shape);
        const uint64_t at = laid.fileStart + kCardAviMovieTypeOffset + laid.chunks[c.chunk].offset;
        ReadFaultInjection::MakeUnreadable(at, at + 512);
        const std::string before = KeepCard();
        EXPECT_EQ(Repair(), GroupJobResult::Done);
        ReadFaultInjection::Clear();
        std::vector<AviIndexEntry> kept(laid.chunks.begin(), laid.chunks.end() - 1);
        kept.erase(kept.begin() + static_cast<ptrdiff_t>(c.chunk));
        EXPECT_EQ(Chunks(ReadIndex()), Chunks(kept)) << "all but the unreadable chunk and the one the cut cut off";
        EXPECT_TRUE(ChangedElsewhere(before, laid).empty());
    }
}

}  // namespace

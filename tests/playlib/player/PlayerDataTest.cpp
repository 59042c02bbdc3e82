/*
 * Checks, on data built in memory, the conversions and small queues that feed recorded data to the
 * player. Byte arrays go through the G-sensor, image-quality and GPS converters, and the results
 * are compared field by field, including null, negative-length and truncated input. The GPS cursor
 * tests then step frame by frame through sample lists, because each answer depends on the cursor
 * the previous call left behind. The mark queue and staging area tests are likewise sequences, in
 * which each step relies on the state the earlier ones produced.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/Buffer2.h"
#include "recording/GpsRecord.h"
#include "recording/GSensorConvert.h"
#include "recording/GpsSamples.h"
#include "recording/IqRecord.h"
#include "player/StagingArea.h"
#include "player/UserDataMarkQueue.h"
#include "recording/FrameRecord.h"

namespace {

// ---- G-sensor scaling ----

struct AxisCase {
    int16_t raw;
    uint8_t gain;
    int16_t expected;
};

// The cases fit a factor of 1 + gain / 20: gain 20 doubles, gain 10 gives 512 x 1.5 = 768, and
// gain 0 leaves the value alone. The result is cut toward zero and held within -1024..1024.
TEST(GSensorConvert, ScalesByGainTruncatesAndClamps)
{
    const AxisCase cases[] = {
        {1000, 20, 1024},   // 1000 x 2.0 = 2000, clamped
        {-1500, 0, -1024},  // clamped below
        {7, 1, 7},          // 7.35 truncated
        {-7, 1, -7},        // -7.35 truncated toward zero, not down
        {512, 10, 768},     // 1 g at gain 10
        {1024, 0, 1024},    // the limit itself stays
        {-32768, 255, -1024},
        {32767, 255, 1024},
    };
    for (const AxisCase& c : cases) {
        // The gain is widened to int because a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << c.raw << " gain " << int{c.gain});
        EXPECT_EQ(ScaleGSensorAxis(c.raw, c.gain), c.expected);
    }
}

TEST(GSensorConvert, EachAxisTakesItsOwnGainAndPartialRecordsAreLeftOut)
{
    // frame 0x0102, X 100, Y -100, Z 512, then three stray bytes.
    const uint8_t bytes[] = {0x02, 0x01, 100, 0, 0x9C, 0xFF, 0x00, 0x02, 1, 2, 3};
    // One gain for each axis in X, Y, Z order: 100 x 2.0 = 200, -100 x 1.0 = -100 and 512 x 1.5 =
    // 768. Three different gains make a mixed-up axis show.
    const uint8_t gains[3] = {20, 0, 10};
    std::vector<GSENSOR_VALENTRY> samples;
    AppendGSensorSamples(bytes, sizeof(bytes), gains, &samples);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].frameNumber, 0x0102);
    EXPECT_EQ(samples[0].x, 200);
    EXPECT_EQ(samples[0].y, -100);
    EXPECT_EQ(samples[0].z, 768);

    // Null data with a positive length and real data with a negative length must both add nothing.
    // The count staying at 1 also shows that earlier samples are kept, since the function appends.
    AppendGSensorSamples(nullptr, 8, gains, &samples);
    AppendGSensorSamples(bytes, -8, gains, &samples);
    EXPECT_EQ(samples.size(), 1u);
}

// ---- Image-quality records ----

std::vector<uint8_t> BigEndianIqRecord()
{
    return {0x01, 0x2C,              // video_idx 300
            0xFF, 0xFD,              // IQEvRank -3
            0x01, 0x05,              // IQGlobeGain 261
            0x00, 0x01, 0xD4, 0xC0,  // IQRealRawY 120000
            0x80, 0x00, 0x00, 0x01,  // IQNightVisionRealRawY 2^31 + 1
            0x01, 0x9A,              // IQgR 410
            0x01, 0x00,              // IQgG 256
            0x01, 0x7C,              // IQgB 380
            7,    9};                // Reserve1, Reserve2
}

TEST(IqRecord, ReadsBigEndianFieldsAndWritesBlueGreenRed)
{
    // Two equal records of 22 bytes and 3 stray bytes make 47, so exactly two records are
    // expected.
    std::vector<uint8_t> bytes = BigEndianIqRecord();
    const std::vector<uint8_t> second = BigEndianIqRecord();
    bytes.insert(bytes.end(), second.begin(), second.end());
    bytes.insert(bytes.end(), {1, 2, 3});  // a partial record
    const std::vector<pack_iq_info2> records = ParseIqRecords(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(records.size(), 2u);
    // The fields are packed: read by value.
    EXPECT_EQ(uint16_t{records[0].video_idx}, 300);
    // 0xFFFD must come out as -3, which fails if the field is read as unsigned.
    EXPECT_EQ(int16_t{records[0].IQEvRank}, -3);
    EXPECT_EQ(uint16_t{records[0].IQGlobeGain}, 261);
    EXPECT_EQ(uint32_t{records[0].IQRealRawY}, 120000u);
    // A value above 2^31 shows that the field stays unsigned, here and in the CSV line, where it
    // must print as 2147483649.
    EXPECT_EQ(uint32_t{records[0].IQNightVisionRealRawY}, 0x80000001u);
    // The colour gains change order on output: the record holds red 410, green 256, blue 380, and
    // the line prints 380,256,410 to match the header's columns.
    EXPECT_EQ(IqCsvLine(records[0]), "300,-3,261,120000,2147483649,380,256,410,7,9\n");
    EXPECT_STREQ(kIqCsvHeader,
                 "video_idx,IQEvRank,IQGlobeGain,IQRealRawY,IQNightVisionRealRawY,IQgB,IQgG,IQgR,Reserve1,Reserve2\n");
    // 21 bytes are one short of a record, so nothing is parsed.
    EXPECT_TRUE(ParseIqRecords(bytes.data(), 21).empty());
    EXPECT_TRUE(ParseIqRecords(nullptr, 44).empty());
}

// ---- GPS samples of frames ----

_GpsValEntry Sample(int32_t frame, uint8_t valid = 1, double latitude = 50.0)
{
    // Value initialization zeroes the fields not set here, so samples differ only in what a test
    // asks for.
    _GpsValEntry entry{};
    entry.time = frame;
    entry.valid = valid;
    entry.latitude = latitude;
    return entry;
}

// The states the frames 0..last carry when shown in order.
std::vector<GpsFrameSample> Walk(const std::vector<_GpsValEntry>& samples, int32_t last)
{
    std::vector<GpsFrameSample> states;
    // One cursor serves the whole walk, so frames must be asked for in rising order. It starts at
    // the first sample, as after opening a recording.
    size_t cursor = 0;
    for (int32_t frame = 0; frame <= last; ++frame)
        states.push_back(WalkGpsCursor(samples, &cursor, frame));
    return states;
}

TEST(GpsSamples, FramesBetweenSamplesCarryNoNewSample)
{
    const std::vector<_GpsValEntry> samples = {Sample(0, 1, 1.0), Sample(30, 1, 2.0), Sample(60, 1, 3.0)};
    const std::vector<GpsFrameSample> states = Walk(samples, 61);
    EXPECT_EQ(states[0].state, kFrameGpsFix);
    EXPECT_EQ(double{states[0].sample.latitude}, 1.0);
    // A sample is reported once, on its own frame. The frames up to the next sample answer "none",
    // which is distinct from "no fix".
    for (int frame = 1; frame <= 29; ++frame)
        EXPECT_EQ(states[frame].state, kFrameGpsNone) << frame;
    EXPECT_EQ(states[30].state, kFrameGpsFix);
    EXPECT_EQ(double{states[30].sample.latitude}, 2.0);
    EXPECT_EQ(double{states[60].sample.latitude}, 3.0);
}

TEST(GpsSamples, TheLastSampleHoldsForSixtyFramesThenNoFix)
{
    const std::vector<_GpsValEntry> samples = {Sample(0), Sample(100, 1, 7.0)};
    const std::vector<GpsFrameSample> states = Walk(samples, 170);
    // Frame 160 is the last that still holds the sample, as 160 - 100 = 60; frame 161 is one too
    // far. The holding applies to the final sample, which has no successor to wait for.
    for (int frame = 100; frame <= 160; ++frame) {
        ASSERT_EQ(states[frame].state, kFrameGpsFix) << frame;
        EXPECT_EQ(double{states[frame].sample.latitude}, 7.0);
    }
    for (int frame = 161; frame <= 170; ++frame)
        EXPECT_EQ(states[frame].state, kFrameGpsNoFix) << frame;
}

TEST(GpsSamples, NoListOrNoFixGivesNoFix)
{
    size_t cursor = 0;
    EXPECT_EQ(WalkGpsCursor({}, &cursor, 5).state, kFrameGpsNoFix);
    // The first sample is present but not valid, so its frame reports no fix, just as an empty
    // list does.
    const std::vector<_GpsValEntry> samples = {Sample(0, 0), Sample(30)};
    EXPECT_EQ(WalkGpsCursor(samples, &cursor, 0).state, kFrameGpsNoFix);
    EXPECT_EQ(WalkGpsCursor(samples, &cursor, 30).state, kFrameGpsFix);
    // A cursor left past the end by a shorter list is taken back onto it.
    cursor = 9;
    EXPECT_EQ(WalkGpsCursor(samples, &cursor, 31).state, kFrameGpsFix);
}

TEST(GpsSamples, ASeekPutsTheCursorOnTheSampleInForce)
{
    const std::vector<_GpsValEntry> samples = {Sample(10, 1, 1.0), Sample(30, 1, 2.0), Sample(60, 1, 3.0)};
    struct Case {
        int32_t frame;
        size_t cursor;
    };
    // The expected cursor is the index of the last sample at or before the frame. Frame 59 still
    // belongs to the sample at 30, and a frame before the first sample gives index 0.
    for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{29, 0}, Case{30, 1}, Case{59, 1}, Case{60, 2}, Case{900, 2}})
        EXPECT_EQ(GpsCursorAt(samples, c.frame), c.cursor) << c.frame;
    // After a seek to 45 the sample of frame 30 has not been reported yet, so the first frame
    // shown, 46, must carry it although it lies between two samples.
    size_t cursor = GpsCursorAt(samples, 45);
    const GpsFrameSample shown = WalkGpsCursor(samples, &cursor, 46);
    EXPECT_EQ(shown.state, kFrameGpsFix);
    EXPECT_EQ(double{shown.sample.latitude}, 2.0);
}

TEST(GpsSamples, RecordsOfTheAskedTypesOnly)
{
    std::vector<uint8_t> bytes;
    for (char type : {'A', 'B', 'C', 'V', 'X'}) {
        GpsRecord record{};
        // The size so far divided by the record size numbers the records 0 to 4.
        record.frameNumber = static_cast<uint16_t>(bytes.size() / kGpsRecordSize);
        record.type = type;
        // Degrees and minutes share the whole part and the next number holds the decimals with
        // their digit count: 3539 and 1234 with 4 digits mean 35 degrees 39.1234 minutes, and 35 +
        // 39.1234 / 60 = 35.652057.
        record.latitude = {3539, 1234, 4, 'N'};
        record.longitude = {13945, 0, 0, 'E'};
        record.speedWhole = 10;
        record.speedFraction = 5;
        record.speedDigits = 1;
        const auto* raw = reinterpret_cast<const uint8_t*>(&record);
        bytes.insert(bytes.end(), raw, raw + sizeof(record));
    }
    bytes.push_back(0);  // a partial record
    const auto length = static_cast<int32_t>(bytes.size());
    const std::vector<_GpsValEntry> played = ConvertGpsRecords(bytes.data(), length, "ABCV");
    ASSERT_EQ(played.size(), 4u);
    EXPECT_NEAR(played[0].latitude, 35.652057, 1e-6);
    // The type A record's speed is converted from knots, 10.5 x 1.852 = 19.446, while the type C
    // record below keeps its 10.5.
    EXPECT_NEAR(played[0].speed, 19.446, 1e-9);
    EXPECT_NEAR(played[2].speed, 10.5, 1e-9);
    // The V record is kept when asked for, but marked as not valid.
    EXPECT_EQ(played[3].valid, 0);
    const std::vector<_GpsValEntry> queried = ConvertGpsRecords(bytes.data(), length, "AB");
    ASSERT_EQ(queried.size(), 2u);
    // Time 1 is the frame number of the B record, so filtering keeps the source numbering.
    EXPECT_EQ(int32_t{queried[1].time}, 1);
}

// ---- User-data marks ----

TEST(UserDataMarkQueue, MarksComeOutAtTheirTimeInOrder)
{
    UserDataMarkQueue queue;
    UserDataMarkQueue::Mark mark{};
    EXPECT_FALSE(queue.TakeDue(1000, &mark));
    queue.Push(1000, 1);
    queue.Push(2000, 2);
    EXPECT_FALSE(queue.TakeDue(999, &mark));
    // Both marks are due at 5000, but each call hands out one, the oldest first, so a caller must
    // repeat the call until it returns false.
    ASSERT_TRUE(queue.TakeDue(5000, &mark));
    EXPECT_EQ(mark.value, 1u);
    ASSERT_TRUE(queue.TakeDue(5000, &mark));
    EXPECT_EQ(mark.value, 2u);
    EXPECT_FALSE(queue.TakeDue(5000, &mark));
    queue.Push(1, 3);
    queue.Clear();
    EXPECT_FALSE(queue.TakeDue(5000, &mark));
}

TEST(UserDataMarkQueue, AFullQueueDropsTheOldestMark)
{
    UserDataMarkQueue queue;
    // Three marks too many push out values 0, 1 and 2, leaving 3 up to pushed - 1.
    const uint32_t pushed = UserDataMarkQueue::kCapacity + 3;
    for (uint32_t i = 0; i < pushed; ++i)
        queue.Push(i, i);
    EXPECT_EQ(queue.Count(), UserDataMarkQueue::kCapacity);
    std::vector<uint32_t> values;
    UserDataMarkQueue::Mark mark{};
    // The largest possible time makes every mark due, so the loop empties the queue.
    while (queue.TakeDue(INT64_MAX, &mark))
        values.push_back(mark.value);
    ASSERT_EQ(values.size(), UserDataMarkQueue::kCapacity);
    EXPECT_EQ(values.front(), 3u);
    EXPECT_EQ(values.back(), pushed - 1);
}

// ---- Staging areas ----

TEST(StagingArea, CopiesCycleThroughTheBlockAndNeverPassItsEnd)
{
    CABuffer2 buffer;
    ASSERT_TRUE(buffer.Alloc(1000, 0, 1));
    StagingArea area(600);
    // One byte more than the block, so the source covers even the size that must be refused.
    std::vector<uint8_t> bytes(1001, 0x5A);
    EXPECT_EQ(area.Copy(bytes.data(), 10), nullptr);  // not bound yet
    _frame_t record{};
    ASSERT_TRUE(area.Bind(buffer, record));
    uint8_t* const block = buffer.GetBlock();
    EXPECT_EQ(record.fdata, block);

    struct Step {
        size_t size;
        ptrdiff_t at;  // -1: refused
    };
    // The steps depend on their order, since each starts where the last one ended. A copy goes to
    // the start once the position has reached 600, or when it would not fit in the 1000 bytes.
    const Step steps[] = {
        {500, 0},                // position 500, below the wrap
        {400, 500},              // ends at 900: past the wrap, back to the start
        {300, 0},   {300, 300},  // ends at 600: at the wrap
        {450, 0},   {560, 0},    // 450 + 560 would pass the block's end: starts at the block start
        {1001, -1},              // larger than the block
        {1000, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.size);
        uint8_t* at = area.Copy(bytes.data(), s.size);
        if (s.at < 0) {
            EXPECT_EQ(at, nullptr);
            continue;
        }
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at - block, s.at);
        EXPECT_LE(at - block + static_cast<ptrdiff_t>(s.size), 1000);
        EXPECT_EQ(std::memcmp(at, bytes.data(), s.size), 0);
    }
}

TEST(StagingArea, TheLargestSoundChunkNearTheWrapStaysInsideTheAudioBlock)
{
    // The engine hands sound chunks of up to 0x2F0C0 bytes; a chunk starting just below the
    // audio wrap would run 512 bytes past the channel's 441,000-byte block.
    CABuffer2 buffer;
    ASSERT_TRUE(buffer.Alloc(441000, 0x40000, 1));
    StagingArea area(0x3CBE8);
    _frame_t record{};
    ASSERT_TRUE(area.Bind(buffer, record));
    // The filler ends one byte below the wrap, so the position alone does not send the next chunk
    // back. 248,807 + 192,704 = 441,511 exceeds 441,000, so the fit check must do it.
    std::vector<uint8_t> filler(0x3CBE8 - 1, 1);
    std::vector<uint8_t> chunk(0x2F0C0, 2);
    ASSERT_EQ(area.Copy(filler.data(), filler.size()), buffer.GetBlock());
    uint8_t* at = area.Copy(chunk.data(), chunk.size());
    ASSERT_NE(at, nullptr);
    EXPECT_LE(at - buffer.GetBlock() + static_cast<ptrdiff_t>(chunk.size()), 441000);
}

}  // namespace

/*
 * Checks the data generated for a made-up recording while it is still in memory: the planned
 * events, the G-sensor samples, the text record of each second and the IQ records. The plan comes
 * first, and its seconds decide where the samples jolt and which tags a text record carries. Later
 * tests pass peaks and tags of their own in place of the plan. Sizes, byte offsets and frame
 * numbers are compared exactly, so a change of layout shows here first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GsensorTrack.h"
#include "IqRecords.h"
#include "MarkedEvents.h"
#include "UserDataRecord.h"

namespace {

// In these cases the planned seconds lie inside the recording and second 0 is left free, so a
// recording of one second gets an empty plan.
TEST(MarkedEvents, OnlyThoseThatFitOnePerSecond)
{
    struct Case {
        int seconds;
        std::vector<int> eventSeconds;
    };
    const Case cases[] = {{10, {1, 6, 8}}, {3, {1, 2}}, {2, {1}}, {1, {}}, {5, {1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        std::vector<int> seconds;
        for (const MarkedEvent& e : PlanMarkedEvents(c.seconds))
            seconds.push_back(e.second);
        EXPECT_EQ(seconds, c.eventSeconds);
    }
}

TEST(GsensorTrack, RestingCarWithAJoltInEachEventSecond)
{
    RecordingOptions options;
    options.seconds = 10;
    options.fps = 30;
    const std::vector<MarkedEvent> events = PlanMarkedEvents(options.seconds);
    const std::vector<RecorderGsensorRecord> records = GsensorRecords(options, events);
    // Ten samples a second at 30 fps put one on each third frame: 10 seconds give 100, and sample
    // 10 falls on frame 30, where second 1 begins.
    ASSERT_EQ(records.size(), 100u);
    EXPECT_EQ(records[1].frame, 3);
    EXPECT_EQ(records[10].frame, 30);
    int jolts = 0;
    for (const RecorderGsensorRecord& r : records) {
        const bool jolt = std::abs(r.x) > 256 || std::abs(r.y) > 256 || std::abs(r.z) > 256;
        if (jolt) {
            ++jolts;
            // On the middle sample of an event's second.
            const int second = r.frame / 30;
            // Sample 5 of the ten in a second is on its frame 5 * 3 = 15, which puts the jolts on
            // frames 195 and 255 of the recording.
            EXPECT_EQ(r.frame % 30, 15);
            EXPECT_TRUE(second == 6 || second == 8) << second;
        } else if (r.frame / 30 != 1) {
            EXPECT_NEAR(r.z, 0, 20);
        }
    }
    EXPECT_EQ(jolts, 2);  // the manual lock at second 1 is a light touch: no jolt
    const GsensorChunkHeader header = GsensorHeaderFor(records);
    // The header counts bytes, not records: 100 samples of 8 bytes.
    EXPECT_EQ(static_cast<uint32_t>(header.dataLength), 800u);
    // Below 10 fps every frame has its sample.
    options.fps = 5;
    EXPECT_EQ(GsensorRecords(options, events).size(), 50u);
}

TEST(UserDataRecord, ThresholdsAndTheTagsOfItsSecond)
{
    const std::vector<MarkedEvent> events = PlanMarkedEvents(10);
    const std::vector<uint8_t> calm = UserDataRecord(0, events, {});
    ASSERT_EQ(calm.size(), kUserDataRecordLength);
    const std::string text(calm.begin(), calm.end());
    // A threshold is an axis name with four digits, six bytes, and one byte separates it from the
    // next, hence the offsets 3, 10 and 17.
    EXPECT_EQ(text.substr(3, 6), "GX0307");
    EXPECT_EQ(text.substr(10, 6), "GY0307");
    EXPECT_EQ(text.substr(17, 6), "GZ0307");
    EXPECT_EQ(text.substr(24, 3), "GP0");
    EXPECT_EQ(text.substr(32, 3), "ML0");
    EXPECT_TRUE(MarkedTags(calm.data(), calm.size()).empty());
    const std::vector<uint8_t> braking = UserDataRecord(6, events, {});
    EXPECT_EQ(MarkedTags(braking.data(), braking.size()), std::vector<std::string>{"DB"});
    const std::vector<uint8_t> lock = UserDataRecord(1, events, {});
    EXPECT_EQ(MarkedTags(lock.data(), lock.size()), std::vector<std::string>{"ML"});
    // A record cut short carries no tag past its end.
    EXPECT_TRUE(MarkedTags(braking.data(), 54).empty());

    const std::vector<uint8_t> block = UserDataBlock(braking);
    ASSERT_EQ(block.size(), 6 + kUserDataRecordLength);
    EXPECT_EQ(std::memcmp(block.data(), "USR1", 4), 0);
    // The shift binds tighter than the or, so this reads a little-endian length. It counts the
    // record alone, without the 6 bytes before it.
    EXPECT_EQ(block[4] | block[5] << 8, static_cast<int>(kUserDataRecordLength));
    EXPECT_EQ(std::memcmp(block.data() + 6, braking.data(), braking.size()), 0);
}

TEST(GsensorTrack, PeaksReplaceTheMiddleSampleOnTheirAxis)
{
    RecordingOptions options;
    options.seconds = 4;
    options.fps = 5;
    // At 5 fps the middle frame of a second is its frame 2, so these land on frames 7 and 17. The
    // two peaks of second 3 share one sample, and the 0 is a value to write like the others.
    options.peaks = {{1, 'x', 800}, {3, 'z', -300}, {3, 'y', 0}};
    const std::vector<RecorderGsensorRecord> records = GsensorRecords(options, {});
    ASSERT_EQ(records.size(), 20u);
    for (const RecorderGsensorRecord& r : records) {
        SCOPED_TRACE(r.frame);
        const bool middle = r.frame % 5 == 2;
        // Comparing the two conditions checks both ways: the peak is on its sample and on no
        // other.
        EXPECT_EQ(r.x == 800, middle && r.frame / 5 == 1);
        EXPECT_EQ(r.z == -300, middle && r.frame / 5 == 3);
        if (middle && r.frame / 5 == 3) {
            EXPECT_EQ(r.y, 0);
        }
    }
}

TEST(UserDataRecord, SettingsWriteThresholdsAndZDirection)
{
    struct Case {
        UserDataSettings settings;
        std::string thresholds;  // bytes 3 to 22
        std::string zDirection;  // bytes 24 to 26
    };
    // Short values are padded with zeros, so 12 becomes 0012. With thresholds switched off their
    // 20 bytes are blank, even when values are given.
    const Case cases[] = {
        {{}, "GX0307 GY0307 GZ0307", "GP0"},
        {{true, {800, 12, 9999}, true}, "GX0800 GY0012 GZ9999", "GP2"},
        {{false, {307, 307, 307}, false}, std::string(20, ' '), "GP0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thresholds);
        const std::vector<uint8_t> record = UserDataRecord(0, {}, c.settings);
        const std::string text(record.begin(), record.end());
        EXPECT_EQ(text.substr(3, 20), c.thresholds);
        EXPECT_EQ(text.substr(24, 3), c.zDirection);
    }
}

TEST(UserDataRecord, TagsAskedForInTheirSeconds)
{
    const std::vector<MarkedEvent> tags = {
        {2, "SO", 0, 0, 0}, {2, "DA", 0, 0, 0}, {2, "DB", 0, 0, 0}, {3, "RO", 0, 0, 0}, {4, "PL", 0, 0, 0}};
    const std::vector<uint8_t> two = UserDataRecord(2, tags, {});
    // The tags do not come back in the order they were asked for.
    EXPECT_EQ(MarkedTags(two.data(), two.size()), (std::vector<std::string>{"DA", "DB", "SO"}));
    const std::vector<uint8_t> three = UserDataRecord(3, tags, {});
    EXPECT_EQ(std::string(three.begin() + 60, three.begin() + 63), "RO1");
    const std::vector<uint8_t> five = UserDataRecord(5, tags, {});
    EXPECT_TRUE(MarkedTags(five.data(), five.size()).empty());
    // A tag that is not set keeps its place in the record, with 0 as its digit.
    EXPECT_EQ(std::string(five.begin() + 60, five.begin() + 63), "RO0");
}

TEST(IqRecords, BigEndianRecordsOneASecond)
{
    RecordingOptions options;
    options.seconds = 4;
    options.fps = 25;
    const std::vector<uint8_t> bytes = IqRecordBytes(options);
    ASSERT_EQ(bytes.size(), 4 * kIqRecordSize);
    // The record of second 2 carries the frame that second begins with, 2 * 25 = 50.
    const uint8_t* third = bytes.data() + 2 * kIqRecordSize;
    EXPECT_EQ(third[0] << 8 | third[1], 50);                        // video_idx
    // The or is done in int, so without the cast two 0xFF bytes would read as 65535 instead of -1.
    EXPECT_EQ(static_cast<int16_t>(third[2] << 8 | third[3]), -1);  // IQEvRank
    const auto header = IqHeaderFor(bytes);
    EXPECT_EQ(std::memcmp(header.data(), "IQD2", 4), 0);
    EXPECT_EQ(header[7], 4);
    EXPECT_EQ(header[11], kIqRecordSize);
}

}  // namespace

#include "gsensor/GraphRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sample {
    uint16_t time;
    int16_t x;
    int16_t y;
    int16_t z;
};

// A sample block as the player delivers it.
std::vector<uint8_t> Block(const std::vector<Sample>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * sizeof(GSENSOR_VALENTRY));
    for (size_t i = 0; i < samples.size(); ++i) {
        const GSENSOR_VALENTRY entry{samples[i].time, samples[i].x, samples[i].y, samples[i].z};
        std::memcpy(bytes.data() + i * sizeof(entry), &entry, sizeof(entry));
    }
    return bytes;
}

int32_t Length(const std::vector<uint8_t>& block)
{
    return static_cast<int32_t>(block.size());
}

std::vector<uint32_t> Times(const GraphRows& built)
{
    std::vector<uint32_t> times;
    for (const GSensorRow& row : built.rows)
        times.push_back(row.time);
    return times;
}

// At 30 frames a second the five samples a second are 6 frames apart.
constexpr uint8_t kThirtyFps = 30;

struct TimingCase {
    const char* name;
    std::vector<Sample> samples;
    uint8_t frameRate;
    std::vector<uint32_t> times;
};

class GraphRowTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(GraphRowTiming, RowsFollowTheSamplesAndFillGaps)
{
    const TimingCase& c = GetParam();
    const std::vector<uint8_t> block = Block(c.samples);
    EXPECT_EQ(Times(BuildGraphRows(block.data(), block.size(), Length(block), c.frameRate)), c.times);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, GraphRowTiming,
    testing::Values(
        TimingCase{"RegularSpacingOneRowEach",
                   {{0, 1, 2, 3}, {6, 1, 2, 3}, {12, 1, 2, 3}, {18, 1, 2, 3}},
                   kThirtyFps,
                   {0, 6, 12, 18}},
        // The third sample is missing: the second repeats once where the third was due, and the
        // last sample is left out (one row per sample read).
        TimingCase{"MissingSampleRepeatsThePreviousOne",
                   {{0, 1, 2, 3}, {6, 1, 2, 3}, {18, 1, 2, 3}, {24, 1, 2, 3}},
                   kThirtyFps,
                   {0, 6, 12, 18}},
        // Up to two frames late is no gap.
        TimingCase{"TwoFramesLateFollowsOn", {{0, 0, 0, 0}, {8, 0, 0, 0}, {14, 0, 0, 0}}, kThirtyFps, {0, 8, 14}},
        TimingCase{
            "EmptySlotSkipped", {{0, 0, 0, 0}, {6, 0, 0, 0}, {0, 0, 0, 0}, {12, 0, 0, 0}}, kThirtyFps, {0, 6, 12}},
        // Without a frame rate no gap is seen.
        TimingCase{"NoFrameRateNoGap", {{0, 0, 0, 0}, {60, 0, 0, 0}, {600, 0, 0, 0}}, 0, {0, 60, 600}},
        // The 16-bit stamps wrap on a long recording; the rows read on past the wrap.
        TimingCase{
            "StampWrapReadsOn", {{65532, 0, 0, 0}, {2, 0, 0, 0}, {8, 0, 0, 0}}, kThirtyFps, {65532, 65538, 65544}}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(GraphRows, MissingSampleRowCarriesThePreviousValues)
{
    const std::vector<uint8_t> block = Block({{0, 10, 20, 30}, {6, 512, -256, 1024}, {18, 7, 7, 7}, {24, 9, 9, 9}});
    const GraphRows built = BuildGraphRows(block.data(), block.size(), Length(block), kThirtyFps);
    ASSERT_EQ(built.rows.size(), 4u);
    EXPECT_DOUBLE_EQ(built.rows[2].x, 1.0);
    EXPECT_DOUBLE_EQ(built.rows[2].y, -0.5);
    EXPECT_DOUBLE_EQ(built.rows[2].z, 2.0);
    EXPECT_DOUBLE_EQ(built.rows[3].x, 7 / 512.0);
}

TEST(GraphRows, ValuesAreLimitedToSixteenG)
{
    const std::vector<uint8_t> block = Block({{0, 32767, -32768, 0}});
    const GraphRows built = BuildGraphRows(block.data(), block.size(), Length(block), kThirtyFps);
    ASSERT_EQ(built.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(built.rows[0].x, 16.0);
    EXPECT_DOUBLE_EQ(built.rows[0].y, -16.0);
}

// The information record's length is only believed as far as the block really reaches.
TEST(GraphRows, SampleCountBoundedByTheBlock)
{
    const std::vector<uint8_t> block = Block({{0, 0, 0, 0}, {6, 0, 0, 0}, {12, 0, 0, 0}});
    EXPECT_EQ(BuildGraphRows(block.data(), block.size(), 80 * 8, kThirtyFps).rows.size(), 3u);
    EXPECT_EQ(BuildGraphRows(block.data(), block.size() - 1, 80 * 8, kThirtyFps).rows.size(), 2u);
    EXPECT_EQ(BuildGraphRows(block.data(), block.size(), 2 * 8, kThirtyFps).rows.size(), 2u);
    EXPECT_TRUE(BuildGraphRows(block.data(), block.size(), -8, kThirtyFps).rows.empty());
    EXPECT_TRUE(BuildGraphRows(nullptr, 0, 8, kThirtyFps).rows.empty());
}

struct LevelCase {
    int16_t peak;
    GraphLevel level;
};

class GraphRowLevel : public testing::TestWithParam<LevelCase> {};

// The block's level is that of its largest value on any axis, of either sign.
TEST_P(GraphRowLevel, PeakChoosesTheScale)
{
    const LevelCase& c = GetParam();
    for (int axis = 0; axis < 3; ++axis) {
        const int16_t value = static_cast<int16_t>(axis == 1 ? -c.peak : c.peak);
        const std::vector<uint8_t> block =
            Block({{0, 10, -10, 5},
                   {6, static_cast<int16_t>(axis == 0 ? value : 0), static_cast<int16_t>(axis == 1 ? value : 0),
                    static_cast<int16_t>(axis == 2 ? value : 0)}});
        EXPECT_EQ(BuildGraphRows(block.data(), block.size(), Length(block), kThirtyFps).level, c.level)
            << "peak " << c.peak << " on axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(Peaks, GraphRowLevel,
                         testing::Values(LevelCase{0, GraphLevel::HalfG}, LevelCase{256, GraphLevel::HalfG},
                                         LevelCase{257, GraphLevel::OneG}, LevelCase{300, GraphLevel::OneG},
                                         LevelCase{512, GraphLevel::OneG}, LevelCase{513, GraphLevel::OneAndHalfG},
                                         LevelCase{768, GraphLevel::OneAndHalfG}, LevelCase{800, GraphLevel::TwoG}));

}  // namespace

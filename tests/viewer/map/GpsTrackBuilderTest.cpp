/*
 * Checks how CGpsTrackBuilder joins the samples of a group's recordings into one track. The calls
 * run in a fixed order: Init with the number of entries, SetFile for each recording with its
 * samples and frame count, Merge, and then AppendTo, CountBefore or the neighbour lookups. Merging
 * makes the times count through the whole group and drops samples without a fix and jumps.
 */
#include "map/GpsTrackBuilder.h"

#include "FakeMapHost.h"

#include <gtest/gtest.h>

namespace {

// The latitudes of the merged track of entries.
std::vector<double> MergedLatitudes(const std::vector<std::vector<_GpsValEntry>>& entries)
{
    CGpsTrackBuilder builder;
    builder.Init(static_cast<uint32_t>(entries.size()));
    // Every recording counts as 1000 frames, so a sample at frame 10 of the second one lies at
    // 1010, just 20 frames after a sample at 990 of the first.
    for (size_t i = 0; i < entries.size(); ++i)
        builder.SetFile(static_cast<uint32_t>(i), entries[i], 1000);
    builder.Merge();
    std::vector<_GpsValEntry> track;
    builder.AppendTo(track);
    std::vector<double> lats;
    for (const _GpsValEntry& sample : track)
        lats.push_back(double{sample.latitude});
    return lats;
}

}  // namespace

TEST(GpsTrackBuilderTest, TimesCountFromTheStartOfTheGroup)
{
    CGpsTrackBuilder builder;
    builder.Init(3);
    builder.SetFile(0, {Sample(0, 1, 1), Sample(30, 1, 1)}, 1800);
    builder.SetFile(1, {}, 900);
    builder.SetFile(2, {Sample(15, 1, 1)}, 1800);
    builder.Merge();
    std::vector<_GpsValEntry> track;
    builder.AppendTo(track);
    ASSERT_EQ(track.size(), 3u);
    // The unary plus makes a value of the field, so the macro binds to that copy and not to the
    // field itself.
    EXPECT_EQ(+track[0].time, 0);
    EXPECT_EQ(+track[1].time, 30);
    // The empty recording still takes up its 900 frames: 1800 + 900 + 15 = 2715.
    EXPECT_EQ(+track[2].time, 2715);
    EXPECT_EQ(builder.CountBefore(0), 0u);
    EXPECT_EQ(builder.CountBefore(2), 2u);
    // An index one past the last entry gives the size of the whole track.
    EXPECT_EQ(builder.CountBefore(3), 3u);
}

TEST(GpsTrackBuilderTest, JumpsAndSamplesWithoutAFixAreDropped)
{
    struct Case {
        const char* what;
        std::vector<std::vector<_GpsValEntry>> entries;
        std::vector<double> kept;
    };
    // A sample goes only if it lies more than 0.02 degrees from both neighbours and both are less
    // than 300 frames away, so the last sample stays however far it jumps. In the case after a
    // removal, 10.04 is compared with 10 and not with the dropped 10.05; it is 0.04 from one side
    // and 0.06 from the other, and goes.
    const Case cases[] = {
        {"a jump from both close neighbours",
         {{Sample(0, 10, 10), Sample(10, 10.03, 10), Sample(20, 10, 10)}},
         {10, 10}},
        {"a jump in longitude", {{Sample(0, 10, 10), Sample(10, 10, 9.97), Sample(20, 10, 10)}}, {10, 10}},
        {"exactly 0.02 is no jump", {{Sample(0, 0, 0), Sample(10, 0.02, 0), Sample(20, 0, 0)}}, {0, 0.02, 0}},
        {"just above 0.02 is one", {{Sample(0, 0, 0), Sample(10, 0.0200001, 0), Sample(20, 0, 0)}}, {0, 0}},
        {"a neighbour 300 frames away is not compared",
         {{Sample(0, 10, 10), Sample(300, 10.03, 10), Sample(310, 10, 10)}},
         {10, 10.03, 10}},
        {"a neighbour 299 frames away is compared",
         {{Sample(0, 10, 10), Sample(299, 10.03, 10), Sample(309, 10, 10)}},
         {10, 10}},
        {"the first sample of the group is always kept", {{Sample(0, 50, 50, 0), Sample(10, 10, 10)}}, {50, 10}},
        {"other samples without a fix go", {{Sample(0, 10, 10), Sample(10, 10, 10, 0), Sample(20, 10, 10)}}, {10, 10}},
        {"two jumping samples: each keeps the other as a consistent neighbour",
         {{Sample(0, 10, 10), Sample(10, 10.05, 10), Sample(20, 10.05, 10), Sample(30, 10, 10)}},
         {10, 10.05, 10.05, 10}},
        {"after a removal the next sample is compared with the one before the removed",
         {{Sample(0, 10, 10), Sample(10, 10.05, 10, 0), Sample(20, 10.04, 10), Sample(30, 10.1, 10)}},
         {10, 10.1}},
        {"neighbours across recordings",
         {{Sample(990, 10, 10)}, {Sample(10, 10.03, 10), Sample(20, 10, 10)}},
         {10, 10}},
        {"steps across longitude 180 are short",
         {{Sample(0, 10, 179.9999), Sample(10, 10.001, -179.9999), Sample(20, 10.002, 179.9999)}},
         {10, 10.001, 10.002}},
        {"a jump across longitude 180 is one",
         {{Sample(0, 10, 179.99), Sample(10, 10.001, -179.95), Sample(20, 10.002, 179.99)}},
         {10, 10.002}},
        {"an empty first recording privileges nothing", {{}, {Sample(0, 10, 10, 0), Sample(10, 10, 10)}}, {10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergedLatitudes(c.entries), c.kept) << c.what;
}

TEST(GpsTrackBuilderTest, NeighboursSkipEmptyEntries)
{
    CGpsTrackBuilder builder;
    builder.Init(4);
    // Entries 1 and 3 never get a file and count as empty. The lookups step over entry 1 in both
    // directions and find nothing after entry 2.
    builder.SetFile(0, {Sample(0, 1, 1), Sample(1, 1, 1)}, 10);
    builder.SetFile(2, {Sample(0, 1, 1)}, 10);
    builder.Merge();
    const auto prev = builder.PrevSample(2, 0);
    ASSERT_TRUE(prev);
    EXPECT_EQ(prev->entry, 0u);
    EXPECT_EQ(prev->index, 1u);
    const auto next = builder.NextSample(0, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->entry, 2u);
    EXPECT_EQ(next->index, 0u);
    EXPECT_FALSE(builder.PrevSample(0, 0));
    EXPECT_FALSE(builder.NextSample(2, 0));
}

TEST(GpsTrackBuilderTest, AGroupOf256RecordingsKeepsEveryEntry)
{
    // 256 is one more than a byte can hold, so a count or index kept in a byte would wrap to 0.
    constexpr uint32_t kRecordings = 256;
    CGpsTrackBuilder builder;
    builder.Init(kRecordings);
    EXPECT_EQ(builder.EntryCount(), kRecordings);
    for (uint32_t i = 0; i < kRecordings; ++i)
        builder.SetFile(i, {Sample(0, 10, 10)}, 100);
    // Beyond the entries: ignored, not written past the table.
    builder.SetFile(kRecordings, {Sample(0, 10, 10)}, 100);
    builder.Merge();
    std::vector<_GpsValEntry> track;
    builder.AppendTo(track);
    ASSERT_EQ(track.size(), kRecordings);
    // The last recording starts after 255 others of 100 frames each, which gives 25500.
    EXPECT_EQ(+track.back().time, 25500);
    EXPECT_EQ(builder.CountBefore(kRecordings - 1), kRecordings - 1);
}

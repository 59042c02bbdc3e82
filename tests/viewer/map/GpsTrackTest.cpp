/*
 * Checks what GpsTrack answers about a list of samples: the gaps in it, the sample for a time or a
 * seek, and when the first fix counts as reached. Two lookups need a step before them: RebuildGaps
 * for IsInBlankArea and BuildFrameIndex for IndexedSampleBefore. Times are frames, so at 30 frames
 * per second the limits of three and six seconds are 90 and 180.
 */
#include "map/GpsTrack.h"

#include "FakeMapHost.h"

#include <gtest/gtest.h>

namespace {

GpsTrack TrackOf(std::vector<_GpsValEntry> samples)
{
    GpsTrack track;
    track.Assign(std::move(samples));
    return track;
}

}  // namespace

TEST(GpsTrackTest, SamplesFurtherApartThanThreeSecondsLeaveAGap)
{
    GpsTrack track = TrackOf({Sample(10, 1, 1), Sample(100, 1, 1), Sample(250, 1, 1), Sample(340, 1, 1)});
    track.RebuildGaps(30);
    // 100 -> 250 is 150 frames (> 90); 10 -> 100 and 250 -> 340 are exactly 90, no gap.
    ASSERT_EQ(track.Gaps().size(), 1u);
    EXPECT_EQ(track.Gaps()[0].start, 100u);
    EXPECT_EQ(track.Gaps()[0].end, 250u);
    for (const auto& [time, inside] : {std::pair{180, true},
                                       {101, true},
                                       {249, true},
                                       {100, false},
                                       {250, false},
                                       {50, false},
                                       {300, false},
                                       {-1, false}}) {
        // Both ends are outside the gap, since there is a sample at 100 and at 250. Only 101 to
        // 249 count as blank.
        EXPECT_EQ(track.IsInBlankArea(time), inside) << time;
    }
}

TEST(GpsTrackTest, GpsAtPassesOverTheFirstFixWhileARecordingIsCurrent)
{
    const GpsTrack track = TrackOf({Sample(0, 1, 1, 0), Sample(5, 2, 2), Sample(10, 3, 3)});
    struct Case {
        int time;
        bool current;
        int chosenLat;
    };
    // At time 3 the fix at 5 is chosen when no recording is current, and the one at 10 when one
    // is. Past the last sample, the last one is used. Time 0 gives the sample there although it
    // has no fix.
    const Case cases[] = {{3, true, 3}, {20, true, 3}, {3, false, 2}, {0, true, 1}, {5, true, 3}, {7, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " current " << c.current);
        const std::optional<_GpsValEntry> at = track.GetGpsAt(c.time, c.current);
        ASSERT_TRUE(at);
        EXPECT_EQ(+at->latitude, c.chosenLat);
        // The result carries the time asked for and not that of the sample it came from: asking
        // for 3 returns the sample of frame 10 with time 3.
        EXPECT_EQ(+at->time, c.time);
    }
    // A track without any fix gives nothing, even for the time of its only sample.
    EXPECT_FALSE(TrackOf({Sample(0, 1, 1, 0)}).GetGpsAt(0, true));
    EXPECT_FALSE(GpsTrack().GetGpsAt(0, true));
}

TEST(GpsTrackTest, FrameIndexKeepsTheFirstValidSampleOfEachFrame)
{
    GpsTrack track = TrackOf({Sample(2, 1, 1), Sample(2, 2, 2), Sample(4, 3, 3, 0), Sample(5, 4, 4, 0), Sample(5, 5, 5),
                              Sample(-3, 6, 6), Sample(9, 7, 7)});
    track.BuildFrameIndex(8);
    // Each slot holds a sample's position in the track, or -1. Frame 5 gets 4, since sample 3 has
    // no fix, and the samples at -3 and 9 fall outside the 8 frames.
    EXPECT_EQ(track.FrameIndex(), (std::vector<int32_t>{-1, -1, 0, -1, -1, 4, -1, -1}));
    // A track without samples keeps the index it had.
    track.Clear();
    track.BuildFrameIndex(3);
    EXPECT_EQ(track.FrameIndex().size(), 8u);
}

TEST(GpsTrackTest, SeekLooksBackLessThanThreeSecondsAndNeverPastTheIndex)
{
    GpsTrack track = TrackOf({Sample(0, 9, 9), Sample(10, 1, 1), Sample(100, 2, 2)});
    track.BuildFrameIndex(120);
    struct Case {
        int frame;
        int lat;  // 0: none
    };
    // fps 30: frames f down to f - 89 are looked at, frame 0 never.
    const Case cases[] = {{0, 0},
                          {5, 0},
                          {10, 1},
                          {99, 1},
                          {100, 2},
                          {189, 2},
                          {190, 0},
                          {150, 2},
                          // Frames beyond the 120-frame index: only the frames within it are read.
                          {130, 2},
                          {500, 0},
                          {-4, 0}};
    for (const Case& c : cases) {
        const std::optional<_GpsValEntry> found = track.IndexedSampleBefore(c.frame, 30);
        EXPECT_EQ(found ? static_cast<int>(+found->latitude) : 0, c.lat) << c.frame;
    }
    EXPECT_FALSE(TrackOf({Sample(10, 1, 1)}).IndexedSampleBefore(10, 30)) << "no index built";
}

TEST(GpsTrackTest, FirstFixCountsAsReachedSixSecondsAhead)
{
    const GpsTrack track = TrackOf({Sample(0, 1, 1, 0), Sample(200, 1, 1)});
    EXPECT_EQ(track.GetFirstValidIndex(), 1);
    EXPECT_FALSE(track.IsGpsReached(19, 30, true));
    // The fix at 200 counts from 200 - 6 * 30 = 20 onwards. With false as the last argument it is
    // not reached even at frame 1000.
    EXPECT_TRUE(track.IsGpsReached(20, 30, true));
    EXPECT_TRUE(track.IsGpsReached(1000, 30, true));
    EXPECT_FALSE(track.IsGpsReached(1000, 30, false));
    EXPECT_FALSE(TrackOf({Sample(0, 1, 1, 0)}).IsGpsReached(0, 30, true));
    EXPECT_EQ(TrackOf({Sample(0, 1, 1, 0)}).GetFirstValidIndex(), -1);
}

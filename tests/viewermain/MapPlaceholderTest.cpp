/*
 * Drives a MapPlaceholder built on a null pointer and reads back its status and switches.
 * Switches() gives access to the object's own state, so a test can set the switches as a shown map
 * would have them and then see what a connection test or a track load makes of them. The status
 * test is one sequence on one object, where the result of a step can depend on the step before it.
 */
#include "MapPlaceholder.h"

#include <gtest/gtest.h>

// The map as it stands without its web runtime: the state moves as the main window asks, the
// connection test fails and takes a shown position back to the placeholder, and no track is
// ever held.

namespace {

using Status = MapPlaceholder::Status;

TEST(MapPlaceholder, TheMapStateMovesAsTheWindowAsks)
{
    MapPlaceholder map(nullptr);
    EXPECT_EQ(map.CurrentStatus(), Status::Init);
    const _GpsValEntry sample{3, 1, 35.0, 139.0, 40.0, 90.0};
    struct Step {
        // A lambda without captures converts to a plain function pointer, so the map and the
        // sample are passed in as arguments.
        void (*call)(MapPlaceholder&, const _GpsValEntry&);
        Status after;
    };
    // The order of the steps matters: the same UpdatePosition(s, 5) gives Ready right after
    // SetMark and Running the next time, because the first update after a mark only leaves the
    // mark state.
    const Step steps[] = {
        {[](MapPlaceholder& m, const _GpsValEntry& s) { m.UpdatePosition(s, 0); }, Status::Running},
        {[](MapPlaceholder& m, const _GpsValEntry&) { m.SetMark(); }, Status::SetMark},
        {[](MapPlaceholder& m, const _GpsValEntry& s) { m.UpdatePosition(s, 5); }, Status::Ready},
        {[](MapPlaceholder& m, const _GpsValEntry& s) { m.UpdatePosition(s, 5); }, Status::Running},
        {[](MapPlaceholder& m, const _GpsValEntry&) { m.SetPause(); }, Status::Pause},
        {[](MapPlaceholder& m, const _GpsValEntry&) { m.SetStop(); }, Status::Stop},
        {[](MapPlaceholder& m, const _GpsValEntry&) { m.SetReady(); }, Status::Ready},
    };
    for (const Step& step : steps) {
        step.call(map, sample);
        EXPECT_EQ(map.CurrentStatus(), step.after);
    }
}

TEST(MapPlaceholder, TheConnectionTestFailsAndTakesAShownPositionBackToThePlaceholder)
{
    MapPlaceholder map(nullptr);
    EXPECT_TRUE(map.Switches().m_bPlaceholder) << "the placeholder stands from the start";
    // All three switches start opposite to what the failed test has to leave, so none of the
    // checks can pass on an untouched value.
    map.Switches().m_bPlaceholder = false;
    map.Switches().m_bPosShown = true;
    map.Switches().m_bPageReady = true;
    EXPECT_FALSE(map.ConnectTest());
    EXPECT_TRUE(map.Switches().m_bPlaceholder);
    EXPECT_FALSE(map.Switches().m_bPosShown);
    EXPECT_FALSE(map.Switches().m_bPageReady);

    // The first failure has already cleared m_bPosShown, so this second one finds no position to
    // take back.
    map.Switches().m_bPlaceholder = false;
    EXPECT_FALSE(map.ConnectTest());
    EXPECT_FALSE(map.Switches().m_bPlaceholder) << "without a position shown the placeholder is left as it is";
}

TEST(MapPlaceholder, NoTrackIsEverLoaded)
{
    MapPlaceholder map(nullptr);
    map.Switches().m_bPosShown = true;
    EXPECT_FALSE(map.LoadGpsData(1, true));
    EXPECT_FALSE(map.Switches().m_bPosShown) << "loading asks the connection first";
    // Frame 10 lies within the 100 given here, so the false answers below come from the missing
    // track and not from a number out of range.
    map.BuildFrameIndex(100);
    _GpsValEntry sample{};
    EXPECT_FALSE(map.HasGpsData());
    EXPECT_FALSE(map.GetGpsAt(10, &sample));
    EXPECT_FALSE(map.IsGpsReached(10));
    EXPECT_FALSE(map.IsInBlankArea(10));
    EXPECT_FALSE(map.OnSeek(10));
}

}  // namespace

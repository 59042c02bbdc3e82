#include "gsensor/CrashPositions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventFixtures.h"
#include "PageMap.h"

namespace {

using gsensortest::Calm;
using gsensortest::PageMap;
using gsensortest::Record;
using gsensortest::Recording;

// Two seconds at 10 fps, five rows a second: a braking at row 2 (frame 4), speed over through
// both seconds from row 0, a manual lock in the second second.
Recording TwoEvents()
{
    Recording recording;
    std::vector<GSensorRow> rows = Calm(10);
    rows[2] = {-0.25, 0.75, 0.125, 0};
    recording.AddRows(rows, 2);
    recording.records = {Record({{3, "GX0307"}, {10, "GY0307"}, {17, "GZ0307"}, {64, "SO1"}}),
                         Record({{3, "GX0307"}, {10, "GY0307"}, {17, "GZ0307"}, {64, "SO1"}, {32, "ML1"}})};
    return recording;
}

GEventRules Rules()
{
    GEventRules rules;
    rules.thresholds = {0.6, 0.6, 0.6};
    return rules;
}

TEST(CrashPositions, EventsGoToThePageLastToFirstWithTheirGpsSample)
{
    Recording recording = TwoEvents();
    const GEventSource source = recording.Source();
    PageMap map;
    _GpsValEntry atBraking{};
    atBraking.time = 4;
    atBraking.valid = 1;
    atBraking.latitude = 50.0875;
    atBraking.longitude = 14.4213;
    atBraking.speed = 48.5;
    atBraking.direction = 90.0;
    map.track[4] = atBraking;

    CreateCrashPosList(&map, source, Rules(), {3, 7, true});
    // Manual lock at row 5 (frame 10) has no GPS sample: it goes with one without a fix. The
    // braking carries the row's Y value before its X value.
    const std::vector<std::string> expected = {
        "AddCrashPos(5,-0.020000,0.050000,0.100000,3,7,10,-1.000000,-1.000000,0,-1.000000,-1.000000,-1)",
        "AddCrashPos(2,0.750000,-0.250000,0.125000,3,7,4,50.087500,14.421300,1,48.500000,90.000000,-1)",
        "AddCrashPos(7,-0.020000,0.050000,0.100000,3,7,0,-1.000000,-1.000000,0,-1.000000,-1.000000,2)",
    };
    EXPECT_EQ(map.scripts, expected);

    // Without leave to use the track, no event has a position.
    map.scripts.clear();
    CreateCrashPosList(&map, source, Rules(), {3, 7, false});
    ASSERT_EQ(map.scripts.size(), 3u);
    EXPECT_EQ(map.scripts[1],
              "AddCrashPos(2,0.750000,-0.250000,0.125000,3,7,4,-1.000000,-1.000000,0,-1.000000,-1.000000,-1)");
}

TEST(CrashPositions, NothingGoesWithoutAMapItsConnectionOrRows)
{
    Recording recording = TwoEvents();
    const GEventSource source = recording.Source();
    CreateCrashPosList(nullptr, source, Rules(), {0, 1, true});

    PageMap offline;
    offline.connected = false;
    CreateCrashPosList(&offline, source, Rules(), {0, 1, true});
    EXPECT_TRUE(offline.scripts.empty());

    PageMap map;
    GEventSource empty = source;
    empty.rowCount = 0;
    CreateCrashPosList(&map, empty, Rules(), {0, 1, true});
    EXPECT_TRUE(map.scripts.empty());
}

TEST(CrashPositions, AClickInTheGraphAsksThePageForTheNextPointTowardsItsSide)
{
    PageMap map;
    RequestCrashPos(&map, 700, CrashPosButton::kLeft);
    RequestCrashPos(&map, 700, CrashPosButton::kRight);
    EXPECT_EQ(map.scripts, (std::vector<std::string>{"GetCrashPos(700, 1)", "GetCrashPos(700, 0)"}));
    RequestCrashPos(nullptr, 700, CrashPosButton::kLeft);
}

}  // namespace

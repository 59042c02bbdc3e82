/*
 * Runs the map page's calls against MapPageCalls, with a FakeMapHost that supplies the recordings
 * and notes posted states, events, rows read and samples shown. A test first lays recordings into
 * the host and then picks one through host.current, which counts from 1 with 0 for none, while the
 * rows read count from 0. JS2C_GetGPSData also works out the place of the current recording in its
 * group, and later calls for frame numbers and for that place rely on it. Two tests go through
 * HostWebViewObject, so the JSON conversion is covered as well.
 */
#include "map/MapPageCalls.h"
#include "map/MapScriptAddress.h"

#include "FakeMapHost.h"
#include "map/HostWebViewObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// What an array answer holds, as the page reads it (numbers as doubles, texts aside).
std::vector<double> Numbers(const PageArray& array)
{
    std::vector<double> numbers;
    // value() throws on an absent array, and std::get below throws on a text. Either one fails the
    // test instead of passing as a short list.
    for (const PageValue& value : array.value()) {
        if (const auto* d = std::get_if<double>(&value))
            numbers.push_back(*d);
        else
            numbers.push_back(std::get<uint32_t>(value));
    }
    return numbers;
}

class MapPageCallsTest : public testing::Test {
protected:
    FakeMapHost host;
    // Has to stay below host, because members are built in the order of their declaration and this
    // one is built on host.
    MapPageCalls calls{host, 0};

    // A group of three recordings of 1800 frames after a recording of another group.
    void LayThreeInAGroup()
    {
        // The other group's recording in row 0 moves this group to rows 1 to 3, so a row number
        // mistaken for a place in the group gives a wrong result.
        host.AddRecording(7, 900, {Sample(0, 1, 1)});
        host.AddRecording(8, 1800, {Sample(0, 35.0, 139.0), Sample(30, 35.001, 139.001)});
        host.AddRecording(8, 1800, {Sample(0, 35.002, 139.002), Sample(60, 35.003, 139.003)});
        host.AddRecording(8, 1800, {Sample(10, 35.004, 139.004)});
        host.AddRecording(9, 1800, {Sample(0, 1, 1)});
    }
};

}  // namespace

TEST_F(MapPageCallsTest, FirstStateSentBeforeAnyPositionIsTheNoPositionState)
{
    // No sample has arrived, so all four coordinates hold 1000, a value no latitude or longitude
    // can have. The whole text is compared, which also fixes the alphabetical order of the members
    // and the six decimals.
    calls.JS2C_SetSend();
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0], R"({"flag_draw":"1","map_direction":"0.000000","map_showInfo":"0","map_status":"init",)"
                              R"("map_valid":"1","map_x":"1000.000000","map_y":"1000.000000",)"
                              R"("start_lat":"1000.000000","start_lng":"1000.000000","val_command":"update",)"
                              R"("val_end":""})");
}

TEST_F(MapPageCallsTest, GroupTracksJoinAtTheCurrentRecording)
{
    LayThreeInAGroup();
    host.current = 3;  // the group's second recording
    // The track is a flat run of latitude, longitude and frame, followed by one closing number.
    // Frames count through the group: the current recording follows 1800 frames, so its frame 0 is
    // given as 1800. This half ends with the first sample of the current recording, and the
    // closing 2 equals the number of samples before that one.
    EXPECT_EQ(Numbers(calls.JS2C_GetGPSData(1)),
              (std::vector<double>{35.0, 139.0, 0, 35.001, 139.001, 30, 35.002, 139.002, 1800, 2}));
    EXPECT_EQ(host.rowsRead, (std::vector<int>{1, 2}));
    EXPECT_EQ(calls.FirstGroupFile(), 1);
    EXPECT_EQ(calls.GroupFiles(), 3);
    // One recording of 1800 frames lies before the current one. No position update has come yet,
    // so the frame within the recording is still 0.
    EXPECT_EQ(calls.JS2C_GetJpgNum(), u"1800");
    EXPECT_EQ(calls.JS2C_GetRelJpgNum(), u"0");

    // Cleared so that the next check sees only the rows read by the second call.
    host.rowsRead.clear();
    // The later half leaves out the current recording's first sample, which the former half
    // already gave. Frame 60 becomes 1800 + 60 = 1860, and frame 10 of the third recording becomes
    // 3600 + 10 = 3610.
    EXPECT_EQ(Numbers(calls.JS2C_GetGPSData(0)),
              (std::vector<double>{35.003, 139.003, 1860, 35.004, 139.004, 3610, 0}));
    EXPECT_EQ(host.rowsRead, (std::vector<int>{2, 3}));
    EXPECT_EQ(calls.JS2C_GetrecMidindx(), u"2");
}

TEST_F(MapPageCallsTest, PlaceInTheGroupCountsFromOne)
{
    LayThreeInAGroup();
    host.current = 4;
    // Called for the place in the group that it works out; the two checks below depend on it. Two
    // recordings of 1800 frames come before the third, hence 3600.
    calls.JS2C_GetGPSData(1);
    EXPECT_EQ(calls.JS2C_GetrecMidindx(), u"3");
    EXPECT_EQ(calls.JS2C_GetJpgNum(), u"3600");
}

TEST_F(MapPageCallsTest, ASingleRecordingGroupGivesItsFirstSampleAndNothingBefore)
{
    // With nothing before it in the group, the recording's frames are given unshifted, and the
    // sample at 35 is left to the later half.
    host.AddRecording(1, 600, {Sample(5, -33.9, -70.6), Sample(35, -33.901, -70.601)});
    host.current = 1;
    EXPECT_EQ(Numbers(calls.JS2C_GetGPSData(1)), (std::vector<double>{-33.9, -70.6, 5, 0}));
    EXPECT_EQ(calls.JS2C_GetrecMidindx(), u"1");
}

TEST_F(MapPageCallsTest, GroupTrackWithoutConnectionOrRecording)
{
    LayThreeInAGroup();
    host.current = 3;
    host.connected = false;
    // Without a connection the answer is an array holding a lone 0, and no row is read. Without a
    // usable current recording there is no array at all, both for 0 and for 99, which is past the
    // five rows.
    EXPECT_EQ(Numbers(calls.JS2C_GetGPSData(1)), (std::vector<double>{0}));
    EXPECT_TRUE(host.rowsRead.empty());
    host.connected = true;
    host.current = 0;
    EXPECT_FALSE(calls.JS2C_GetGPSData(1).has_value());
    host.current = 99;
    EXPECT_FALSE(calls.JS2C_GetGPSData(0).has_value());
}

TEST_F(MapPageCallsTest, GridDataGivesTheValidSamplesThenTheSampleCount)
{
    // The fourth argument of Sample is its validity. Samples with 0 or 2 are left out, but the
    // closing number still counts them: the first recording lists two samples and closes with 4.
    host.AddRecording(1, 600, {Sample(0, 1, 2, 0), Sample(30, 3, 4), Sample(60, 5, 6, 2), Sample(90, 7, 8)});
    host.AddRecording(1, 600, {Sample(0, 1, 2, 0), Sample(30, 3, 4, 0)});
    host.current = 1;
    struct Case {
        std::u16string text;
        std::vector<double> answer;
    };
    // The text is read as a number at its start, so blanks before it and letters after it do no
    // harm and " 1st" means recording 1. Texts without a number, negative numbers and numbers too
    // large all give the lone 0.
    const Case cases[] = {
        {u"1", {3, 4, 30, 7, 8, 90, 4}},
        {u" 1st", {3, 4, 30, 7, 8, 90, 4}},
        {u"2", {2}},
        {u"", {0}},
        {u"abc", {0}},
        {u"-1", {0}},
        {u"99999999999999999999", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(calls.JS2C_GetGridData(c.text)), c.answer) << std::string(c.text.begin(), c.text.end());
    host.connected = false;
    EXPECT_EQ(Numbers(calls.JS2C_GetGridData(u"1")), (std::vector<double>{0}));
}

TEST_F(MapPageCallsTest, LoadingWithTheCentreFlagCentresOnANearFirstFix)
{
    // The first fixes at frames 150 and 200 lie on either side of the limit of six seconds, which
    // is 180 frames at 30 a second.
    host.AddRecording(1, 3000, {Sample(0, 10, 20, 0), Sample(150, 11, 21), Sample(400, 12, 22)});
    host.AddRecording(1, 3000, {Sample(0, 10, 20, 0), Sample(200, 11, 21)});
    host.AddRecording(1, 3000, {});
    host.current = 1;
    EXPECT_TRUE(calls.LoadGpsData(1, true));
    EXPECT_TRUE(host.posShown);
    EXPECT_EQ(host.events, (std::vector<std::string>{"track loaded", "current gps", "button on"}));
    EXPECT_EQ(+host.shownSamples.at(0).time, 0) << "sample 0, fix or not";
    // The start point comes from sample 0 although it has no fix. In the map's coordinates x is
    // the longitude and y the latitude, so the pair 10, 20 appears swapped there.
    EXPECT_EQ(calls.State().start_lat, 10);
    EXPECT_EQ(calls.State().start_lng, 20);
    EXPECT_EQ(calls.State().map_x, 20);
    EXPECT_EQ(calls.State().map_y, 10);
    ASSERT_EQ(calls.Track().Gaps().size(), 2u);
    // Frame 300 lies in the long stretch between the samples at 150 and 400.
    EXPECT_TRUE(calls.IsInBlankArea(300));
    EXPECT_TRUE(calls.JS2C_IsData());

    // The first fix more than six seconds in: the position is not shown yet.
    host.current = 2;
    host.events.clear();
    EXPECT_TRUE(calls.LoadGpsData(2, true));
    // It was true after the first load, so loading this recording has taken it back.
    EXPECT_FALSE(host.posShown);
    EXPECT_EQ(host.events, (std::vector<std::string>{"track loaded", "button on"}));

    host.events.clear();
    // A recording without samples still reports its track as loaded, but the result is false and
    // the button goes off.
    EXPECT_FALSE(calls.LoadGpsData(3, true));
    EXPECT_EQ(host.events, (std::vector<std::string>{"track loaded", "button off"}));
    EXPECT_FALSE(calls.JS2C_IsData());

    // No connection: the track empties and the button stays as it was.
    host.connected = false;
    host.events.clear();
    EXPECT_FALSE(calls.LoadGpsData(1, true));
    EXPECT_EQ(host.events, (std::vector<std::string>{"offline"}));
    EXPECT_FALSE(calls.HasGpsData());
}

TEST_F(MapPageCallsTest, SeekShowsTheMapOnceTheFirstFixIsNear)
{
    host.AddRecording(1, 3000, {Sample(0, 10, 20, 0), Sample(400, 11, 21), Sample(420, 12, 22)});
    host.current = 1;
    calls.LoadGpsData(1, false);
    // OnSeek finds its sample through this index, so it has to be built after the track is loaded
    // and before the first seek.
    calls.BuildFrameIndex(3000);
    host.events.clear();
    // The first fix is at 400 and the limit is 180 frames, so the map may show from frame 220 on.
    // Frame 219 is one too early and must cause no event at all.
    EXPECT_FALSE(calls.OnSeek(219));
    EXPECT_FALSE(host.posShown);
    EXPECT_TRUE(host.events.empty());

    // Reached, but no indexed sample within the three seconds before frame 220.
    EXPECT_FALSE(calls.OnSeek(220));
    EXPECT_EQ(host.events, (std::vector<std::string>{"map shown"}));

    host.events.clear();
    // The sample at 420 is the latest one before frame 430, so its latitude 12 is shown and not
    // the 11 of the sample at 400. The result is true only when a sample was found, not merely
    // because the map is shown.
    EXPECT_TRUE(calls.OnSeek(430));
    EXPECT_EQ(host.events, (std::vector<std::string>{"map shown", "gps text"}));
    EXPECT_EQ(+host.shownSamples.back().latitude, 12);
    // A frame past the recording's end finds nothing there, and reads nothing beyond the index.
    EXPECT_FALSE(calls.OnSeek(100000));
}

TEST_F(MapPageCallsTest, GpsAtFollowsTheCurrentRecording)
{
    host.AddRecording(1, 3000, {Sample(0, 1, 1, 0), Sample(5, 2, 2), Sample(10, 3, 3)});
    host.current = 1;
    calls.LoadGpsData(1, false);
    _GpsValEntry at{};
    // The time in the result is the frame asked for, 3, and not the frame 10 of the sample that
    // supplied the position.
    ASSERT_TRUE(calls.GetGpsAt(3, &at));
    EXPECT_EQ(+at.latitude, 3);
    EXPECT_EQ(+at.time, 3);
    // The track stays loaded, yet the same frame now gives latitude 2 instead of 3: the result
    // depends on host.current as well as on the track.
    host.current = 0;
    ASSERT_TRUE(calls.GetGpsAt(3, &at));
    EXPECT_EQ(+at.latitude, 2);
    // A null result pointer is refused with false, even for a frame that has just been found.
    EXPECT_FALSE(calls.GetGpsAt(3, nullptr));
}

TEST_F(MapPageCallsTest, StatusGoesThroughSetmarkReadyRunning)
{
    LayThreeInAGroup();
    host.current = 4;
    // Sets the 3600 frames that lie before the third recording. The group frames below are counted
    // from there, so frame 100 becomes 3700.
    calls.JS2C_GetGPSData(0);
    calls.State().SetMark();
    EXPECT_EQ(calls.State().map_status, MapStatus::SetMark);

    // The first update after the mark only moves the status to ready and records the frames. It
    // takes a second update to reach running and to take over the position.
    calls.UpdatePosition(Sample(100, -33.9, -70.6), 1);
    EXPECT_EQ(calls.State().map_status, MapStatus::Ready);
    EXPECT_EQ(calls.State().map_x, 0.0) << "the first update after the mark clears the position";
    EXPECT_EQ(calls.State().m_nFrameInGroup, 3700);
    EXPECT_EQ(calls.State().m_nFrameInRecording, 100);

    calls.UpdatePosition(Sample(130, -33.9, -70.6), 1);
    EXPECT_EQ(calls.State().map_status, MapStatus::Running);
    EXPECT_EQ(calls.State().map_x, -70.6);
    EXPECT_EQ(calls.State().map_y, -33.9);
    EXPECT_EQ(calls.State().m_dSpeed, 40.0);
    EXPECT_EQ(calls.State().map_direction, 90.0);
    EXPECT_EQ(calls.State().map_showInfo, 1);
    EXPECT_EQ(calls.State().m_nFrameInGroup, 3730);
    // After an update the number follows the playing position, 3600 + 130, and no longer just the
    // start of the recording.
    EXPECT_EQ(calls.JS2C_GetJpgNum(), u"3730");
    EXPECT_EQ(calls.JS2C_GetRelJpgNum(), u"130");

    // A sample without a fix only says so.
    calls.UpdatePosition(Sample(160, 0, 0, 0), 0);
    EXPECT_EQ(calls.State().map_valid, 0);
    // Position and frame keep the values of the last sample with a fix, so the marker does not
    // jump to 0, 0.
    EXPECT_EQ(calls.State().map_x, -70.6);
    EXPECT_EQ(calls.State().m_nFrameInRecording, 130);

    calls.State().SetReady();
    calls.JS2C_SetSend();
    EXPECT_NE(host.posted.back().find(R"("map_status":"ready")"), std::string::npos);
}

TEST_F(MapPageCallsTest, HostObjectAnswersThePagesWorkedCalls)
{
    LayThreeInAGroup();
    host.current = 4;
    HostWebViewObject object;
    object.SetTarget(&calls);
    // Codes 0 and 4 share one text. Codes outside the table, such as 12 and -1, give an empty text
    // and not an error.
    const std::pair<std::string, std::string> cases[] = {
        {"[7]", R"("Speed Over")"},
        {"[0]", R"("Impact Detection")"},
        {"[4]", R"("Impact Detection")"},
        {"[5]", R"("Manual lock")"},
        {"[11]", R"("Drive assist slam on the brake")"},
        {"[12]", R"("")"},
        {"[-1]", R"("")"},
    };
    for (const auto& [args, answer] : cases)
        EXPECT_EQ(object.Call("JS2C_GetMarkName", args), answer) << args;
    EXPECT_EQ(object.Call("JS2C_GetRcString", "[253]"), R"("coordinates")");
    EXPECT_EQ(object.Call("JS2C_GetRcString", "[-5]"), R"("")");
    EXPECT_EQ(object.Call("JS2C_GetData", "[]"), "\"こんにちは！\"");
    EXPECT_EQ(object.Call("JS2C_GetDataList", "[]"), R"(["hello","world"])");
    // The answer is dropped; the call is needed because JS2C_GetrecMidindx reports the place it
    // works out.
    object.Call("JS2C_GetGPSData", "[true]");
    EXPECT_EQ(object.Call("JS2C_GetrecMidindx", "[]"), R"("3")");
    EXPECT_EQ(object.Call("JS2C_GetMapURL", "[]"),
              R"("ondra://map/maps/api/js?key=)" + MapScriptKey() + R"(&v=quarterly&sensor=false&callback=loadLibs")");
    EXPECT_EQ(MapScriptKey().size(), 39u);
}

TEST_F(MapPageCallsTest, PageEventsReachTheFacadeAndTheMainWindow)
{
    // The event points below name group 2, so recordings of that group must exist, with more than
    // 130 frames, for the player to be moved.
    for (const int32_t group : {0, 1, 2, 2, 2, 2})
        host.AddRecording(group, 600);
    calls.JS2C_OnInitHtml();
    // Zero means invalid, and -1 is reported as valid, so the flag is not compared with 1.
    calls.JS2C_OnInvalidPos(0);
    calls.JS2C_OnInvalidPos(-1);
    host.posShown = true;
    EXPECT_TRUE(calls.JS2C_IsShow());
    calls.JS2C_OnClickCrashPoint(2, 5, 120, 1, -33.9, -70.6, 42.5, 180.0);
    // The jump is still requested, but no position is displayed after it when the main window does
    // not reach the point.
    host.crashPointReached = false;
    calls.JS2C_OnClickCrashPoint(2, 6, 130, 1, 0, 0, 0, 0);
    EXPECT_EQ(host.events, (std::vector<std::string>{"page ready", "position invalid", "position valid",
                                                     "go to 2 5 120", "gps display", "go to 2 6 130"}));
    // The sample shown is put together from the numbers the page passed, with the frame 120 as its
    // time.
    const _GpsValEntry& shown = host.shownSamples.at(0);
    EXPECT_EQ(+shown.time, 120);
    EXPECT_EQ(+shown.valid, 1);
    EXPECT_EQ(+shown.latitude, -33.9);
    EXPECT_EQ(+shown.longitude, -70.6);
    EXPECT_EQ(+shown.speed, 42.5);
    EXPECT_EQ(+shown.direction, 180.0);
}

// The page may hand the host any number its bridge takes, down to INT_MIN and up to INT_MAX: each
// is checked before the viewer counts with it. A recording number no recording has reads no track;
// an event point whose group or frame no recording has does not move the player.
TEST_F(MapPageCallsTest, NumbersAtTheirExtremesAreCheckedBeforeUse)
{
    // Groups 0 and 1 exist with 600 frames each, so the valid frames are 0 to 599. The rows below
    // step just outside these bounds as well as to the ends of int.
    host.AddRecording(0, 600, {Sample(0, 35.0, 139.0), Sample(30, 35.001, 139.001)});
    host.AddRecording(1, 600, {Sample(0, 36.0, 140.0)});
    host.current = 1;
    host.connected = true;
    HostWebViewObject object;
    object.SetTarget(&calls);
    struct Case {
        const char* method;
        const char* args;
        // Null where the answer is not compared; such a call only has to return.
        const char* answer;
    };
    // The bounds are tried on both sides: -2147483648 still fits an int and -2147483649 does not,
    // and frame 600 is one past the last. All the event points here must leave the player where it
    // is.
    const Case cases[] = {
        {"JS2C_GetGridData", R"(["-2147483648"])", "[0]"},
        {"JS2C_GetGridData", R"(["-2147483649"])", "[0]"},
        {"JS2C_GetGridData", R"(["2147483647"])", "[0]"},
        {"JS2C_GetGridData", "[-2147483648]", "[0]"},
        {"JS2C_GetGridData", R"(["0"])", "[0]"},
        {"JS2C_GetGPSData", "[-2147483648]", nullptr},
        {"JS2C_GetMarkName", "[-2147483648]", R"("")"},
        {"JS2C_GetMarkName", "[2147483647]", R"("")"},
        {"JS2C_GetRcString", "[-2147483648]", R"("")"},
        {"JS2C_OnInvalidPos", "[-2147483648]", "null"},
        {"JS2C_OnClickCrashPoint",
         "[-2147483648, -2147483648, -2147483648, -2147483648, -1e308, -1e308, -1e308, -1e308]", "null"},
        {"JS2C_OnClickCrashPoint", "[2147483647, 1, 0, 1, 35, 139, 0, 0]", "null"},
        {"JS2C_OnClickCrashPoint", "[-1, 1, 0, 1, 35, 139, 0, 0]", "null"},
        {"JS2C_OnClickCrashPoint", "[0, 1, 2147483647, 1, 35, 139, 0, 0]", "null"},
        {"JS2C_OnClickCrashPoint", "[0, 1, 600, 1, 35, 139, 0, 0]", "null"},
    };
    for (const Case& c : cases) {
        const std::string answer = object.Call(c.method, c.args);
        if (c.answer) {
            EXPECT_EQ(answer, c.answer) << c.method << " " << c.args;
        }
    }
    // Filters the events anew at each use, because the list also holds others, such as the one
    // from JS2C_OnInvalidPos. The first use must find no moves, so the second shows only those of
    // the three calls at the end.
    const auto moves = [&] {
        std::vector<std::string> found;
        std::copy_if(host.events.begin(), host.events.end(), std::back_inserter(found),
                     [](const std::string& event) { return event.rfind("go to", 0) == 0; });
        return found;
    };
    // Row 0 is the current recording 1. The grid calls add no row, so each of their numbers was
    // turned away before any track was read.
    EXPECT_EQ(host.rowsRead, (std::vector<int>{0})) << "only JS2C_GetGPSData reads the current recording";
    EXPECT_TRUE(host.shownSamples.empty());
    EXPECT_TRUE(moves().empty()) << "an event point no recording has moved the player";

    // The same numbers in range still reach the main window: a group's recording, its last frame, and a
    // frame of "no seek" (-1), which the main window takes as such.
    object.Call("JS2C_OnClickCrashPoint", "[0, 1, 599, 1, 35, 139, 0, 0]");
    object.Call("JS2C_OnClickCrashPoint", "[1, 2, -1, 1, 36, 140, 0, 0]");
    object.Call("JS2C_OnClickCrashPoint", "[1, 2147483647, 5, 1, 36, 140, 0, 0]");
    EXPECT_EQ(moves(), (std::vector<std::string>{"go to 0 1 599", "go to 1 2 -1", "go to 1 2147483647 5"}));
}

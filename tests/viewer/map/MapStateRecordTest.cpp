/*
 * Checks the record of map state that is sent to the page as one JSON message, from its defaults
 * through its status changes to the setting it is built with. The fields are set directly or by
 * the status calls, and StateMessage turns whatever they hold at that moment into text. The
 * show-info value takes another path: it is read from the settings file and handed to the
 * constructor.
 */
#include "map/MapStateRecord.h"

#include "support/TempDir.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

TEST(MapStateRecordTest, FreshRecordSendsTheNoPositionStateInKeyOrder)
{
    // A fresh record holds 1000 for its coordinates, which no latitude or longitude can reach, so
    // it cannot be mistaken for a real place. The direction starts at 0.
    EXPECT_EQ(MapStateRecord().StateMessage(),
              R"({"flag_draw":"1","map_direction":"0.000000","map_showInfo":"0","map_status":"init",)"
              R"("map_valid":"1","map_x":"1000.000000","map_y":"1000.000000","start_lat":"1000.000000",)"
              R"("start_lng":"1000.000000","val_command":"update","val_end":""})");
}

TEST(MapStateRecordTest, MessageCarriesEveryFieldWithItsOwnFormat)
{
    // The constructor's argument comes out as map_showInfo. All values are sent as strings:
    // doubles with six decimals, so -70.6 becomes "-70.600000", and whole numbers without any.
    MapStateRecord state(1);
    state.map_x = -70.6;
    state.map_y = -33.9;
    state.map_direction = 271.25;
    state.start_lat = 35.5;
    state.start_lng = 139.125;
    state.map_valid = 0;
    state.flag_draw = 0;
    state.map_status = MapStatus::Running;
    EXPECT_EQ(state.StateMessage(),
              R"({"flag_draw":"0","map_direction":"271.250000","map_showInfo":"1","map_status":"running",)"
              R"("map_valid":"0","map_x":"-70.600000","map_y":"-33.900000","start_lat":"35.500000",)"
              R"("start_lng":"139.125000","val_command":"update","val_end":""})");
}

TEST(MapStateRecordTest, StatusCallsSetTheirStatusAndReadyClearsThePosition)
{
    MapStateRecord state;
    state.map_x = 10;
    state.map_y = 20;
    state.map_direction = 30;
    state.m_dSpeed = 40;
    state.map_valid = 0;
    // Every field was moved off its cleared value first, so the reset shows. The position goes to
    // 0, not back to the 1000 of a fresh record.
    state.SetReady();
    EXPECT_EQ(state.map_status, MapStatus::Ready);
    EXPECT_EQ(state.map_valid, 1);
    EXPECT_EQ(state.map_x, 0.0);
    EXPECT_EQ(state.map_y, 0.0);
    EXPECT_EQ(state.map_direction, 0.0);
    EXPECT_EQ(state.m_dSpeed, 0.0);
    // The start of the track stays: only the shown position is cleared.
    EXPECT_EQ(state.start_lat, kNoMapPosition);

    const std::pair<void (MapStateRecord::*)(), const char*> calls[] = {{&MapStateRecord::SetPause, "pause"},
                                                                        {&MapStateRecord::SetStop, "stop"},
                                                                        {&MapStateRecord::SetMark, "setmark"}};
    // The calls run on the same record one after another, so each must replace the status left by
    // the one before.
    for (const auto& [call, text] : calls) {
        (state.*call)();
        EXPECT_STREQ(MapStatusText(state.map_status), text);
    }
}

TEST(MapStateRecordTest, ShowInfoComesFromTheSettingsFileAndDefaultsToZero)
{
    testsupport::TempDir dir;
    const std::u16string path = platform::ToUtf16(dir.Path() + "/Default_Folder.ini");
    // Nothing has been written to the path yet, so this is the answer for a missing setting.
    EXPECT_EQ(ReadMapShowInfo(path), 0);
    ASSERT_TRUE(platform::WritePrivateProfileString(u"GoogleMap", u"ShowInfo", u"1", path));
    EXPECT_EQ(ReadMapShowInfo(path), 1);
    EXPECT_NE(MapStateRecord(ReadMapShowInfo(path)).StateMessage().find(R"("map_showInfo":"1")"), std::string::npos);
}

/*
 * Makes a short recording with the recorder tool, loads its directory into the player library
 * through the export table, and reads the samples back with ReadLibraryGps. The library calls
 * build on each other: the controller comes first, then the player made from it, then the
 * settings, the file list and the reading.
 */
#include "map/LibraryGps.h"

#include "support/LoadedLibrary.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include "platform/core/Text.h"

#include <gtest/gtest.h>

// A recording made by the recorder tool along a route in the south-west: its samples come from
// the library as the map reads them, with their frames, fixes and signs.
TEST(LibraryGpsTest, SamplesOfARecordingComeFromTheLibraryInOrder)
{
    const LibraryExportTable& lib = Library();
    ASSERT_NE(lib.WZ_Media_GetGPS_IF, nullptr);
    testsupport::TempDir dir;
    ASSERT_EQ(testsupport::RunTool("ondra-rec", "make " + dir.Path() + "/a.avi --seconds 3 --fps 10 --size 160x120" +
                                                    " --route -33.9,-70.6,0,60 --vendor 0x2000")
                  .status,
              0);
    WZCtrl* controller = lib.WZ_GetObject_IF();
    MediaPlayCtrl* player = lib.WZ_Media_NewObject_IF(controller);
    ASSERT_NE(player, nullptr);
    lib.WZ_Media_SetVendorID_IF(nullptr, 0x2000, 0);
    lib.WZ_Media_SetMediaSourceMode_IF(player, 1);
    ASSERT_EQ(lib.WZ_Media_LoadFileList_IF(player, platform::ToUtf16(dir.Path()).c_str()), 1);

    const std::vector<_GpsValEntry> samples = ReadLibraryGps(lib, player, 0);
    // Fatal on failure, since the loop would prove nothing about order with fewer than two
    // samples.
    ASSERT_GE(samples.size(), 2u);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The unary plus hands the macro a copy of the field's value instead of a reference to the
        // field.
        EXPECT_EQ(+samples[i].valid, 1);
        // The route moves along the latitude, so that gets a wide tolerance; the longitude stays
        // put and is held to 1e-6.
        EXPECT_NEAR(+samples[i].latitude, -33.9, 0.01);
        EXPECT_NEAR(+samples[i].longitude, -70.6, 1e-6);
        if (i > 0) {
            EXPECT_GT(+samples[i].time, +samples[i - 1].time);
            EXPECT_GT(+samples[i].latitude, +samples[i - 1].latitude) << "driving north";
        }
    }
    EXPECT_TRUE(ReadLibraryGps(lib, player, 1).empty()) << "no such row";

    // Released in the reverse order of creation: the file, the player, then the controller.
    lib.WZ_Media_CloseFile_IF(player);
    lib.WZ_Mdeia_DeleteObject_IF(player);
    lib.WZ_DelObject_IF(controller);
}

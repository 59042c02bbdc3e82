/*
 * Drives the media exports over two generated recordings, through the same function pointers a
 * client would use. The fixture makes the files, a controller and a player; each test loads a list
 * into the player and works on its entries by index. Covered are list order, playback states, the
 * data read from a recording, and the jobs that run on the player's controller. Lists and data
 * blocks returned by the library belong to the test, which frees them through the library.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BoundLibrary.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using interfacetest::BoundLibrary;
using testsupport::RunTool;

// Two short recordings in a folder: "b.avi" recorded at 12:00, "a.avi" an hour earlier, both
// with a GPS route, G-sensor samples, user data and image-quality records.
class PlayerExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.Bound()) << lib.Missing();
        // The std::pair on the first element fixes the type, and the second converts from plain
        // braces. Later counts rest on these options: 2 seconds yield 2 GPS entries and 20
        // G-sensor samples.
        for (const auto& [name, start] : {std::pair{"b.avi", "2026-01-01 12:00:00"}, {"a.avi", "2026-01-01 11:00:00"}})
            ASSERT_EQ(RunTool("ondra-rec", "make " + dir.File(name) +
                                               " --seconds 2 --fps 10 --size 320x240 --start \"" + start +
                                               "\" --route 50.08,14.42,90,50 --vendor 0x2000")
                          .status,
                      0);
        later = platform::ToUtf16(dir.File("b.avi"));
        earlier = platform::ToUtf16(dir.File("a.avi"));
        controller = lib.WZ_GetObject_IF();
        player = lib.WZ_Media_NewObject_IF(controller);
        ASSERT_NE(player, nullptr);
        // Same vendor number as the one the recordings were made with.
        lib.WZ_Media_SetVendorID_IF(nullptr, 0x2000, 0);
        // Set before any load, because the tests here list files from a folder; the card tests use
        // mode 2.
        lib.WZ_Media_SetMediaSourceMode_IF(player, 1);
    }
    void TearDown() override
    {
        // Null when the test has already deleted the player, which prevents a second delete.
        // Otherwise playback is stopped and the file closed first, and the controller goes last.
        if (player) {
            lib.WZ_Media_Stop_IF(player);
            lib.WZ_Media_CloseFile_IF(player);
            lib.WZ_Mdeia_DeleteObject_IF(player);
        }
        lib.WZ_DelObject_IF(controller);
    }

    // The hours of the records' start times, in list order.
    std::vector<int> ListedHours()
    {
        std::vector<int> hours;
        int32_t index = -1;
        // Each step passes the previous record back in, and a null record ends the walk. Element 3
        // of startTime is the hour, so a recording from 12:00 adds 12.
        for (const WZFileInfo* record = lib.WZ_Media_GetFirstRecord_IF(player, &index); record;
             record = lib.WZ_Media_GetNextRecord_IF(player, record))
            hours.push_back(record->startTime[3]);
        return hours;
    }
    // Turns UTF-16 text into raw list-item bytes. Five characters give (5 + 1) * 2 = 12 bytes with
    // the terminator and 10 without it.
    static std::vector<uint8_t> Bytes(const std::u16string& text, bool terminator)
    {
        const auto* begin = reinterpret_cast<const uint8_t*>(text.c_str());
        return std::vector<uint8_t>(begin, begin + (text.size() + (terminator ? 1 : 0)) * sizeof(char16_t));
    }
    // One group of both recordings, written under the name in the folder.
    JobGroupRecord BothRecordings(const std::string& name) const
    {
        // The braces zero every field not set below. First 0 and count 2 cover both entries, so
        // two recordings must be loaded before the group is used.
        JobGroupRecord group{};
        group.first = 0;
        group.count = 2;
        const std::u16string base = platform::ToUtf16(dir.File(name));
        // The + 1 copies the terminator too; path and terminator together must fit group.target.
        std::memcpy(group.target, base.c_str(), (base.size() + 1) * sizeof(char16_t));
        std::strcpy(group.name, name.c_str());
        return group;
    }
    // The caller deletes the list. The item vectors are often temporaries that are gone once this
    // returns, so the list has to hold its own copy of the bytes.
    VectStrComp* List(const std::vector<std::vector<uint8_t>>& items)
    {
        VectStrComp* list = lib.VectStrComp_Create();
        for (const auto& item : items)
            lib.VectStrComp_Append(list, item.data(), static_cast<int32_t>(item.size()));
        return list;
    }

    BoundLibrary lib;
    testsupport::TempDir dir;
    std::u16string later;
    std::u16string earlier;
    WZCtrl* controller = nullptr;
    MediaPlayCtrl* player = nullptr;
};

}  // namespace

TEST_F(PlayerExports, FolderLoadListsBothRecordingsAndTheirFileNames)
{
    EXPECT_EQ(lib.WZ_Media_LoadFileList_IF(player, platform::ToUtf16(dir.Path()).c_str()), 2);
    EXPECT_EQ(ListedHours().size(), 2u);

    VectStrComp* names = lib.WZ_Media_GetFileName_List_IF(player);
    ASSERT_EQ(lib.VectStrComp_GetNum(names), 2);
    std::vector<std::u16string> paths;
    for (int32_t i = 0; i < 2; ++i) {
        int32_t length = 0;
        const auto* item = static_cast<const char16_t*>(lib.VectStrComp_GetAt(names, i, &length));
        // Lengths are in bytes. An even length ending in a NUL character is proved first, because
        // emplace_back reads up to that NUL.
        ASSERT_EQ(length % 2, 0);
        ASSERT_EQ(item[length / 2 - 1], u'\0');
        paths.emplace_back(item);
    }
    lib.VectStrComp_Delete(names);
    // Either order passes here; sorting has a test of its own.
    EXPECT_TRUE((paths == std::vector<std::u16string>{later, earlier}) ||
                (paths == std::vector<std::u16string>{earlier, later}));
    EXPECT_EQ(lib.WZ_Media_LoadFile_IF(player, later.c_str()), 1);
    // Loading a single file replaces the list: one hour is left, not three.
    EXPECT_EQ(ListedHours(), std::vector<int>{12});
}

TEST_F(PlayerExports, PathListsAreSortedByTimeOrKeptInTheirOrder)
{
    // Both loaders get the same list, later recording first. One sorts it to 11, 12 and the other
    // keeps 12, 11.
    const struct {
        decltype(&WZ_Media_LoadFileList_IF2) load;
        std::vector<int> hours;
    } cases[] = {{lib.WZ_Media_LoadFileList_IF2, {11, 12}}, {lib.WZ_Media_LoadFileListWithoutSorting_IF, {12, 11}}};
    for (const auto& c : cases) {
        VectStrComp* list = List({Bytes(later, true), Bytes(earlier, true)});
        EXPECT_EQ(c.load(player, list), 2);
        EXPECT_EQ(ListedHours(), c.hours);
        lib.VectStrComp_Delete(list);
        EXPECT_EQ(c.load(player, nullptr), 0);
    }
}

TEST_F(PlayerExports, PathItemsAreReadWithinTheirOwnLength)
{
    // Neither item carries a terminator; the second also has an odd byte at its end. Each path
    // ends where its item ends, not at the next NUL in memory.
    std::vector<uint8_t> odd = Bytes(earlier, false);
    // The item is now 2n + 1 bytes long for n characters, and the spare byte must not become part
    // of the path.
    odd.push_back('x');
    VectStrComp* list = List({Bytes(later, false), odd});
    EXPECT_EQ(lib.WZ_Media_LoadFileListWithoutSorting_IF(player, list), 2);
    EXPECT_EQ(ListedHours(), (std::vector<int>{12, 11}));
    lib.VectStrComp_Delete(list);
}

TEST_F(PlayerExports, PlayPauseStopAndSeekAnswerTheirStates)
{
    // A null folder leaves the list empty, so the refusals below are those of a player with
    // nothing loaded.
    ASSERT_EQ(lib.WZ_Media_LoadFileListWithoutSorting_IF(player, nullptr), 0);
    EXPECT_FALSE(lib.WZ_Media_IsOpen_IF(player));
    EXPECT_EQ(lib.WZ_Media_SeekList_IF(player, 0), -1);
    // Pause answers 1 when nothing is playing and 0 when it halts a running playback, as both
    // later calls show.
    EXPECT_EQ(lib.WZ_Media_Pause_IF(player), 1);
    EXPECT_FALSE(lib.WZ_Media_Play_IF(player));
    EXPECT_FALSE(lib.WZ_Media_IsPlaying_IF(player));

    ASSERT_EQ(lib.WZ_Media_LoadFileList_IF(player, platform::ToUtf16(dir.Path()).c_str()), 2);
    // Two entries have indexes 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(lib.WZ_Media_SeekList_IF(player, 2), -1);
    EXPECT_GE(lib.WZ_Media_SeekList_IF(player, 1), 0);
    // Seeking in the list opens the recording but does not start it.
    EXPECT_TRUE(lib.WZ_Media_IsOpen_IF(player));
    EXPECT_FALSE(lib.WZ_Media_IsPlaying_IF(player));

    EXPECT_TRUE(lib.WZ_Media_Play_IF(player));
    EXPECT_TRUE(lib.WZ_Media_IsPlaying_IF(player));
    EXPECT_EQ(lib.WZ_Media_Pause_IF(player), 0);
    EXPECT_FALSE(lib.WZ_Media_IsPlaying_IF(player));
    EXPECT_EQ(lib.WZ_Media_Pause_IF(player), 1);
    EXPECT_TRUE(lib.WZ_Media_Play_IF(player));
    lib.WZ_Media_Stop_IF(player);
    EXPECT_FALSE(lib.WZ_Media_IsPlaying_IF(player));
    // Stop ends playback and leaves the recording open; only CloseFile below changes that.
    EXPECT_TRUE(lib.WZ_Media_IsOpen_IF(player));

    EXPECT_GE(lib.WZ_Media_SeekVideo_IF(player, 5), 0);
    EXPECT_EQ(lib.WZ_Media_SetRecurrent_IF(player, 0, 1), 1);
    EXPECT_EQ(lib.WZ_Media_SetRecurrent_IF(player, -1, -1), 0);
    EXPECT_EQ(lib.WZ_Media_CloseFile_IF(player), 0);
    EXPECT_FALSE(lib.WZ_Media_IsOpen_IF(player));
}

TEST_F(PlayerExports, RecordingDataComesAsListItemsAndCallerBlocks)
{
    // With one recording loaded, entry 0 is the only valid index, and the calls with 1 and 5 below
    // fall outside the list.
    VectStrComp* paths = List({Bytes(later, true)});
    ASSERT_EQ(lib.WZ_Media_LoadFileList_IF2(player, paths), 1);
    lib.VectStrComp_Delete(paths);
    VectStrComp* gps = lib.VectStrComp_Create();
    ASSERT_TRUE(lib.WZ_Media_GetGPS_IF(player, gps, 0, 1));
    ASSERT_EQ(lib.VectStrComp_GetNum(gps), 2);
    int32_t length = 0;
    _GpsValEntry sample;
    // The bytes are copied out because items are packed without gaps, so one need not be aligned
    // for the struct. The same call fills length, which is checked next.
    std::memcpy(&sample, lib.VectStrComp_GetAt(gps, 0, &length), sizeof(sample));
    EXPECT_EQ(length, 37);
    EXPECT_EQ(sample.valid, 1);
    EXPECT_NEAR(sample.latitude, 50.08, 1e-6);
    EXPECT_NEAR(sample.speed, 50.0, 0.5);
    // An entry outside the list appends nothing.
    EXPECT_FALSE(lib.WZ_Media_GetGPS_IF(player, gps, 1, 1));
    EXPECT_EQ(lib.VectStrComp_GetNum(gps), 2);
    lib.VectStrComp_Delete(gps);

    VectStrComp* gsensor = lib.VectStrComp_Create();
    EXPECT_TRUE(lib.WZ_Media_GetGSensor_IF(player, gsensor, 0, 1));
    // Two seconds of recording give 20 samples, that is 10 per second.
    EXPECT_EQ(lib.VectStrComp_GetNum(gsensor), 20);
    lib.VectStrComp_GetAt(gsensor, 0, &length);
    EXPECT_EQ(length, 8);
    lib.VectStrComp_Delete(gsensor);

    uint8_t* table = nullptr;
    uint8_t* data = nullptr;
    int32_t tableLength = 0;
    int32_t dataLength = 0;
    // A missing output pointer and an entry outside the list get the same -1.
    EXPECT_EQ(lib.WZ_Media_ReadUserData_IF(player, 0, nullptr, &tableLength, &data, &dataLength), -1);
    EXPECT_EQ(lib.WZ_Media_ReadUserData_IF(player, 5, &table, &tableLength, &data, &dataLength), -1);
    // The result is the number of records, here 2, and the table holds one index entry for each.
    EXPECT_EQ(lib.WZ_Media_ReadUserData_IF(player, 0, &table, &tableLength, &data, &dataLength), 2);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(tableLength, 2 * static_cast<int32_t>(sizeof(UserDataIndexEntry)));
    // Both blocks were allocated by the library, so they go back through its array delete and not
    // through the test's own.
    lib.WZ_DeleteArr(table);
    lib.WZ_DeleteArr(data);

    const std::string csv = dir.File("iq.csv");
    EXPECT_FALSE(lib.WZ_Media_ExportIQ_IF(nullptr, platform::ToUtf16(csv).c_str()));
    // Opens entry 0 in the player before its records are exported.
    ASSERT_GE(lib.WZ_Media_SeekList_IF(player, 0), 0);
    EXPECT_TRUE(lib.WZ_Media_ExportIQ_IF(player, platform::ToUtf16(csv).c_str()));
    EXPECT_TRUE(std::filesystem::exists(csv));
}

TEST_F(PlayerExports, GroupJobsStartOnThePlayersControllerOneAtATime)
{
    ASSERT_EQ(lib.WZ_Media_LoadFileList_IF(player, platform::ToUtf16(dir.Path()).c_str()), 2);
    const JobGroupRecord group = BothRecordings("track");

    ASSERT_TRUE(lib.WZ_Media_KmlByGroup_IF(nullptr, &group, 1, 0));
    // The worker keeps its job until the controller is stopped.
    EXPECT_FALSE(lib.WZ_Media_KmlByGroup_IF(nullptr, &group, 1, 0));
    // Waits at most 200 * 50 ms = 10 seconds and leaves as soon as the file appears. The loop does
    // not fail by itself; the check after the stop does.
    for (int wait = 0; wait < 200 && !std::filesystem::exists(dir.File("track.kml")); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lib.WZ_Stop_IF(controller);
    EXPECT_TRUE(std::filesystem::exists(dir.File("track.kml")));

    // The GPS-log export takes a folder that fits the job's target whole, and nothing longer.
    const std::u16string folder = platform::ToUtf16(dir.Path() + "/");
    // Pads the folder to exactly 254 characters: a folder of 20 gets 234 more. The folder must be
    // shorter than 254, or the unsigned subtraction wraps round.
    const std::u16string tooLong = folder + std::u16string(254 - folder.size(), u'x');
    EXPECT_FALSE(lib.WZ_Media_ExGPSLog_IF(tooLong.c_str(), nullptr));
    EXPECT_FALSE(lib.WZ_Media_ExGPSLog_IF(u"", nullptr));
    // Also shows that the two refused calls left the worker free; a job still held would make this
    // one fail.
    EXPECT_TRUE(lib.WZ_Media_ExGPSLog_IF(folder.c_str(), nullptr));
    lib.WZ_Stop_IF(controller);
    // The stop just before freed the worker, so the same group can be handed to a different kind
    // of job.
    EXPECT_TRUE(lib.WZ_BackupByGroup_IF(controller, &group, 1, 9));
    lib.WZ_Stop_IF(controller);
}

TEST_F(PlayerExports, DeletingThePlayerEndsTheJobOfItsController)
{
    ASSERT_EQ(lib.WZ_Media_LoadFileList_IF(player, platform::ToUtf16(dir.Path()).c_str()), 2);
    const JobGroupRecord group = BothRecordings("track");
    ASSERT_TRUE(lib.WZ_Media_KmlByGroup_IF(nullptr, &group, 1, 0));
    // Nothing waits for the KML file here, so the player may be deleted while its job is still
    // running.
    lib.WZ_Mdeia_DeleteObject_IF(player);
    // Keeps TearDown from stopping, closing and deleting the player again.
    player = nullptr;
    // The job ended with the player, so the worker takes the next one.
    EXPECT_TRUE(lib.WZ_BackupByGroup_IF(controller, &group, 1, 9));
    lib.WZ_Stop_IF(controller);
}

/*
 * Calls the library's exported functions on two fresh controllers and checks the outcome through
 * return values and the controllers' getters. MakePlayer ties the one player to the first
 * controller. Exports given a null player still reach that player's controller, which is why such
 * settings show on `first` and leave `second` alone. TearDown ends whatever the members still
 * hold, so a test that deletes an object itself must null or reassign its member.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "control/WZCtrl.h"
#include "BoundLibrary.h"

namespace {

using interfacetest::BoundLibrary;

// A library with two controllers and no player yet; whatever a test creates is ended again,
// so that the next test finds the library as loaded.
class WorkedCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.Bound()) << lib.Missing();
        first = lib.WZ_GetObject_IF();
        second = lib.WZ_GetObject_IF();
        ASSERT_TRUE(first && second);
        ASSERT_NE(first, second);
    }
    void TearDown() override
    {
        // The player goes before the controllers, because deleting its controller ends it too and
        // would leave this pointer stale.
        if (player)
            lib.WZ_Mdeia_DeleteObject_IF(player);
        lib.WZ_DelObject_IF(first);
        lib.WZ_DelObject_IF(second);
    }
    void MakePlayer()
    {
        player = lib.WZ_Media_NewObject_IF(first);
        ASSERT_NE(player, nullptr);
    }
    // Builds a record with one target and copies the terminator along: u"/tmp/none" has 9
    // characters, so 10 units or 20 bytes are copied. The text and its terminator must fit in
    // `target`.
    static JobGroupRecord Group(const char16_t* target)
    {
        JobGroupRecord group{};
        group.count = 1;
        std::memcpy(group.target, target, (std::char_traits<char16_t>::length(target) + 1) * sizeof(char16_t));
        return group;
    }

    BoundLibrary lib;
    WZCtrl* first = nullptr;
    WZCtrl* second = nullptr;
    MediaPlayCtrl* player = nullptr;
};

}  // namespace

TEST_F(WorkedCases, VolumeLevelsBecomeAttenuationsOnBothChannels)
{
    MakePlayer();
    // Levels from 1 to 10 follow (level - 10) * 200, so 5 gives -1000, and -1 follows it too with
    // -2200. Level 0 stands apart at -10000, and 100 stays at 0 instead of turning positive.
    const struct {
        int32_t level;
        int32_t hundredthsOfDb;
    } cases[] = {{0, -10000}, {1, -1800}, {5, -1000}, {9, -200}, {10, 0}, {100, 0}, {-1, -2200}};
    for (const auto& c : cases) {
        lib.WZ_Media_SetVolume_IF(nullptr, c.level);
        EXPECT_EQ(first->Volume(0), c.hundredthsOfDb) << "level " << c.level;
        EXPECT_EQ(first->Volume(1), c.hundredthsOfDb) << "level " << c.level;
    }
    EXPECT_EQ(second->Volume(0), 0);
}

TEST_F(WorkedCases, SpeedIndexSelectsTheLabelAndOutOfRangeKeepsIt)
{
    MakePlayer();
    // The labels do not rise with the index: 0 to 3 count down from 9 to 6, and 4 to 8 count up
    // from 1 to 5.
    const int32_t labels[] = {9, 8, 7, 6, 1, 2, 3, 4, 5};
    for (int32_t index = 0; index < 9; ++index) {
        lib.WZ_Media_SetSpeed_IF(player, index);
        EXPECT_EQ(first->SpeedLabel(), labels[index]) << "index " << index;
    }
    // Label 9 has to survive each refused index. -1 and 9 lie just outside the valid range of 0 to
    // 8.
    lib.WZ_Media_SetSpeed_IF(player, 0);
    for (int32_t index : {-1, 9, 100}) {
        lib.WZ_Media_SetSpeed_IF(player, index);
        EXPECT_EQ(first->SpeedLabel(), 9) << "index " << index;
    }
}

TEST_F(WorkedCases, SecondPlayerCreationReturnsTheFirstAndKeepsItsController)
{
    MakePlayer();
    // Neither the other controller nor null changes anything: the volume set next lands on `first`
    // as -1800 and `second` stays at 0.
    EXPECT_EQ(lib.WZ_Media_NewObject_IF(second), player);
    EXPECT_EQ(lib.WZ_Media_NewObject_IF(nullptr), player);
    lib.WZ_Media_SetVolume_IF(nullptr, 1);
    EXPECT_EQ(first->Volume(0), -1800);
    EXPECT_EQ(second->Volume(0), 0);

    // Once deleted, the next creation makes a new player with its own controller.
    lib.WZ_Mdeia_DeleteObject_IF(player);
    player = lib.WZ_Media_NewObject_IF(second);
    ASSERT_NE(player, nullptr);
    lib.WZ_Media_SetVolume_IF(nullptr, 5);
    EXPECT_EQ(second->Volume(0), -1000);
    // Still the value from before the deletion, so the new player's volume went to its own
    // controller alone.
    EXPECT_EQ(first->Volume(0), -1800);
}

TEST_F(WorkedCases, WithoutThePlayersControllerItsExportsDoNothing)
{
    const JobGroupRecord group = Group(u"/tmp/none");
    // True only if all six calls return false; the && chain stops at the first one that does not.
    const auto groupExportsAllRefuse = [&] {
        return !lib.WZ_Media_BackupByGroup_IF(nullptr, &group, 1, 0) &&
               !lib.WZ_Media_DeleteByGroup_IF(nullptr, &group, 1, 0) &&
               !lib.WZ_Media_RepairByGroup_IF(nullptr, &group, 1, 0) &&
               !lib.WZ_Media_UnlockByGroup_IF(nullptr, &group, 1, 0) &&
               !lib.WZ_Media_KmlByGroup_IF(nullptr, &group, 1, 0) && !lib.WZ_Media_ExGPSLog_IF(u"/tmp/", nullptr);
    };
    EXPECT_EQ(lib.WZ_DiskSystem_Init_IF(u"E:\\", u""), kDiskInitRefused);
    EXPECT_TRUE(groupExportsAllRefuse());
    EXPECT_EQ(lib.WZ_Media_SnapShot_IF(nullptr, 0, 0, 255, u"/tmp/shot.jpg"), 0);
    lib.WZ_Media_SetVolume_IF(nullptr, 5);
    lib.WZ_Media_SetChannel_IF(nullptr, 2);
    lib.WZ_Media_OsdDraw_IF(1, 2, u"text", 4, 0xFF, 1, 1);
    lib.WZ_Media_Refresh_IF(nullptr);
    EXPECT_EQ(first->Volume(0), 0);
    EXPECT_EQ(first->Channel(), 0);
    EXPECT_FALSE(first->OsdText().enabled);

    // The same after the player was deleted, which forgets its controller too.
    MakePlayer();
    lib.WZ_Mdeia_DeleteObject_IF(player);
    // Nulled so that TearDown does not delete the same player twice.
    player = nullptr;
    EXPECT_EQ(lib.WZ_DiskSystem_Init_IF(u"E:\\", u""), kDiskInitRefused);
    EXPECT_TRUE(groupExportsAllRefuse());
    lib.WZ_Media_SetVolume_IF(nullptr, 5);
    EXPECT_EQ(first->Volume(0), 0);
}

TEST_F(WorkedCases, GroupJobsRefuseAnEmptyOrMissingFirstTarget)
{
    MakePlayer();
    // The record's count is 1, so it is the empty text alone that has the job refused.
    const JobGroupRecord empty = Group(u"");
    EXPECT_FALSE(lib.WZ_BackupByGroup_IF(first, nullptr, 1, 6));
    EXPECT_FALSE(lib.WZ_BackupByGroup_IF(first, &empty, 1, 6));
    EXPECT_FALSE(lib.WZ_Media_DeleteByGroup_IF(nullptr, nullptr, 1, 0));
    EXPECT_FALSE(lib.WZ_Media_KmlByGroup_IF(nullptr, &empty, 1, 0));
    EXPECT_FALSE(lib.WZ_BackupByTime_IF(first, u"", 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(lib.WZ_BackupByTime_IF(first, nullptr, 0, 0, 0, 0, 0, 0));
}

TEST_F(WorkedCases, ControllerSettingsAndSourceText)
{
    MakePlayer();
    lib.WZ_SetSource_IF(first, u"  car2://3 ");
    EXPECT_EQ(std::u16string(lib.WZ_GetSource_IF(first)), u"car2://3");
    EXPECT_TRUE(first->SourceIsCard());
    // A null source is read back as empty text, not as a null pointer.
    lib.WZ_SetSource_IF(second, nullptr);
    EXPECT_EQ(std::u16string(lib.WZ_GetSource_IF(second)), u"");

    lib.WZ_Media_SetRotation_IF(nullptr, 0x101);
    lib.WZ_Media_SetRatio_IF(nullptr, 1);
    lib.WZ_Media_SetDisplay_IF(nullptr, 0);
    // Three different values, so that a mix-up between brightness, contrast and saturation would
    // show.
    lib.WZ_Media_SetColor_IF(nullptr, 3, 4, 5);
    lib.WZ_Media_SetChannel_IF(nullptr, 1);
    EXPECT_EQ(first->Rotation(), 1);
    EXPECT_EQ(first->Ratio(), 1);
    EXPECT_EQ(first->Display(), 0);
    EXPECT_EQ(first->Brightness(), 3);
    EXPECT_EQ(first->Contrast(), 4);
    EXPECT_EQ(first->Saturation(), 5);
    EXPECT_EQ(first->Channel(), 1);

    // The caller's text is taken as a copy, within the length given.
    char16_t text[] = u"speed 50";
    // Length 5 cuts "speed 50" to "speed". The buffer is changed afterwards, so a kept pointer
    // would show up as "Xpeed".
    lib.WZ_Media_OsdDraw_IF(10, 20, text, 5, 0x00FF00, 1, 1);
    text[0] = u'X';
    const OsdTextEntry osd = first->OsdText();
    EXPECT_TRUE(osd.enabled);
    EXPECT_EQ(osd.text, u"speed");
    EXPECT_EQ(osd.x, 10);
    EXPECT_EQ(osd.y, 20);
}

TEST_F(WorkedCases, DeletingThePlayersControllerEndsThePlayerWithIt)
{
    MakePlayer();
    lib.WZ_DelObject_IF(first);
    first = nullptr;
    // The player ended with its controller, so this call finds nothing to act on and has to return
    // quietly.
    lib.WZ_Media_SetVolume_IF(nullptr, 1);
    EXPECT_EQ(lib.WZ_DiskSystem_Init_IF(u"E:\\", u""), kDiskInitRefused);

    // A player left over would be returned here with its old controller; the volume arriving on
    // `second` shows that this one is new. The assignment also replaces the stale pointer before
    // TearDown uses it.
    player = lib.WZ_Media_NewObject_IF(second);
    ASSERT_NE(player, nullptr);
    lib.WZ_Media_SetVolume_IF(nullptr, 5);
    EXPECT_EQ(second->Volume(0), -1000);
}

/*
 * Runs the card exports against a sparse image that stands in for an SD card. Each test gets its
 * own library handle, 4 GiB card and controller, and formats the card itself when it needs one.
 * The tests then follow passwords, the card reader and the setting tools through their result
 * codes, including those for small and absent cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FirstVolumeTemplate.h"
#include "support/card/SparseCardImage.h"
#include "BoundLibrary.h"

namespace {

using cardtest::SparseCardImage;
using interfacetest::BoundLibrary;

// The ull matters: 4 << 30 is 4,294,967,296, which does not fit a 32-bit int.
constexpr uint64_t kFourGiB = 4ull << 30;

// Progress callback for Format. The user value is the address of the caller's vector, which must
// therefore outlive the format call.
void KeepPercent(uintptr_t user, int32_t percent)
{
    reinterpret_cast<std::vector<int32_t>*>(user)->push_back(percent);
}

class CardExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.Bound()) << lib.Missing();
        ASSERT_NE(card.Letter(), 0);
        controller = lib.WZ_GetObject_IF();
        ASSERT_NE(controller, nullptr);
    }
    // The card reader is released before the player and controller go. A test may have released it
    // already, which makes this a second release; the player is null in tests that made none.
    void TearDown() override
    {
        lib.WZ_DiskSystem_Release_IF();
        if (player)
            lib.WZ_Mdeia_DeleteObject_IF(player);
        lib.WZ_DelObject_IF(controller);
    }
    bool Format(std::vector<int32_t>* percents, int32_t* error)
    {
        return lib.WZ_DoFormat_IF(controller, card.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize,
                                  &KeepPercent, reinterpret_cast<uintptr_t>(percents), error);
    }

    BoundLibrary lib;
    SparseCardImage card{kFourGiB};
    WZCtrl* controller = nullptr;
    MediaPlayCtrl* player = nullptr;
};

}  // namespace

TEST_F(CardExports, FormattedCardOpensOnlyWithItsPassword)
{
    std::vector<int32_t> percents;
    // Starts at 1 so that the 0 expected below can only come from the call writing it.
    int32_t error = 1;
    ASSERT_TRUE(Format(&percents, &error));
    EXPECT_EQ(error, 0);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    // Equal neighbours pass, so a percentage may be reported twice but must not go back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    // Before a password is set, even "any" is answered with 0. Afterwards the same wrong password
    // gives -4 from the check and -3 from the change.
    EXPECT_EQ(lib.WZ_CheckPassword_IF(controller, card.Drive(), u"any"), 0);
    EXPECT_EQ(lib.WZ_SetPasswd_IF(controller, card.Drive(), u"", u"abc"), 0);
    EXPECT_EQ(lib.WZ_CheckPassword_IF(controller, card.Drive(), u"abd"), -4);
    EXPECT_EQ(lib.WZ_SetPasswd_IF(controller, card.Drive(), u"abd", u"x"), -3);

    // The card reader opens the card only for the player's controller and the right password.
    EXPECT_EQ(lib.WZ_DiskSystem_Init_IF(card.Drive(), u"abc"), kDiskInitRefused);
    player = lib.WZ_Media_NewObject_IF(controller);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(lib.WZ_DiskSystem_Init_IF(card.Drive(), u"abd"), kDiskInitRefused);
    EXPECT_FALSE(lib.WZ_DiskSystem_IsInit_IF());
    ASSERT_EQ(lib.WZ_DiskSystem_Init_IF(card.Drive(), u"abc"), 0);
    EXPECT_TRUE(lib.WZ_DiskSystem_IsInit_IF());
    EXPECT_EQ(lib.WZ_DiskSystem_LoadFileEntry_IF(), 0);

    VectStrComp* log = lib.WZ_DiskSystem_LoadGpsLogList_IF();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(lib.VectStrComp_GetNum(log), 0);
    // The caller owns the returned list and gives it back through the library's own delete export.
    lib.VectStrComp_Delete(log);

    lib.WZ_Media_SetMediaSourceMode_IF(player, 2);
    EXPECT_EQ(lib.WZ_Media_LoadFileList_IF(player, nullptr), 0);
    lib.WZ_DiskSystem_Release_IF();
    EXPECT_FALSE(lib.WZ_DiskSystem_IsInit_IF());
}

TEST_F(CardExports, SettingToolsAnswerZeroWhenWritten)
{
    int32_t error = 1;
    std::vector<int32_t> percents;
    ASSERT_TRUE(Format(&percents, &error));
    // The time zone tool answers whether it worked, not the hours it stored (-5 would be 251).
    EXPECT_EQ(lib.WZ_TimeZoneSetting_IF(controller, card.Drive(), -5), 0);
    // Writing the same value again must also answer 0, so success does not depend on the setting
    // having changed.
    EXPECT_EQ(lib.WZ_TimeZoneSetting_IF(controller, card.Drive(), -5), 0);
    EXPECT_EQ(lib.WZ_DeviceSetting_IF(controller, card.Drive(), 0, 1, 1, 0, 3, 4, 5), 0);
}

TEST_F(CardExports, ToolsRefuseMissingAndSmallCards)
{
    // Half the size of the fixture's card, which stays registered alongside it.
    SparseCardImage small{2ull << 30, "small.img"};
    int32_t error = 0;
    EXPECT_FALSE(lib.WZ_DoFormat_IF(controller, small.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr,
                                    0, &error));
    EXPECT_EQ(error, -8);
    const struct {
        const char16_t* drive;
        int32_t result;
    } checks[] = {{small.Drive(), -8}, {u"", -1}, {nullptr, -1}};
    // Only the password check tells a small card (-8) from no card (-1); the two setting tools
    // answer -1 for all three rows.
    for (const auto& c : checks) {
        EXPECT_EQ(lib.WZ_CheckPassword_IF(controller, c.drive, u""), c.result);
        EXPECT_EQ(lib.WZ_TimeZoneSetting_IF(controller, c.drive, 1), -1);
        EXPECT_EQ(lib.WZ_DeviceSetting_IF(controller, c.drive, 0, 0, 0, 0, 0, 0, 0), -1);
    }
    EXPECT_FALSE(lib.WZ_DoRmvFormat_IF(controller, u"", nullptr, 0));
}

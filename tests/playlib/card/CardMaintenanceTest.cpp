/*
 * Runs the card tools of CDiskSystem against sparse card images and checks both the returned code
 * and the bytes left on the card. The password, device and time-zone tools share one 512-byte
 * settings sector, so the tests read it back after a call to see that a tool changed its own bytes
 * and kept the others. The remaining tests use damaged, small or absent cards, where the tools
 * must refuse and leave the compared part of the image as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "card/CDiskSystem.h"
#include "card/Md5Capi.h"
#include "card/QDiskSystem.h"
#include "card/TimeZoneHours.h"
#include "card/CardLayout.h"
#include "support/card/FormattedCard.h"
#include "support/card/SmallCard.h"

namespace {

using cardtest::SparseCardImage;

// The password digest fills the first 32 bytes of the settings sector, with no terminator.
std::string DigestOf(const std::vector<uint8_t>& settings)
{
    return std::string(settings.begin(), settings.begin() + 32);
}

// Each test gets its own freshly formatted 4 GiB card, large enough to pass the size limit tested
// at the end. Formatting has to come before the address lookup, since DataAreaOf works from the
// card's contents. A failed ASSERT in SetUp keeps the test body from running.
class CardMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cardtest::FormatRecorderCard(card));
        settingsAddress = cardtest::DataAreaOf(card) + kCardSettingOffset;
    }
    std::vector<uint8_t> Settings() const { return card.Read(settingsAddress, 512); }

    SparseCardImage card{cardtest::kFourGiB};
    uint64_t settingsAddress = 0;
    CDiskSystem disk;
};

}  // namespace

TEST_F(CardMaintenanceTest, PasswordIsSetCheckedChangedAndRemoved)
{
    // With no password set, any input passes the check, yet changing the password still requires
    // an empty old one.
    EXPECT_EQ(disk.CheckPassword(card.Drive(), u"anything"), kCardToolOk);
    EXPECT_EQ(disk.SetPasswd(card.Drive(), u"abc", u"x"), kCardToolOldMismatch);
    ASSERT_EQ(disk.SetPasswd(card.Drive(), u"", u"abc"), kCardToolOk);
    // The stored form is the MD5 of the single-byte text "abc" in lowercase hex digits.
    EXPECT_EQ(DigestOf(Settings()), "900150983cd24fb0d6963f7d28e17f72");

    const struct {
        const char16_t* password;
        int expected;
    } checks[] = {{u"abc", kCardToolOk},
                  {u"abd", kCardToolWrongPassword},
                  {u"", kCardToolWrongPassword},
                  {nullptr, kCardToolWrongPassword},
                  {u"ABC", kCardToolWrongPassword}};
    for (const auto& c : checks)
        EXPECT_EQ(disk.CheckPassword(card.Drive(), c.password), c.expected);

    // Once a password exists, an empty old password has its own code, distinct from a wrong one.
    // Neither refusal may touch the stored digest.
    EXPECT_EQ(disk.SetPasswd(card.Drive(), u"", u"x"), kCardToolEmptyOldMismatch);
    EXPECT_EQ(disk.SetPasswd(card.Drive(), u"abd", u"x"), kCardToolOldMismatch);
    EXPECT_EQ(DigestOf(Settings()), "900150983cd24fb0d6963f7d28e17f72");
    ASSERT_EQ(disk.SetPasswd(card.Drive(), u"abc", u""), kCardToolOk);
    // Removal writes 32 zero bytes, not the MD5 of an empty string, and the card then accepts any
    // password again.
    EXPECT_EQ(DigestOf(Settings()), std::string(32, '\0'));
    EXPECT_EQ(disk.CheckPassword(card.Drive(), u"whatever"), kCardToolOk);
}

TEST_F(CardMaintenanceTest, DigestInItsWideFormIsAcceptedToo)
{
    // The first 32 bytes of the UTF-16 text of the wide digest: digit, 0, digit, 0, ...
    Cmd5Capi md5;
    const std::u16string digest = md5.HashWide(u"abc");
    ASSERT_EQ(digest.size(), 32u);
    auto settings = Settings();
    // At two bytes per digit, the 32-byte field holds only the first 16 of the 32 digits, so a
    // match in this form rests on half the digest.
    for (size_t i = 0; i < 16; ++i) {
        settings[2 * i] = static_cast<uint8_t>(digest[i]);
        settings[2 * i + 1] = 0;
    }
    card.Write(settingsAddress, settings);
    EXPECT_EQ(disk.CheckPassword(card.Drive(), u"abc"), kCardToolOk);
    EXPECT_EQ(disk.CheckPassword(card.Drive(), u"xbc"), kCardToolWrongPassword);
    EXPECT_EQ(disk.SetPasswd(card.Drive(), u"abc", u"new"), kCardToolOk);
}

TEST_F(CardMaintenanceTest, DeviceSettingsChangeOnlyTheirBytes)
{
    ASSERT_EQ(disk.SetPasswd(card.Drive(), u"", u"abc"), kCardToolOk);
    auto before = Settings();
    // Filler makes the clearing of bytes 32 to 38 visible, while the mark at byte 100 shows
    // whether unrelated bytes survive.
    std::fill(before.begin() + 32, before.begin() + 39, 0x77);
    before[100] = 0x42;
    card.Write(settingsAddress, before);

    // The arguments are not stored as given: 3 for TV out becomes 1, and 0x105 keeps only its low
    // byte, 5.
    ASSERT_EQ(disk.DeviceSetting(card.Drive(), 0, 1, 3, 0, 0x105, 6, 7), kCardToolOk);
    auto after = Settings();
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 32, after.begin() + 39), std::vector<uint8_t>(7, 0));
    EXPECT_EQ(after[39], 1);  // TV out
    EXPECT_EQ(after[42], 1);  // resolution choice 0
    EXPECT_EQ(after[43], 0);  // frame-rate choice 1
    EXPECT_EQ(after[44], 0);  // microphone off
    EXPECT_EQ(after[45], 5);
    EXPECT_EQ(after[46], 6);
    EXPECT_EQ(after[47], 7);
    EXPECT_EQ(after[48], 'U');
    EXPECT_EQ(after[100], 0x42);
    EXPECT_EQ(DigestOf(after), "900150983cd24fb0d6963f7d28e17f72");
    // Bytes 40 and 41 belong to the time-zone setting, so this tool must leave them alone.
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 40, after.begin() + 42),
              std::vector<uint8_t>(before.begin() + 40, before.begin() + 42));

    // Takes the opposite choices, so that each flag at 39, 42, 43 and 44 is seen in both states.
    ASSERT_EQ(disk.DeviceSetting(card.Drive(), 2, 0, 0, 1, 0, 0, 0), kCardToolOk);
    after = Settings();
    EXPECT_EQ(after[39], 0);
    EXPECT_EQ(after[42], 0);
    EXPECT_EQ(after[43], 1);
    EXPECT_EQ(after[44], 1);
}

TEST_F(CardMaintenanceTest, TimeZoneComesBackAsAnUnsignedByte)
{
    // For -5 the tool returns 251, the same bits read as unsigned. The repeated 9 checks that
    // writing an unchanged value also succeeds.
    for (int8_t hours : {int8_t{-5}, int8_t{9}, int8_t{9}, int8_t{0}}) {
        EXPECT_EQ(disk.TimeZoneSetting(card.Drive(), hours), static_cast<uint8_t>(hours));
        const auto settings = Settings();
        EXPECT_EQ(settings[40], 'U');
        EXPECT_EQ(static_cast<int8_t>(settings[41]), hours);
    }
}

// A card whose settings sector cannot be read accepts no password and takes no settings.
TEST(CardMaintenanceDamaged, UnreadableSettingsRefuseEveryTool)
{
    const struct {
        const char* what;
        std::function<void(const SparseCardImage&)> damage;
    } cases[] = {
        {"no data partition",
         [](const SparseCardImage& card) { card.Write(VBR_START_ADDR, std::vector<uint8_t>(512)); }},
        {"data area past the card's end",
         [](const SparseCardImage& card) {
             auto boot = card.Read(VBR_START_ADDR, 512);
             // Inflates the reserved sectors, FAT count and FAT size: 65,535 + 255 * 1,048,575
             // sectors is about 127 GiB, far beyond this 4 GiB card.
             cardtest::PutLe16(boot, 14, 0xFFFF);
             boot[16] = 0xFF;
             cardtest::PutLe32(boot, 36, 0xFFFFF);
             card.Write(VBR_START_ADDR, boot);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SparseCardImage card(cardtest::kFourGiB);
        ASSERT_TRUE(cardtest::FormatRecorderCard(card));
        CDiskSystem disk;
        // The password must be set while the card is still intact. Afterwards a failed read must
        // not pass for "no password", which would let "wrong" in.
        ASSERT_EQ(disk.SetPasswd(card.Drive(), u"", u"abc"), kCardToolOk);
        c.damage(card);
        // Taken after the damage, so the final comparison shows only what the tools wrote within
        // the first 1 MiB.
        const auto image = card.Read(0, 1 << 20);
        EXPECT_EQ(disk.CheckPassword(card.Drive(), u"wrong"), kCardToolFailed);
        EXPECT_EQ(disk.CheckPassword(card.Drive(), u"abc"), kCardToolFailed);
        EXPECT_EQ(disk.SetPasswd(card.Drive(), u"abc", u""), kCardToolFailed);
        EXPECT_EQ(disk.DeviceSetting(card.Drive(), 0, 0, 0, 0, 0, 0, 0), kCardToolFailed);
        EXPECT_EQ(disk.TimeZoneSetting(card.Drive(), 3), kCardToolFailed);
        EXPECT_EQ(card.Read(0, 1 << 20), image);
    }
}

TEST(CardMaintenanceSmallCard, ToolsRefuseCardsOfTwoGiBOrLess)
{
    // Exactly 2 GiB, the largest size still refused. The card is left unformatted, so its start
    // must still read as zeros at the end.
    SparseCardImage card(2ull << 30);
    CDiskSystem disk;
    // Only the password check reports the small size with its own code; the other tools called
    // here return the general failure, as does the check itself for an absent or null drive.
    EXPECT_EQ(disk.CheckPassword(card.Drive(), u"abc"), kCardToolTooSmall);
    EXPECT_EQ(disk.SetPasswd(card.Drive(), u"", u"abc"), kCardToolFailed);
    EXPECT_EQ(disk.TimeZoneSetting(card.Drive(), 1), kCardToolFailed);
    EXPECT_EQ(disk.SDCardSpeedTest(card.Drive(), nullptr, 0), kCardToolFailed);
    EXPECT_EQ(disk.CheckPassword(u"Q:\\", u"abc"), kCardToolFailed);
    EXPECT_EQ(disk.CheckPassword(nullptr, u"abc"), kCardToolFailed);
    EXPECT_EQ(card.Read(0, 4096), std::vector<uint8_t>(4096, 0));
}

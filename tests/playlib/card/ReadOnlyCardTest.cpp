/*
 * Prepares a recorder card while it can still be written, takes the write permission away, and
 * then checks that reading works and that writing tools refuse. PrepareCard returns the number of
 * listed recordings, which ExpectReadable compares with what a later reader sees. The card becomes
 * read-only by its registration in one test and by file permissions in another; a third takes
 * reading away too. Snapshots around the checks show that refused calls left the image unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "card/CDiskSystem.h"
#include "card/QDiskSystem.h"
#include "FirstVolumeTemplate.h"
#include "support/card/FormattedCard.h"
#include "platform/core/SystemError.h"
#include "support/Unprivileged.h"

// A card that may be read but not written: it opens and lists, a password is still checked, and
// every tool that would write to it answers that it is read-only and writes nothing at all.

namespace {

using cardtest::SparseCardImage;

constexpr uint32_t kFirmwareLength = 300000;
constexpr uint32_t kHeaderWord = 0x31415926;
constexpr uint32_t kExpectedWord = 0xC0DEF00D;
constexpr char16_t kPassword[] = u"abc";

// Cuts at the last slash, so "/a/b/card.img" gives "/a/b"; a path without a slash comes back
// whole.
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// A recorder card with a password, and the number of recordings the reader lists on it.
size_t PrepareCard(SparseCardImage& card)
{
    EXPECT_TRUE(cardtest::FormatRecorderCard(card));
    CDiskSystem disk;
    EXPECT_EQ(disk.SetPasswd(card.Drive(), u"", kPassword), kCardToolOk);
    QDiskSystem reader;
    EXPECT_EQ(reader.Init(static_cast<char16_t>(card.Letter()), 1), kDiskInitOk);
    EXPECT_FALSE(reader.IsReadOnly());
    const size_t listed = reader.GetFileEntryList().size();
    EXPECT_GT(listed, 0u);
    return listed;
}

// A failed ASSERT leaves only this helper, so the caller's later checks still run.
void ExpectReadable(const SparseCardImage& card, size_t listed)
{
    CDiskSystem disk;
    EXPECT_EQ(disk.CheckPassword(card.Drive(), kPassword), kCardToolOk);
    EXPECT_EQ(disk.CheckPassword(card.Drive(), u"wrong"), kCardToolWrongPassword);
    QDiskSystem reader;
    ASSERT_EQ(reader.Init(static_cast<char16_t>(card.Letter()), 1), kDiskInitOk);
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_EQ(reader.GetFileEntryList().size(), listed);
    QDiskFileIO file(&reader);
    ASSERT_NE(file.Open(u"PICT0001", u"r"), nullptr);
    char head[512];
    EXPECT_EQ(file.Read(head, sizeof(head)), static_cast<int32_t>(sizeof(head)));
    // The file works through the reader, so it is closed before the reader is released.
    file.Close();
    reader.Release();
    // The read-only state belongs to the open card and is gone after Release.
    EXPECT_FALSE(reader.IsReadOnly());
}

void ExpectEveryWriteRefused(const SparseCardImage& card)
{
    CDiskSystem disk;
    const char16_t* drive = card.Drive();
    EXPECT_EQ(disk.TimeZoneSetting(drive, 3), kCardToolReadOnly);
    EXPECT_EQ(disk.DeviceSetting(drive, 0, 0, 1, 1, 5, 6, 7), kCardToolReadOnly);
    EXPECT_EQ(disk.SetPasswd(drive, kPassword, u""), kCardToolReadOnly);
    std::vector<uint8_t> firmware(kFirmwareLength, 0x5A);
    std::memcpy(firmware.data(), "WZBOOT", 6);
    EXPECT_EQ(disk.FWUpdate(drive, firmware.data(), kFirmwareLength, kHeaderWord, kExpectedWord, 0), kCardToolReadOnly);
    EXPECT_EQ(disk.SDCardSpeedTest(drive, nullptr, 0), kCardToolReadOnly);
    // DoFormat answers only true or false and puts the reason in this variable.
    int error = 0;
    EXPECT_FALSE(disk.DoFormat(drive, kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr, 0, &error));
    EXPECT_EQ(error, kCardToolReadOnly);
    // DoRmvFormat reports its reason through the last system error, so that is cleared first; a
    // value left from an earlier call could otherwise pass the check.
    platform::SetLastError(platform::kErrorNone);
    EXPECT_FALSE(disk.DoRmvFormat(drive, nullptr, 0));
    EXPECT_EQ(platform::LastError(), platform::kErrorWriteProtect);
}

}  // namespace

TEST(ReadOnlyCard, AnImageRegisteredForReadingListsAndRefusesEveryWrite)
{
    SparseCardImage card(cardtest::kFourGiB);
    const size_t listed = PrepareCard(card);
    card.RegisterReadOnly(true);
    const std::string before = card.Snapshot();
    ExpectReadable(card, listed);
    ExpectEveryWriteRefused(card);
    EXPECT_EQ(card.Snapshot(), before);

    // Registered for writing again, the same card takes the time zone.
    card.RegisterReadOnly(false);
    CDiskSystem disk;
    // The call answers with the hours given, 3. The changed snapshot shows that the earlier
    // refusals came from the registration and not from the card's contents.
    EXPECT_EQ(disk.TimeZoneSetting(card.Drive(), 3), 3);
    EXPECT_NE(card.Snapshot(), before);
}

TEST(ReadOnlyCard, AnImageTheUserMayOnlyReadListsAndRefusesEveryWrite)
{
    SparseCardImage card(cardtest::kFourGiB);
    const size_t listed = PrepareCard(card);
    // The other user needs to get through the folder to reach the image at all; without this the
    // open would fail for the wrong reason.
    testsupport::OpenToEveryone(FolderOf(card.Path()));
    ASSERT_EQ(chmod(card.Path().c_str(), 0444), 0);
    const std::string before = card.Snapshot();
    // The superuser passes over file permission bits, so the checks have to run as an ordinary
    // user for mode 0444 to count.
    testsupport::RunUnprivileged([&] {
        ExpectReadable(card, listed);
        ExpectEveryWriteRefused(card);
    });
    EXPECT_EQ(card.Snapshot(), before);
}

// A card the user may not even read answers with the system's "access refused".
TEST(ReadOnlyCard, AnImageTheUserMayNotReadIsRefusedAccess)
{
    SparseCardImage card(cardtest::kFourGiB);
    ASSERT_TRUE(cardtest::FormatRecorderCard(card));
    testsupport::OpenToEveryone(FolderOf(card.Path()));
    ASSERT_EQ(chmod(card.Path().c_str(), 0), 0);
    testsupport::RunUnprivileged([&] {
        CDiskSystem disk;
        // The refusal comes from opening the image, ahead of any comparison of passwords; this
        // card was not even given one.
        EXPECT_EQ(disk.CheckPassword(card.Drive(), kPassword), kCardToolAccessRefused);
        QDiskSystem reader;
        EXPECT_EQ(reader.Init(static_cast<char16_t>(card.Letter()), 1), kDiskInitAccessDenied);
        EXPECT_FALSE(reader.IsInit());
    });
}

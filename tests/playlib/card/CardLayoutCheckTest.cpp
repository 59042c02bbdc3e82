#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/QDiskSystem.h"
#include "card/CardLayout.h"
#include "jobs/CardRecordingJobs.h"
#include "support/card/FormattedCard.h"
#include "support/card/LargeCard.h"
#include "support/card/SmallCard.h"
#include "support/AllocatedBytes.h"

using cardtest::kDataPartition;
using cardtest::kSmallCardDataArea;
using cardtest::PutLe16;
using cardtest::PutLe32;
using cardtest::SparseCardImage;
using testsupport::AllocatedBytes;

namespace {

using Sector = std::vector<uint8_t>;
using Damage = std::function<void(const SparseCardImage&)>;

struct DamageCase {
    std::string what;
    Damage damage;
    int expected;  // the reader's code
};

Damage AtSector(uint64_t address, std::function<void(Sector&)> change)
{
    return [address, change](const SparseCardImage& card) {
        Sector sector = card.Read(address, 512);
        change(sector);
        card.Write(address, sector);
    };
}
Damage DataBoot(std::function<void(Sector&)> change)
{
    return AtSector(kDataPartition, std::move(change));
}
Damage FirstBoot(std::function<void(Sector&)> change)
{
    return AtSector(0, std::move(change));
}
Damage TruncatedTo(uint64_t size)
{
    return [size](const SparseCardImage& card) { std::filesystem::resize_file(card.Path(), size); };
}
// Random bytes over the fields from byte 12, the same bytes every run.
Damage RandomFieldsFrom12(unsigned seed)
{
    return DataBoot([seed](Sector& s) {
        std::mt19937 random(seed);
        for (size_t i = 12; i < 36; ++i)
            s[i] = static_cast<uint8_t>(random());
    });
}
// The first volume turned into a FAT32 volume, still the recorder's, whose two FATs reach past
// the first firmware slot.
Damage FirstVolumeOverFirmwareSlots()
{
    return FirstBoot([](Sector& s) {
        std::fill(s.begin() + 36, s.begin() + 90, 0);
        PutLe16(s, 17, 0);
        PutLe16(s, 22, 0);
        PutLe32(s, 36, 0x20000);
        std::memcpy(&s[71], "VADO", 4);
        std::memcpy(&s[82], "FAT32   ", 8);
    });
}
// The data partition's reserved sectors changed by `sectors`, and the file table with its lock
// map, mark and settings sectors moved along: a layout consistent in itself, with its data area
// where the format would not put it on a card of this size.
Damage DataAreaMovedBy(int sectors)
{
    return [sectors](const SparseCardImage& card) {
        Sector boot = card.Read(kDataPartition, 512);
        PutLe16(boot, 14, static_cast<uint16_t>(cardtest::kSmallCardReservedSectors + sectors));
        card.Write(kDataPartition, boot);
        const uint64_t moved = kSmallCardDataArea + static_cast<int64_t>(sectors) * 512;
        const Sector table = card.Read(kSmallCardDataArea, kCardSettingOffset + 512);
        card.Write(kSmallCardDataArea, Sector(table.size(), 0));
        card.Write(moved, table);
    };
}
// Sector 0 becomes a master boot record with the given entries {first, count}; the first
// volume moves behind it to sector 1.
Damage MasterBootRecord(std::vector<std::pair<uint32_t, uint32_t>> entries, uint8_t status = 0)
{
    return [entries, status](const SparseCardImage& card) {
        card.Write(512, card.Read(0, 512));
        Sector mbr(512, 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            const size_t at = 446 + 16 * i;
            mbr[at] = status;
            mbr[at + 4] = 0x06;
            PutLe32(mbr, at + 8, entries[i].first);
            PutLe32(mbr, at + 12, entries[i].second);
        }
        mbr[510] = 0x55;
        mbr[511] = 0xAA;
        card.Write(0, mbr);
    };
}

// The damages of the reproduction and the generated table, on the small card whose
// data partition is 32,768 sectors with 123 reserved sectors and one FAT of 5.
std::vector<DamageCase> SmallCardDamages()
{
    const uint32_t deviceSectors = static_cast<uint32_t>(cardtest::kSmallCardBytes / 512);
    const uint32_t partitionSectors = deviceSectors - kVbrStartSector;
    std::vector<DamageCase> cases = {
        {"data partition: reserved sectors 0", DataBoot([](Sector& s) { PutLe16(s, 14, 0); }), kDiskInitBadVBR},
        {"data partition: reserved sectors 0xFFFF", DataBoot([](Sector& s) { PutLe16(s, 14, 0xFFFF); }),
         kDiskInitBadVBR},
        {"data partition: 255 FATs", DataBoot([](Sector& s) { s[16] = 255; }), kDiskInitBadVBR},
        {"data partition: no FAT", DataBoot([](Sector& s) { s[16] = 0; }), kDiskInitBadVBR},
        {"data partition: 3 FATs", DataBoot([](Sector& s) { s[16] = 3; }), kDiskInitBadVBR},
        {"data partition: 0 bytes per sector", DataBoot([](Sector& s) { PutLe16(s, 11, 0); }), kDiskInitBadVBR},
        {"data partition: 4096 bytes per sector", DataBoot([](Sector& s) { PutLe16(s, 11, 4096); }), kDiskInitBadVBR},
        {"data partition: no sectors per cluster", DataBoot([](Sector& s) { s[13] = 0; }), kDiskInitBadVBR},
        {"data partition: 3 sectors per cluster", DataBoot([](Sector& s) { s[13] = 3; }), kDiskInitBadVBR},
        {"data partition: 4 KiB clusters the reader does not use", DataBoot([](Sector& s) { s[13] = 8; }),
         kDiskInitBadVBR},
        {"data partition: media byte 0", DataBoot([](Sector& s) { s[21] = 0; }), kDiskInitBadVBR},
        {"data partition: root entries on FAT32", DataBoot([](Sector& s) { PutLe16(s, 17, 512); }), kDiskInitBadVBR},
        {"data partition: 16-bit total sectors", DataBoot([](Sector& s) { PutLe16(s, 19, 1000); }), kDiskInitBadVBR},
        {"data partition: 16-bit FAT size", DataBoot([](Sector& s) { PutLe16(s, 22, 8); }), kDiskInitBadVBR},
        {"data partition: FAT size 0", DataBoot([](Sector& s) { PutLe32(s, 36, 0); }), kDiskInitBadVBR},
        {"data partition: FAT too small for its clusters", DataBoot([](Sector& s) {
             PutLe16(s, 14, 127);
             PutLe32(s, 36, 1);
         }),
         kDiskInitBadVBR},
        {"data partition: root directory not at cluster 2", DataBoot([](Sector& s) { PutLe32(s, 44, 3); }),
         kDiskInitBadVBR},
        {"data partition: FSInfo beyond the reserved sectors", DataBoot([](Sector& s) { PutLe16(s, 48, 123); }),
         kDiskInitBadVBR},
        {"data partition: backup boot sector beyond the reserved sectors",
         DataBoot([](Sector& s) { PutLe16(s, 50, 123); }), kDiskInitBadVBR},
        {"data partition: larger than the device",
         DataBoot([partitionSectors](Sector& s) { PutLe32(s, 32, partitionSectors + 1); }), kDiskInitBadVBR},
        {"data partition: FATs fill it, no data area", DataBoot([](Sector& s) { PutLe32(s, 32, 128); }),
         kDiskInitBadVBR},
        {"data partition: FAT16 kind", DataBoot([](Sector& s) { std::memcpy(&s[54], "FAT16", 5); }), kDiskInitBadVBR},
        {"first volume: 1024 bytes per sector", FirstBoot([](Sector& s) { PutLe16(s, 11, 1024); }), kDiskInitBadVBR},
        {"first volume: no reserved sectors", FirstBoot([](Sector& s) { PutLe16(s, 14, 0); }), kDiskInitBadVBR},
        {"first volume: no FAT", FirstBoot([](Sector& s) { s[16] = 0; }), kDiskInitBadVBR},
        {"first volume: no root entries", FirstBoot([](Sector& s) { PutLe16(s, 17, 0); }), kDiskInitBadVBR},
        {"first volume: root directory ending inside a sector", FirstBoot([](Sector& s) { PutLe16(s, 17, 17); }),
         kDiskInitBadVBR},
        {"first volume: FAT32 whose FATs run over the firmware slots", FirstVolumeOverFirmwareSlots(), kDiskInitBadVBR},
        {"first volume: smaller than its own FATs", FirstBoot([](Sector& s) { PutLe32(s, 32, 50); }), kDiskInitBadVBR},
        {"first volume: larger than the device",
         FirstBoot([deviceSectors](Sector& s) { PutLe32(s, 32, deviceSectors + 1); }), kDiskInitBadVBR},
        {"partition entry past the device's end", MasterBootRecord({{1, deviceSectors}}), kDiskInitBadMBR},
        {"partition entry at sector 0", MasterBootRecord({{0, 100}}), kDiskInitBadMBR},
        {"partition entries overlapping", MasterBootRecord({{1, 0x3BFFF}, {0x3B000, 0x1000}}), kDiskInitBadMBR},
        {"partition entry of an unknown state", MasterBootRecord({{1, 0x3BFFF}}, 0x12), kDiskInitBadMBR},
        {"mark sector missing", AtSector(kSmallCardDataArea + 0x2200, [](Sector& s) { s.assign(512, 0); }),
         kDiskInitNoFileTable},
        {"mark naming another card size",
         AtSector(kSmallCardDataArea + 0x2200, [](Sector& s) { PutLe32(s, 2, 0x1000); }), kDiskInitNoFileTable},
        {"mark without its signature", AtSector(kSmallCardDataArea + 0x2200, [](Sector& s) { s[7] = 0; }),
         kDiskInitNoFileTable},
        {"image ending inside the FAT", TruncatedTo(kDataPartition + 125 * 512), kDiskInitBadVBR},
        {"image ending inside the recordings", TruncatedTo(kSmallCardDataArea + 0x10000), kDiskInitBadVBR},
        {"data area a cluster behind where the format puts it", DataAreaMovedBy(64), kDiskInitBadVBR},
        {"data area a cluster before where the format puts it", DataAreaMovedBy(-64), kDiskInitBadVBR},
        {"data area a sector behind where the format puts it", DataAreaMovedBy(1), kDiskInitBadVBR},
    };
    for (unsigned seed = 1; seed <= 4; ++seed)
        cases.push_back({"data partition: random bytes from byte 12, seed " + std::to_string(seed),
                         RandomFieldsFrom12(seed), kDiskInitBadVBR});
    return cases;
}

}  // namespace

// Every damaged layout is refused with the code of the damaged part, and opening it changes
// not a byte.
TEST(CardLayoutCheck, DamagedLayoutsAreRefusedAndLeftAsTheyWere)
{
    for (const DamageCase& c : SmallCardDamages()) {
        SCOPED_TRACE(c.what);
        SparseCardImage card(cardtest::kSmallCardBytes);
        cardtest::WriteSmallCard(card);
        c.damage(card);
        const std::string before = AllocatedBytes(card.Path());
        QDiskSystem disk;
        EXPECT_EQ(disk.Init(card.Letter(), 1), c.expected);
        EXPECT_FALSE(disk.IsInit());
        EXPECT_FALSE(disk.CheckedAreas());
        EXPECT_TRUE(AllocatedBytes(card.Path()) == before) << "the card changed";
    }
}

TEST(CardLayoutCheck, SoundLayoutsPass)
{
    const DamageCase cases[] = {
        {"the small card", nullptr, kDiskInitOk},
        {"behind a master boot record", MasterBootRecord({{1, 0x3BFFF}}, 0x80), kDiskInitOk},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        SparseCardImage card(cardtest::kSmallCardBytes);
        cardtest::WriteSmallCard(card);
        if (c.damage)
            c.damage(card);
        QDiskSystem disk;
        EXPECT_EQ(disk.Init(card.Letter(), 1), c.expected);
        EXPECT_TRUE(disk.CheckedAreas());
    }
}

// The recorder lays a card above the format's geometry table with reserved sectors of its own
// choosing; the check takes such a card by its own boot sector. At the table's largest size the
// same layout is not where the format puts the data area, and is refused.
TEST(CardLayoutCheck, TheFormatsPlaceBindsOnlyTheSizesItsTableCovers)
{
    const uint64_t tableEnd = VBR_START_ADDR + 0x8000000ull * 512;
    const DamageCase cases[] = {
        {"the table's largest card", nullptr, kDiskInitBadVBR},
        {"one MiB larger", nullptr, kDiskInitOk},
    };
    uint64_t bytes = tableEnd;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        SparseCardImage card(bytes);
        cardtest::WriteLargeRecorderCard(card, 2);
        const std::string before = AllocatedBytes(card.Path());
        QDiskSystem disk;
        EXPECT_EQ(disk.Init(card.Letter(), 1), c.expected);
        EXPECT_EQ(disk.GetFileEntryList().size(), c.expected == kDiskInitOk ? 2u : 0u);
        EXPECT_TRUE(AllocatedBytes(card.Path()) == before) << "the card changed";
        bytes += 1 << 20;
    }
}

namespace {

// A 4 GiB card laid out by the library's own format, as `ondra-card make` makes it.
class DamagedFormattedCardTest : public ::testing::Test {
protected:
    void Format()
    {
        card.reset();
        card = std::make_unique<SparseCardImage>(cardtest::kFourGiB);
        ASSERT_TRUE(cardtest::FormatRecorderCard(*card));
        dataArea = cardtest::DataAreaOf(*card);
    }
    // The answers of every writing tool of the library asked to write to the card, in order:
    // time zone, device settings, password, firmware upload, speed test.
    std::vector<int> WriterAnswers(CDiskSystem& tools) const
    {
        const char16_t* drive = card->Drive();
        std::vector<uint8_t> firmware(300000, 0);
        std::memcpy(firmware.data(), kFirmwareBootMark, std::strlen(kFirmwareBootMark));
        const int timeZone = tools.TimeZoneSetting(drive, 9);
        return {timeZone < 0 ? timeZone : kCardToolOk, tools.DeviceSetting(drive, 0, 0, 1, 1, 3, 3, 3),
                tools.SetPasswd(drive, u"", u"secret"), tools.FWUpdate(drive, firmware.data(), 300000, 1, 0, 0),
                tools.SDCardSpeedTest(drive, nullptr, 0)};
    }
    static void ExpectEachRefused(const std::vector<int>& answers)
    {
        for (size_t i = 0; i < answers.size(); ++i)
            EXPECT_NE(answers[i], kCardToolOk) << "writer " << i;
    }
    // Every writing tool of the library tried on the card, each refused; true when the card
    // kept every byte throughout.
    void ExpectEveryWriteRefused()
    {
        const std::string before = AllocatedBytes(card->Path());
        CDiskSystem tools;
        EXPECT_NE(QDiskSystem().Init(card->Letter(), 1), kDiskInitOk);
        ExpectEachRefused(WriterAnswers(tools));
        EXPECT_NE(tools.LastLayoutFault(), CardLayoutFault::None);
        EXPECT_NE(tools.CheckPassword(card->Drive(), u""), kCardToolOk);
        EXPECT_TRUE(AllocatedBytes(card->Path()) == before) << "the card changed";
    }
    // The jobs that write, asked for the first two listed recordings, each refused; the card
    // keeps every byte.
    void ExpectEveryJobRefused(QDiskSystem& disk, const std::vector<DirFileEntry>& list)
    {
        const std::string before = AllocatedBytes(card->Path());
        const GroupJobCallbacks callbacks;
        EXPECT_EQ(DeleteCardRecordings(disk, list, {0, 1}, callbacks), GroupJobResult::Failed);
        EXPECT_EQ(UnlockCardRecordings(disk, list, {0, 1}, callbacks), GroupJobResult::Failed);
        EXPECT_EQ(RepairCardRecordings(disk, list, {0, 1}, callbacks), GroupJobResult::Failed);
        EXPECT_TRUE(AllocatedBytes(card->Path()) == before) << "the card changed";
    }

    std::unique_ptr<SparseCardImage> card;
    uint64_t dataArea = 0;
};

}  // namespace

// The damages of the field report: one field of the data partition's boot sector changed on a
// formatted 4 GiB card, and more of the table. No tool writes a byte.
TEST_F(DamagedFormattedCardTest, NoToolWritesToADamagedCard)
{
    const std::vector<std::pair<std::string, std::function<Damage(uint64_t)>>> cases = {
        {"reserved sectors 0", [](uint64_t) { return DataBoot([](Sector& s) { PutLe16(s, 14, 0); }); }},
        {"FAT count 255", [](uint64_t) { return DataBoot([](Sector& s) { s[16] = 255; }); }},
        {"reserved sectors 0xFFFF", [](uint64_t) { return DataBoot([](Sector& s) { PutLe16(s, 14, 0xFFFF); }); }},
        {"random bytes at offset 12", [](uint64_t) { return RandomFieldsFrom12(12); }},
        {"mark sector moved away",
         [](uint64_t data) { return AtSector(data + 0x2200, [](Sector& s) { s.assign(512, 0); }); }},
        {"first volume's FATs over the firmware slots", [](uint64_t) { return FirstVolumeOverFirmwareSlots(); }},
        {"image ending inside the recordings", [](uint64_t) { return TruncatedTo(3ull << 30); }},
    };
    for (const auto& [what, damageAt] : cases) {
        SCOPED_TRACE(what);
        Format();
        damageAt(dataArea)(*card);
        ExpectEveryWriteRefused();
    }
}

// A card the reader lists but nothing may write: a partition table whose first entry names
// another start than sector 1, where the reader takes the first volume; one whose first entry
// starts there but is shorter than the volume; a recording whose chain in the FAT loops back
// into itself. The guard lets no write through and every tool and job refuses the card with
// the damaged part named.
TEST_F(DamagedFormattedCardTest, ACardReadButDamagedForWritesIsNeverWritten)
{
    const auto fatLoop = [](const SparseCardImage& image) {
        const Sector boot = image.Read(kDataPartition, 512);
        const uint64_t fat = kDataPartition + (boot[14] | boot[15] << 8) * 512ull;
        Sector entry(4, 0);
        PutLe32(entry, 0, 4100);
        image.Write(fat + 4200 * 4, entry);
    };
    const struct {
        const char* what;
        Damage damage;
        CardLayoutFault fault;
    } cases[] = {
        {"partition table naming sector 63", MasterBootRecord({{63, 0x3BFC1}}, 0x80), CardLayoutFault::PartitionTable},
        {"first partition shorter than the first volume", MasterBootRecord({{1, 64}}, 0x80),
         CardLayoutFault::PartitionTable},
        {"a recording's FAT chain looping back", fatLoop, CardLayoutFault::FileTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Format();
        c.damage(*card);
        const std::string before = AllocatedBytes(card->Path());
        QDiskSystem disk;
        ASSERT_EQ(disk.Init(card->Letter(), 1), kDiskInitOk);
        const std::vector<DirFileEntry> list = disk.GetFileEntryList();
        EXPECT_FALSE(list.empty());
        const auto areas = disk.CheckedAreas();
        ASSERT_TRUE(areas);
        EXPECT_EQ(areas->partitionTableAgrees, c.fault != CardLayoutFault::PartitionTable);
        EXPECT_EQ(areas->fileTableSound, c.fault != CardLayoutFault::FileTable);
        EXPECT_FALSE(CardWriteAllowed(&*areas, CardWritePurpose::Settings, areas->settingSector.begin, 512));
        EXPECT_FALSE(CardWriteAllowed(&*areas, CardWritePurpose::RootFile, areas->firstVolume.begin, 512));
        EXPECT_FALSE(CardWriteAllowed(&*areas, CardWritePurpose::RecordingData, areas->recordingData.begin, 512));

        CDiskSystem tools;
        ExpectEachRefused(WriterAnswers(tools));
        EXPECT_EQ(tools.LastLayoutFault(), c.fault);
        ExpectEveryJobRefused(disk, list);
        EXPECT_TRUE(AllocatedBytes(card->Path()) == before) << "the card changed";
    }
}

// A card damaged, or its label changed, after the reader listed it: the jobs check the layout
// again before they write, and refuse.
TEST_F(DamagedFormattedCardTest, JobsRefuseACardDamagedSinceItWasListed)
{
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"reserved sectors 0", DataBoot([](Sector& s) { PutLe16(s, 14, 0); })},
        {"first volume's label changed", [](const SparseCardImage& image) { image.Write(43, {'X'}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Format();
        QDiskSystem disk;
        ASSERT_EQ(disk.Init(card->Letter(), 1), kDiskInitOk);
        const std::vector<DirFileEntry> list = disk.GetFileEntryList();
        ASSERT_FALSE(list.empty());
        c.damage(*card);
        ExpectEveryJobRefused(disk, list);
    }
}

// A card not in the recorder's format: one byte of the first volume's label changed, or one
// plain FAT32 volume after the format's removal, the recorder's old data partition, file table
// and settings sector still in its free space. The reader refuses it as not formatted; every
// tool, the password check too, refuses it for the same reason, and not one byte changes.
TEST_F(DamagedFormattedCardTest, ACardNotInTheRecordersFormatIsNeverWritten)
{
    const auto removeFormat = [](const SparseCardImage& image) {
        ASSERT_TRUE(CDiskSystem().DoRmvFormat(image.Drive(), nullptr, 0));
    };
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"label byte 43 changed", [](const SparseCardImage& image) { image.Write(43, {'X'}); }},
        {"label byte 46 changed", [](const SparseCardImage& image) { image.Write(46, {'o'}); }},
        {"plain FAT32 volume", removeFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Format();
        c.damage(*card);
        ASSERT_EQ(card->Read(dataArea + kCardMarkOffset, 2), (Sector{'W', 'Z'})) << "the old mark is still there";
        const std::string before = AllocatedBytes(card->Path());
        EXPECT_EQ(QDiskSystem().Init(card->Letter(), 1), kDiskInitNotRecorderCard);
        CDiskSystem tools;
        EXPECT_EQ(WriterAnswers(tools), std::vector<int>(5, kCardToolNotInitialised));
        EXPECT_EQ(tools.LastLayoutFault(), CardLayoutFault::NotRecorderCard);
        EXPECT_EQ(tools.CheckPassword(card->Drive(), u""), kCardToolNotInitialised);
        EXPECT_EQ(tools.LastLayoutFault(), CardLayoutFault::NotRecorderCard);
        EXPECT_TRUE(AllocatedBytes(card->Path()) == before) << "the card changed";
    }
}

namespace {

CardAreas AreasOfSmallCard(const SparseCardImage& card)
{
    const auto read = [&card](uint64_t address, uint8_t* sector) {
        const Sector bytes = card.Read(address, 512);
        std::memcpy(sector, bytes.data(), 512);
        return bytes.size() == 512;
    };
    CardAreas areas;
    EXPECT_EQ(CheckCardLayout(read, cardtest::kSmallCardBytes, &areas), CardLayoutFault::None);
    return areas;
}

}  // namespace

// Each purpose writes only inside its own area of a sound card; one byte over the edge is refused.
TEST(CardWriteGuard, EachPurposeWritesOnlyInsideItsArea)
{
    SparseCardImage card(cardtest::kSmallCardBytes);
    cardtest::WriteSmallCard(card);
    const CardAreas areas = AreasOfSmallCard(card);
    const uint64_t settings = kSmallCardDataArea + kCardSettingOffset;
    const uint64_t lockMap = kSmallCardDataArea + kCardLockMapOffset;
    const uint64_t recordings = kSmallCardDataArea + kCardClusterSize;
    const uint64_t end = cardtest::kSmallCardBytes;
    // 32,768 partition sectors less 128 for the reserved sectors and the FAT, in 64-sector clusters.
    const uint64_t clustersEnd = kSmallCardDataArea + (32768 - 128) / 64 * uint64_t{kCardClusterSize};
    using P = CardWritePurpose;
    const struct {
        const char* what;
        P purpose;
        uint64_t address;
        uint64_t bytes;
        bool allowed;
    } cases[] = {
        {"settings sector", P::Settings, settings, 512, true},
        {"settings and the sector after", P::Settings, settings, 1024, false},
        {"settings at the mark sector", P::Settings, settings - 512, 512, false},
        {"password in the settings sector", P::Password, settings, 512, true},
        {"password in the lock map", P::Password, lockMap, 512, false},
        {"lock map", P::LockMap, lockMap, 512, true},
        {"lock map at the file table", P::LockMap, kSmallCardDataArea, 512, false},
        {"lock map in the data partition's boot sector", P::LockMap, kDataPartition, 512, false},
        {"firmware slot A, whole", P::FirmwareSlot, kFirmwareSlotA, kFirmwareSlotALength, true},
        {"firmware slot B, whole", P::FirmwareSlot, kFirmwareSlotB, kFirmwareSlotBLength, true},
        {"firmware running from slot A into slot B", P::FirmwareSlot, kFirmwareSlotB - 512, 1024, false},
        {"firmware running from slot B into the data partition", P::FirmwareSlot, kDataPartition - 512, 1024, false},
        {"firmware in the recordings", P::FirmwareSlot, recordings, 512, false},
        {"recording data at cluster 3", P::RecordingData, recordings, 512, true},
        {"recording data up to the last cluster", P::RecordingData, clustersEnd - 512, 512, true},
        {"recording data past the partition's last cluster", P::RecordingData, clustersEnd, 512, false},
        {"recording data in the root cluster", P::RecordingData, recordings - 512, 512, false},
        {"recording data in the settings sector", P::RecordingData, settings, 512, false},
        {"recording data in the FAT", P::RecordingData, kDataPartition + 124 * 512, 512, false},
        {"recording data past the device", P::RecordingData, end, 512, false},
        {"speed test rewriting sector 0", P::SpeedTest, 0, 512, true},
        {"speed test on a card too small for its area", P::SpeedTest, end - 512, 512, false},
        {"format over sector 0", P::Format, 0, 512, true},
        {"format over the data partition", P::Format, kDataPartition, 1 << 20, true},
        {"a range wrapping past 2^64", P::RecordingData, recordings, UINT64_MAX, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardWriteAllowed(&areas, c.purpose, c.address, c.bytes), c.allowed) << c.what;
    EXPECT_FALSE(CardWriteAllowed(nullptr, P::Settings, settings, 512)) << "no checked layout, no write";
    EXPECT_TRUE(CardWriteAllowed(nullptr, P::Format, 0, 512)) << "the format lays a new layout";
}

// The speed test's area is the last 128 MiB of a card large enough to keep it in the recordings.
TEST_F(DamagedFormattedCardTest, SpeedTestAreaIsTheCardsLast128MiB)
{
    Format();
    QDiskSystem disk;
    ASSERT_EQ(disk.Init(card->Letter(), 1), kDiskInitOk);
    const auto areas = disk.CheckedAreas();
    ASSERT_TRUE(areas);
    const uint64_t end = cardtest::kFourGiB;
    EXPECT_TRUE(CardWriteAllowed(&*areas, CardWritePurpose::SpeedTest, end - (128u << 20), 64 * 1024));
    EXPECT_FALSE(CardWriteAllowed(&*areas, CardWritePurpose::SpeedTest, end - (128u << 20) - 512, 512));
    EXPECT_FALSE(CardWriteAllowed(&*areas, CardWritePurpose::SpeedTest, 512, 512));
    EXPECT_EQ(areas->settingSector.begin, dataArea + kCardSettingOffset);
}

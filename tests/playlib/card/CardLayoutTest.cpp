/*
 * Checks how a boot sector is classified, how its label is recognised and where the data area
 * starts, using 512-byte sectors built in memory. BootSector supplies a minimal sector, and the
 * tests patch in only the fields a check depends on. The last test applies the same classifiers to
 * the built-in first-volume image and then checks its raw bytes, so template and parser must agree
 * on one layout.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "FirstVolumeTemplate.h"
#include "card/CardLayout.h"

namespace {

using Sector = std::array<uint8_t, 512>;

// Everything except the type text and the 55 AA signature stays zero, so a test must fill in any
// geometry it needs. The text is copied without its terminator.
Sector BootSector(size_t typeOffset, const char* type)
{
    Sector s{};
    std::memcpy(s.data() + typeOffset, type, std::strlen(type));
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}

TEST(CardLayout, KindsOfBothVolumes)
{
    struct Case {
        size_t offset;
        const char* text;
        FatKind firstVolume;
        FatKind dataPartition;
    };
    // Both position and text decide the kind: FAT32 counts at offset 82 but not at 54. VADO and
    // WZFAT are accepted as FAT32 for the data partition only; on the first volume they must stay
    // Unknown.
    const Case cases[] = {
        {54, "FAT12   ", FatKind::Fat12or16, FatKind::Fat12or16},
        {54, "FAT16   ", FatKind::Fat12or16, FatKind::Fat12or16},
        {82, "FAT32   ", FatKind::Fat32, FatKind::Fat32},
        {82, "VADO    ", FatKind::Unknown, FatKind::Fat32},
        {82, "WZFAT   ", FatKind::Unknown, FatKind::Fat32},
        {82, "NTFS    ", FatKind::Unknown, FatKind::Unknown},
        {54, "FAT32   ", FatKind::Unknown, FatKind::Unknown},
    };
    for (const Case& c : cases) {
        const Sector s = BootSector(c.offset, c.text);
        EXPECT_EQ(FirstVolumeKind(s.data()), c.firstVolume) << c.text << " at " << c.offset;
        EXPECT_EQ(DataPartitionKind(s.data()), c.dataPartition) << c.text << " at " << c.offset;
    }
}

TEST(CardLayout, RecorderLabelIsReadWhereTheKindPutsIt)
{
    Sector fat16 = BootSector(54, "FAT16   ");
    std::memcpy(fat16.data() + 43, "DADAROVAVAD", 11);
    EXPECT_FALSE(HasRecorderLabel(fat16.data(), FatKind::Fat12or16));
    std::memcpy(fat16.data() + 43, "VADO       ", 11);
    EXPECT_TRUE(HasRecorderLabel(fat16.data(), FatKind::Fat12or16));
    // The label just accepted sits at offset 43. Read as FAT32, the same sector is searched at 71,
    // where it holds zeros.
    EXPECT_FALSE(HasRecorderLabel(fat16.data(), FatKind::Fat32));

    Sector fat32 = BootSector(82, "FAT32   ");
    std::memcpy(fat32.data() + 71, "NO NAME    ", 11);
    EXPECT_FALSE(HasRecorderLabel(fat32.data(), FatKind::Fat32));
    // Differs from the FAT16 label above, so padding after VADO is not required for a match.
    std::memcpy(fat32.data() + 71, "VADOCARD   ", 11);
    EXPECT_TRUE(HasRecorderLabel(fat32.data(), FatKind::Fat32));
}

TEST(CardLayout, DataAreaOffsetFromTheDataPartitionBootSector)
{
    Sector fat32 = BootSector(82, "VADO    ");
    Fat32BootSector boot;
    std::memcpy(&boot, fat32.data(), sizeof boot);
    boot.bpb.bytesPerSector = 512;
    boot.bpb.reservedSectors = 32;
    boot.bpb.fatCount = 1;
    boot.fatSize32 = 992;
    // The struct is a separate copy, so each edit reaches the function only once it is copied back
    // into the sector.
    std::memcpy(fat32.data(), &boot, sizeof boot);
    EXPECT_EQ(CardDataAreaOffset(fat32.data()), (32u + 992u) * 512u);

    boot.fatSize32 = kMaxCardFat32Size + 1;
    std::memcpy(fat32.data(), &boot, sizeof boot);
    EXPECT_EQ(CardDataAreaOffset(fat32.data()), 0u) << "FAT size above the limit";

    // Restores a valid FAT size so that the sector size alone causes the refusal.
    boot.fatSize32 = 992;
    boot.bpb.bytesPerSector = 1024;
    std::memcpy(fat32.data(), &boot, sizeof boot);
    EXPECT_EQ(CardDataAreaOffset(fat32.data()), 0u) << "1,024 bytes per sector";

    Sector fat16 = BootSector(54, "FAT16   ");
    Fat16BootSector boot16;
    std::memcpy(&boot16, fat16.data(), sizeof boot16);
    boot16.bpb.bytesPerSector = 512;
    boot16.bpb.reservedSectors = 4;
    boot16.bpb.fatCount = 2;
    boot16.bpb.fatSize16 = 30;
    std::memcpy(fat16.data(), &boot16, sizeof boot16);
    // 4 reserved sectors plus 2 FATs of 30 make 64, so the offset is 32,768 bytes.
    EXPECT_EQ(CardDataAreaOffset(fat16.data()), 64u * 512u);

    const Sector unknown = BootSector(82, "NTFS    ");
    EXPECT_EQ(CardDataAreaOffset(unknown.data()), 0u);
}

TEST(CardLayout, FirstVolumeTemplateIsARecorderFat16Volume)
{
    ASSERT_EQ(kFirstVolumeTemplateSize, kFirstVolumeImageSize);
    const uint8_t* image = kFirstVolumeTemplate;
    Fat16BootSector boot;
    std::memcpy(&boot, image, sizeof boot);
    EXPECT_EQ(std::memcmp(boot.bpb.jump, "\xEB\x3C\x90", 3), 0);
    EXPECT_EQ(std::memcmp(boot.bpb.oemName, "W&Z TECH", 8), 0);
    // Unary plus passes a promoted temporary, so gtest neither binds a reference to the struct
    // field nor prints a byte-wide value as a character.
    EXPECT_EQ(+boot.bpb.bytesPerSector, 512);
    EXPECT_EQ(+boot.bpb.sectorsPerCluster, 32);
    EXPECT_EQ(+boot.bpb.reservedSectors, 4);
    EXPECT_EQ(+boot.bpb.fatCount, 2);
    EXPECT_EQ(+boot.bpb.rootEntries, 512);
    EXPECT_EQ(+boot.bpb.totalSectors16, 0);
    EXPECT_EQ(+boot.bpb.media, 0xF8);
    EXPECT_EQ(+boot.bpb.fatSize16, 30);
    EXPECT_EQ(+boot.bpb.sectorsPerTrack, 63);
    EXPECT_EQ(+boot.bpb.heads, 255);
    // 245,760 sectors do not fit in 16 bits, which is why totalSectors16 must be 0.
    EXPECT_EQ(+boot.bpb.totalSectors32, 245760u);
    EXPECT_EQ(+boot.bootSignature, 0x29);
    EXPECT_EQ(+boot.volumeId, 0u);
    EXPECT_EQ(std::memcmp(boot.volumeLabel, "VADO       ", 11), 0);
    EXPECT_TRUE(HasBootSignature(image));
    EXPECT_EQ(FirstVolumeKind(image), FatKind::Fat12or16);
    EXPECT_TRUE(HasRecorderLabel(image, FatKind::Fat12or16));

    // Both FATs start with the media and end-of-chain entries; the root directory with a
    // blank volume label; nothing else is set.
    const uint8_t fatHead[] = {0xF8, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(image + 4 * 512, fatHead, 4), 0);
    // The second FAT starts at 4 + 30 = 34 and the root directory at 34 + 30 = 64.
    EXPECT_EQ(std::memcmp(image + 34 * 512, fatHead, 4), 0);
    EXPECT_EQ(std::memcmp(image + 64 * 512, "           ", 11), 0);
    EXPECT_EQ(image[64 * 512 + 11], kAttrVolumeLabel);
    size_t nonZero = 0;
    for (size_t i = 512; i < kFirstVolumeTemplateSize; ++i)
        nonZero += image[i] != 0;
    // Counted from sector 1 on: four bytes per FAT head, eleven label spaces (0x20, so not zero)
    // and the attribute byte, 20 in total.
    EXPECT_EQ(nonZero, 4u + 4u + 11u + 1u);
}

}  // namespace

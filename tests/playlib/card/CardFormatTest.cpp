/*
 * Formats sparse card images with CDiskSystem and checks the raw bytes on them against the
 * recorder's layout. The geometry tests cover the two lookups that the layout rests on, and the
 * format tests then follow it through boot sectors, FAT, directory, lock map, mark and settings
 * sectors. Further tests cover removing the format, refused cards and arguments, and writes that
 * fail part-way. The last two put boot sectors of their own on the card and call PrepareDataArea
 * directly, between OpenDevice and Close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

#include "card/CDiskSystem.h"
#include "platform/core/CardGeometry.h"
#include "card/TimeZoneHours.h"
#include "FirstVolumeTemplate.h"
#include "card/CardLayout.h"
#include "support/card/SparseCardImage.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/File.h"
#include "platform/core/RawDevice.h"

using platform::CardGeometry;
using platform::FatReservedSectors;
using platform::LookupCardGeometry;

namespace {

using cardtest::Le16;
using cardtest::Le32;
using cardtest::SparseCardImage;
using cardtest::Text;

constexpr uint64_t kGiB = 1ull << 30;

// The callback's user value carries the address of a vector<int>, which must outlive the call that
// reports the progress.
void RecordProgress(uintptr_t user, int32_t percent)
{
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

// Without a progress vector both the callback and its user value are null, so RecordProgress never
// sees a null address.
bool Format(CDiskSystem& disk, const SparseCardImage& card, int& error, std::vector<int>* progress = nullptr)
{
    return disk.DoFormat(card.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize,
                         progress ? RecordProgress : nullptr, reinterpret_cast<uintptr_t>(progress), &error);
}

// The format copies the running program onto the card, so the test executable's own bytes are what
// the copy is compared with.
std::vector<uint8_t> ProgramBytes()
{
    std::ifstream in(platform::ProgramPath(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
// name.
std::string ProgramName()
{
    const std::string path = platform::ProgramPath();
    return path.substr(path.rfind('/') + 1);
}

TEST(CardGeometry, TableBoundaries)
{
    struct Case {
        uint64_t sectors;
        bool known;
        uint8_t heads;
        uint8_t sectorsPerTrack;
    };
    // The upper limits belong to their row: 4,096 sectors still give 2 heads, and 4,097 give 4.
    // The last known size is 0x8000000 sectors, and one sector more is refused.
    const Case cases[] = {
        {4096, true, 2, 16},      {4097, true, 4, 16},       {0x8000, true, 4, 16},     {0x10000, true, 8, 16},
        {0x20000, true, 8, 32},   {0x80000, true, 16, 32},   {0x100000, true, 16, 63},  {0x200000, true, 33, 63},
        {0x400000, true, 66, 63}, {0x800000, true, 132, 63}, {0x800001, true, 128, 32}, {0x8000000, true, 128, 32},
        {0x8000001, false, 0, 0}, {1ull << 40, false, 0, 0},
    };
    for (const Case& c : cases) {
        CardGeometry geometry;
        EXPECT_EQ(LookupCardGeometry(c.sectors, geometry), c.known) << c.sectors;
        if (!c.known)
            continue;
        EXPECT_EQ(geometry.heads, c.heads) << c.sectors;
        EXPECT_EQ(geometry.sectorsPerTrack, c.sectorsPerTrack) << c.sectors;
        // Cylinders are rounded down: 0x100000 sectors at 16 x 63 = 1,008 per cylinder give 1,040,
        // and the 256 sectors left over are dropped.
        EXPECT_EQ(geometry.cylinders, c.sectors / (c.heads * c.sectorsPerTrack)) << c.sectors;
    }
}

TEST(CardGeometry, ReservedSectorsPutTheDataAreaOnAClusterBoundary)
{
    struct Case {
        uint32_t sectorsPerCluster;
        uint32_t fatSectors;
        uint32_t reserved;
    };
    // The reserved sectors fill the FAT up to a whole cluster but must number at least 8. With 121
    // FAT sectors 7 would do for the boundary, which is too few, so a cluster is added: 71. With
    // 8,188 FAT sectors and 8-sector clusters, 4 becomes 12 in the same way.
    const Case cases[] = {
        {64, 121, 71},      // 121 + 7 is a whole cluster already
        {64, 992, 32},      // the 4 GiB card's recorder volume
        {64, 50, 78},       // small FATs: one cluster more
        {8, 2 * 4094, 12},  // a plain 2 GiB volume
    };
    for (const Case& c : cases) {
        const uint32_t reserved = FatReservedSectors(c.sectorsPerCluster, c.fatSectors);
        EXPECT_EQ(reserved, c.reserved) << c.sectorsPerCluster << " " << c.fatSectors;
        EXPECT_EQ((reserved + c.fatSectors) % c.sectorsPerCluster, 0u);
        EXPECT_GE(reserved, 8u) << "room for the boot sector's backup and its FSInfo";
    }
}

TEST(CardFormat, FourGiBCardGetsTheRecorderLayout)
{
    SparseCardImage card(4 * kGiB);
    // Old contents that the format must clear: a recording's first sector and a lock map.
    const uint64_t dataArea = VBR_START_ADDR + (32 + 992) * 512ull;
    card.Write(CardClusterAddress(dataArea, 3), std::vector<uint8_t>(512, 0x5A));
    card.Write(dataArea + kCardLockMapOffset, std::vector<uint8_t>(512, 0x0A));

    CDiskSystem disk;
    std::vector<int> progress;
    // Starts at a value other than success, so that the zero expected below must have been written
    // by DoFormat.
    int error = 99;
    ASSERT_TRUE(Format(disk, card, error, &progress));
    EXPECT_EQ(error, 0);

    EXPECT_EQ(disk.Heads(), 132);
    EXPECT_EQ(disk.SectorsPerTrack(), 63);
    EXPECT_EQ(disk.RecordingCount(), 30u);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 5);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // The first volume: the template, sized to the card, labelled for the reader.
    const auto first = card.Read(0, kFirstVolumeTemplateSize);
    EXPECT_EQ(Le32(first, 32), card.Sectors());
    // Of the template's boot sector, the bytes from offset 36 on must come through unchanged; the
    // card's size goes into the four bytes before them.
    EXPECT_EQ(std::memcmp(first.data() + 36, kFirstVolumeTemplate + 36, 512 - 36), 0);
    EXPECT_EQ(FirstVolumeKind(first.data()), FatKind::Fat12or16);
    EXPECT_TRUE(HasRecorderLabel(first.data(), FatKind::Fat12or16));

    // The data partition's boot sector, its backup and FSInfo.
    const auto boot = card.Read(VBR_START_ADDR, 8 * 512);
    EXPECT_EQ(boot[0], 0xE9);
    EXPECT_EQ(Le16(boot, 11), 512);
    EXPECT_EQ(boot[13], 64);
    EXPECT_EQ(Le16(boot, 14), 32);
    EXPECT_EQ(boot[16], 1);
    EXPECT_EQ(boot[21], 0xF8);
    EXPECT_EQ(Le16(boot, 24), 63);
    EXPECT_EQ(Le16(boot, 26), 132);
    // The partition's 8,388,608 - 262,144 = 8,126,464 sectors are cut to whole cylinders of 132 x
    // 63 = 8,316 sectors: 977 x 8,316 = 8,124,732.
    EXPECT_EQ(Le32(boot, 32), 8124732u);
    EXPECT_EQ(Le32(boot, 36), 992u);
    EXPECT_EQ(Le32(boot, 44), 2u);
    EXPECT_EQ(Le16(boot, 48), 1);
    EXPECT_EQ(Le16(boot, 50), 6);
    EXPECT_EQ(Le32(boot, 67), 0x12345678u);
    // The label has NUL bytes inside its 11 characters, so the expected string in the next check
    // is built with an explicit length; from the literal alone it would end after NO NAME.
    EXPECT_EQ(Text(boot, 71, 11), std::string("NO NAME\0\0\0\0", 11));
    EXPECT_EQ(Text(boot, 82, 8), "VADO    ");
    EXPECT_TRUE(HasBootSignature(boot.data()));
    // The type text is not one of the usual FAT names, yet the partition must still be recognised
    // as FAT32.
    EXPECT_EQ(DataPartitionKind(boot.data()), FatKind::Fat32);
    EXPECT_EQ(CardDataAreaOffset(boot.data()), (32u + 992u) * 512u);
    EXPECT_TRUE(std::equal(boot.begin(), boot.begin() + 512, boot.begin() + 6 * 512)) << "backup boot sector";
    // The FSInfo sector follows the boot sector, and its backup follows the backup boot sector in
    // sector 6, hence sectors 1 and 7.
    for (const size_t info : {512u, 7u * 512u}) {
        EXPECT_EQ(Text(boot, info, 4), "RRaA");
        EXPECT_EQ(Text(boot, info + 484, 4), "rrAa");
        EXPECT_EQ(Le32(boot, info + 488), 0xFFFFFFFFu);
        EXPECT_EQ(Le32(boot, info + 492), 2u);
    }

    // Thirty recordings, then nothing.
    const auto root = card.Read(dataArea, kCardRootDirBytes + 3 * 512);
    for (uint32_t i = 1; i <= 30; ++i) {
        const size_t at = (i - 1) * 32;
        char name[9];
        std::snprintf(name, sizeof name, "PICT%04u", i);
        EXPECT_EQ(Text(root, at, 11), std::string(name) + "AVI");
        EXPECT_EQ(root[at + 11], 0x20);
        // The first cluster is split into two 16-bit halves. Recording 17 starts at 3 + 4,096 x 16
        // = 65,539, the first to need the high half: high 1, low 3.
        const uint32_t cluster = static_cast<uint32_t>(Le16(root, at + 20)) << 16 | Le16(root, at + 26);
        EXPECT_EQ(cluster, 3 + 4096 * (i - 1));
        // 0x8000000 bytes are 128 MiB, which is 4,096 clusters of 32 KiB. The directory thus gives
        // the recording its full length from the start.
        EXPECT_EQ(Le32(root, at + 28), 0x8000000u);
    }
    EXPECT_TRUE(
        std::all_of(root.begin() + 30 * 32, root.begin() + kCardRootDirBytes, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(root.begin() + kCardLockMapOffset, root.begin() + kCardLockMapOffset + 512, [](uint8_t b) {
        return b == 0;
    })) << "lock map cleared";
    EXPECT_EQ(Text(root, kCardMarkOffset, 2), "WZ");
    // The mark holds the partition's size before it is cut to whole cylinders, so it differs from
    // the total in the boot sector: 8,126,464 against 8,124,732.
    EXPECT_EQ(Le32(root, kCardMarkOffset + 2), card.Sectors() - 0x40000);
    EXPECT_EQ(root[kCardMarkOffset + 6], 0xAA);
    EXPECT_EQ(root[kCardMarkOffset + 7], 0x55);
    EXPECT_EQ(root[kCardSettingOffset + 40], 'U');
    EXPECT_EQ(static_cast<int8_t>(root[kCardSettingOffset + 41]), ComputerTimeZoneHours());
    EXPECT_TRUE(std::all_of(root.begin() + kCardSettingOffset, root.begin() + kCardSettingOffset + 40, [](uint8_t b) {
        return b == 0;
    })) << "no password";

    // FAT chains: each recording's 4,096 clusters in order, ended; nothing after the last one.
    const auto fat = card.Read(VBR_START_ADDR + 32 * 512, 992 * 512);
    // Entries 0 and 1 are reserved in a FAT. Entry 2 is the root directory, a chain of a single
    // cluster, which is why the recordings begin at cluster 3.
    EXPECT_EQ(Le32(fat, 0), 0x0FFFFFF8u);
    EXPECT_EQ(Le32(fat, 4), 0x0FFFFFFFu);
    EXPECT_EQ(Le32(fat, 8), 0x0FFFFFFFu);
    // Each chain is sampled at its first link, its last link and its end mark. For the first
    // recording these are entries 3, 4,097 and 4,098; the second begins at 4,099.
    for (uint32_t i = 0; i < 30; ++i) {
        const uint32_t firstCluster = 3 + 4096 * i;
        EXPECT_EQ(Le32(fat, firstCluster * 4), firstCluster + 1);
        EXPECT_EQ(Le32(fat, (firstCluster + 4094) * 4), firstCluster + 4095);
        EXPECT_EQ(Le32(fat, (firstCluster + 4095) * 4), 0x0FFFFFFFu);
    }
    // Cluster 122,883 lies in the data area, but the clusters left there are too few for a 31st
    // recording, so its entry stays free.
    EXPECT_EQ(Le32(fat, (3 + 4096 * 30) * 4), 0u);

    // Each recording's first sector is cleared; both firmware slots start with a sector of 0xFF.
    const auto recording = card.Read(CardClusterAddress(dataArea, 3), 512);
    // This sector was filled with 0x5A before the format, so the zeros here were written by it.
    EXPECT_TRUE(std::all_of(recording.begin(), recording.end(), [](uint8_t b) { return b == 0; }));
    for (const uint64_t slot : {kFirmwareSlotA, kFirmwareSlotB}) {
        const auto header = card.Read(slot, 512);
        EXPECT_TRUE(std::all_of(header.begin(), header.end(), [](uint8_t b) { return b == 0xFF; })) << slot;
    }

    // The program's copy in the first volume's root.
    const auto volume = platform::RawDevice::OpenVolume(card.Letter(), platform::RawDevice::kRead);
    ASSERT_TRUE(volume);
    const auto firstRoot = platform::FatRootDirectory::Open(*volume);
    ASSERT_TRUE(firstRoot);
    std::vector<uint8_t> copy;
    ASSERT_TRUE(firstRoot->ReadFile(ProgramName(), SIZE_MAX, copy));
    EXPECT_EQ(copy, ProgramBytes());
}

TEST(CardFormat, RecordingCountFollowsTheCardUpToTheDirectory)
{
    struct Case {
        const char* what;
        uint64_t bytes;
        uint8_t heads;
        uint8_t sectorsPerTrack;
        uint32_t recordings;
    };
    // The 16 GB card has 30,987,856 partition sectors, cut to 7,565 cylinders of 4,096. That makes
    // about 484,100 data clusters, enough for 118 recordings of 4,096. On the larger card the
    // directory sets the limit: 256 entries of 32 bytes fill its 8,192 bytes.
    const Case cases[] = {
        {"16 GB card", 16000000000ull, 128, 32, 118},
        // Room for more than 300 recordings, but the directory ends at the lock map.
        {"40 GiB card", 40 * kGiB, 128, 32, 256},
    };
    for (const Case& c : cases) {
        SparseCardImage card(c.bytes);
        CDiskSystem disk;
        int error = 99;
        ASSERT_TRUE(Format(disk, card, error)) << c.what;
        EXPECT_EQ(error, 0) << c.what;
        EXPECT_EQ(disk.Heads(), c.heads) << c.what;
        EXPECT_EQ(disk.SectorsPerTrack(), c.sectorsPerTrack) << c.what;
        EXPECT_EQ(disk.RecordingCount(), c.recordings) << c.what;
        const auto boot = card.Read(VBR_START_ADDR, 512);
        // Whole cylinders of heads x sectors per track.
        const uint64_t partition = card.Sectors() - 0x40000;
        const uint32_t cylinder = c.heads * c.sectorsPerTrack;
        EXPECT_EQ(Le32(boot, 32), partition / cylinder * cylinder) << c.what;

        const uint64_t dataArea = VBR_START_ADDR + CardDataAreaOffset(boot.data());
        const auto area = card.Read(dataArea, kCardRootDirBytes + 3 * 512);
        const size_t last = (c.recordings - 1) * 32;
        char name[9];
        std::snprintf(name, sizeof name, "PICT%04u", c.recordings);
        EXPECT_EQ(Text(area, last, 8), name) << c.what;
        // With a full directory the next 32 bytes already belong to the lock map, so the check for
        // an empty entry applies only below the maximum.
        if (c.recordings < kMaxRecordings) {
            EXPECT_EQ(area[last + 32], 0) << c.what;
        }
        EXPECT_EQ(Text(area, kCardMarkOffset, 2), "WZ") << c.what << ": mark sector intact";
        EXPECT_EQ(area[kCardSettingOffset + 40], 'U') << c.what;
        // For 118 recordings this is cluster 3 + 483,328 = 483,331, the one right after the last
        // chain's end.
        const uint32_t afterLast = 3 + 4096 * c.recordings;
        const auto fatEntry = card.Read(VBR_START_ADDR + Le16(boot, 14) * 512ull + afterLast * 4ull, 4);
        EXPECT_EQ(Le32(fatEntry, 0), 0u) << c.what << ": no chain beyond the last recording";
    }
}

TEST(CardFormat, TwoGiBCardIsRefusedButCanBeUnformatted)
{
    SparseCardImage card(2 * kGiB);
    CDiskSystem disk;
    int error = 0;
    EXPECT_FALSE(Format(disk, card, error));
    // A card that is too small has its own error code, apart from the -1 of the other failures
    // tested here.
    EXPECT_EQ(error, -8);
    const auto untouched = card.Read(0, 512);
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint8_t b) { return b == 0; }));

    std::vector<int> progress;
    // Removing the format needs no recorder layout on the card: this one is still blank.
    ASSERT_TRUE(disk.DoRmvFormat(card.Drive(), RecordProgress, reinterpret_cast<uintptr_t>(&progress)));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const auto boot = card.Read(0, 512);
    EXPECT_EQ(boot[13], 8);
    EXPECT_EQ(boot[16], 2);
    EXPECT_EQ(Text(boot, 82, 8), "FAT32   ");
    EXPECT_TRUE(HasBootSignature(boot.data()));
    EXPECT_EQ(FirstVolumeKind(boot.data()), FatKind::Fat32);
    EXPECT_FALSE(HasRecorderLabel(boot.data(), FatKind::Fat32));
    // The plain volume has two FATs and clusters of 8 sectors, so the reserved sectors and both
    // FATs together must divide by 8.
    EXPECT_EQ((Le16(boot, 14) + 2 * Le32(boot, 36)) % 8, 0u) << "data area on a cluster boundary";
}

TEST(CardFormat, UnformattingARecorderCardLeavesOnePlainVolume)
{
    SparseCardImage card(4 * kGiB);
    CDiskSystem disk;
    int error = 0;
    ASSERT_TRUE(Format(disk, card, error));
    ASSERT_TRUE(disk.DoRmvFormat(card.Drive(), nullptr, 0));
    const auto boot = card.Read(0, 512);
    EXPECT_EQ(Text(boot, 82, 8), "FAT32   ");
    EXPECT_EQ(FirstVolumeKind(boot.data()), FatKind::Fat32);
    EXPECT_FALSE(HasRecorderLabel(boot.data(), FatKind::Fat32));
    // The volume's own boot sector lies in sector 0, with its total sector count at offset 32,
    // rather than a partition table pointing to a volume further on.
    EXPECT_NE(Le32(boot, 32), 0u) << "no master boot record";
}

TEST(CardFormat, CardsBeyondTheGeometryTableAreRefused)
{
    // 64 GiB + 128 MiB + one sector: the recorder volume's table lookup fails; the plain one too.
    SparseCardImage card((0x8000000ull + 0x40000 + 1) * 512);
    CDiskSystem disk;
    int error = 0;
    // Less the 0x40000 sectors before the data partition, 0x8000001 remain, one more than the
    // table's largest entry.
    EXPECT_FALSE(Format(disk, card, error));
    EXPECT_EQ(error, -1);
    EXPECT_FALSE(disk.DoRmvFormat(card.Drive(), nullptr, 0));
}

TEST(CardFormat, BadArgumentsWriteNothing)
{
    SparseCardImage card(4 * kGiB);
    CDiskSystem disk;
    struct Case {
        const char* what;
        const char16_t* drive;
        const uint8_t* image;
        uint32_t length;
    };
    const char16_t unknownDrive[] = u"Q:\\";
    // A first volume of 512-byte clusters and a one-sector FAT has room for 254 sectors, less
    // than this program, which the format puts there.
    std::vector<uint8_t> cramped(kFirstVolumeTemplate, kFirstVolumeTemplate + kFirstVolumeTemplateSize);
    // Byte 13 is the sectors per cluster, bytes 22 and 23 the FAT size, low byte first. The 254
    // clusters then hold 130,048 bytes.
    cramped[13] = 1;
    cramped[22] = 1;
    cramped[23] = 0;
    const Case cases[] = {
        {"no drive", nullptr, kFirstVolumeTemplate, kFirstVolumeTemplateSize},
        {"empty drive", u"", kFirstVolumeTemplate, kFirstVolumeTemplateSize},
        {"unknown drive", unknownDrive, kFirstVolumeTemplate, kFirstVolumeTemplateSize},
        {"no image", card.Drive(), nullptr, kFirstVolumeTemplateSize},
        {"image shorter than its boot sector", card.Drive(), kFirstVolumeTemplate, 256},
        {"first volume too small for the program", card.Drive(), cramped.data(), kFirstVolumeTemplateSize},
    };
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_FALSE(disk.DoFormat(c.drive, c.image, c.length, nullptr, 0, &error)) << c.what;
        EXPECT_EQ(error, -1) << c.what;
    }
    // One card serves the whole table, so sector 0 must still be blank after the last case. The
    // program's size therefore has to be checked before the first volume is written.
    const auto start = card.Read(0, 512);
    EXPECT_TRUE(std::all_of(start.begin(), start.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(disk.DoRmvFormat(unknownDrive, nullptr, 0));
}

// Writes beyond a file-size limit fail, which stands for a card that fails part-way.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored
    // the write fails with an error instead, which the format can report. Only the soft limit is
    // lowered, because a process without privileges could not raise a lowered hard limit again.
    // Both settings hold for the whole process.
    explicit FileSizeLimit(uint64_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so that no write can meet it once the signal has its old
        // handler again.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST(CardFormat, AnyFailedWriteFailsTheFormat)
{
    const uint64_t dataArea = VBR_START_ADDR + (32 + 992) * 512ull;
    struct Case {
        const char* what;
        uint64_t limit;
    };
    // Each limit lets the format get as far as the named part and then fail. The last lies at the
    // first cluster of the eleventh recording, 3 + 4,096 x 10, so ten recordings can still be
    // cleared before a write fails.
    const Case cases[] = {
        {"first volume", 4096},
        {"reserved sectors", VBR_START_ADDR},
        {"FAT", VBR_START_ADDR + 32 * 512 + 4096},
        {"root cluster", dataArea + 4096},
        {"recordings", CardClusterAddress(dataArea, 3 + 4096 * 10)},
    };
    for (const Case& c : cases) {
        // The card is made before the limit is set, since giving a file its size is bound by the
        // same limit.
        SparseCardImage card(4 * kGiB);
        CDiskSystem disk;
        int error = 0;
        bool formatted = true;
        {
            // Lives only for the format: the limit is lifted before results are reported and the
            // next card is made.
            FileSizeLimit limit(c.limit);
            formatted = Format(disk, card, error);
        }
        EXPECT_FALSE(formatted) << c.what;
        EXPECT_EQ(error, -1) << c.what;
    }
}

TEST(CardFormat, DataAreaPreparationReadsTheBootSectorWithCare)
{
    SparseCardImage card(4 * kGiB);
    CDiskSystem disk;
    int error = 0;
    ASSERT_TRUE(Format(disk, card, error));
    const auto good = card.Read(VBR_START_ADDR, 512);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        uint64_t offset;
    };
    // An offset of 0 means that the boot sector was refused. Each case spoils one property of the
    // sector, apart from the zeroed one, and starts from a copy of the good sector. The FAT size
    // case sets 0x100000 sectors in place of 992.
    const Case cases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, (32 + 992) * 512ull},
        {"zeroed", [](std::vector<uint8_t>& s) { std::fill(s.begin(), s.end(), 0); }, 0},
        {"no signature", [](std::vector<uint8_t>& s) { s[511] = 0; }, 0},
        {"1,024 bytes per sector",
         [](std::vector<uint8_t>& s) {
             s[11] = 0;
             s[12] = 4;
         },
         0},
        {"FAT size above the limit",
         [](std::vector<uint8_t>& s) {
             s[36] = 0;
             s[37] = 0;
             s[38] = 0x10;
         },
         0},
        {"no sectors per cluster", [](std::vector<uint8_t>& s) { s[13] = 0; }, 0},
        {"unknown type", [](std::vector<uint8_t>& s) { std::memcpy(s.data() + 82, "NTFS    ", 8); }, 0},
        {"total below the FATs", [](std::vector<uint8_t>& s) { std::memset(s.data() + 32, 0, 4); }, 0},
    };
    for (const Case& c : cases) {
        auto sector = good;
        c.damage(sector);
        card.Write(VBR_START_ADDR, sector);
        // The device is opened after the damaged sector is written and closed again in each round,
        // so PrepareDataArea works on this case's sector.
        ASSERT_TRUE(disk.OpenDevice(card.PhysicalNumber(), kDeviceReadWrite)) << c.what;
        EXPECT_EQ(disk.PrepareDataArea(card.Sectors(), false), c.offset) << c.what;
        disk.Close();
    }
}

TEST(CardFormat, OnlyRecordingsWhollyInsideTheDataAreaAreLaidOut)
{
    // A data partition whose data area is an exact multiple of 128 MiB (two recordings' worth):
    // the second recording would need the cluster after the data area.
    struct Case {
        const char* what;
        uint32_t fatSize;
        uint32_t dataClusters;
        uint32_t recordings;
    };
    // Data clusters are numbered from 2, and the second recording takes 4,099 to 8,194. With 8,192
    // clusters the last is 8,193, one short; with 8,193 it fits. In the third case there are
    // clusters enough, but 40 FAT sectors hold 5,120 entries, so only the first recording, which
    // ends at 4,098, can be chained.
    const Case cases[] = {
        {"exactly two recordings of clusters", 100, 2 * 4096, 1},
        {"one cluster more", 100, 2 * 4096 + 1, 2},
        {"FAT too small for the clusters", 40, 3 * 4096, 1},
    };
    for (const Case& c : cases) {
        const uint32_t reserved = 100;
        const uint32_t total = reserved + c.fatSize + c.dataClusters * 64;
        // The card ends one sector after the partition, so the partition's total lies within the
        // device.
        SparseCardImage card(VBR_START_ADDR + static_cast<uint64_t>(total) * 512 + 512);
        Fat32BootSector boot{};
        boot.bpb.bytesPerSector = 512;
        boot.bpb.sectorsPerCluster = 64;
        boot.bpb.reservedSectors = reserved;
        boot.bpb.fatCount = 1;
        boot.bpb.totalSectors32 = total;
        boot.fatSize32 = c.fatSize;
        std::memcpy(boot.fsType, "VADO    ", 8);
        boot.signature[0] = 0x55;
        boot.signature[1] = 0xAA;
        std::vector<uint8_t> sector(512);
        // The sector is a zeroed 512-byte buffer, and the structure copied over its start must not
        // be larger than that.
        std::memcpy(sector.data(), &boot, sizeof boot);
        card.Write(VBR_START_ADDR, sector);

        CDiskSystem disk;
        ASSERT_TRUE(disk.OpenDevice(card.PhysicalNumber(), kDeviceReadWrite)) << c.what;
        EXPECT_EQ(disk.PrepareDataArea(card.Sectors(), true), (reserved + c.fatSize) * 512ull) << c.what;
        disk.Close();
        // The count is read after Close, so closing the device must not reset it.
        EXPECT_EQ(disk.RecordingCount(), c.recordings) << c.what;
        const auto fat = card.Read(VBR_START_ADDR + reserved * 512ull, c.fatSize * 512);
        // The last cluster of the last recording: 4,098 for one recording, 8,194 for two. It must
        // hold the end mark, and the entry after it must be free.
        const uint32_t lastOfLaidOut = 2 + 4096 * c.recordings;
        EXPECT_EQ(Le32(fat, lastOfLaidOut * 4), 0x0FFFFFFFu) << c.what;
        // Keeps the lookup inside the bytes read. With 40 FAT sectors there are 20,480 bytes, and
        // entry 4,099 lies at 16,396.
        if ((lastOfLaidOut + 1) * 4 < fat.size()) {
            EXPECT_EQ(Le32(fat, (lastOfLaidOut + 1) * 4), 0u) << c.what;
        }
    }
}

}  // namespace

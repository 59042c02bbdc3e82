/*
 * Exercises FatRootDirectory on small FAT12 and FAT16 images in a temporary folder. FatVolume lays
 * down a boot sector and the head of both FATs, registers the image with DriveTable for a drive
 * letter and opens it through RawDevice; FatRootDirectory then lists, reads and writes files on
 * that device. Damage goes straight into the image with WriteAt while no device is open on it, and
 * ReadAt fetches raw bytes to compare, so a refused write shows if it changed anything. The last
 * tests cover boot sectors that are refused and card files reached by drive letter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/CardRootFile.h"
#include "platform/core/DriveTable.h"
#include "platform/core/FatRecords.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/RawDevice.h"
#include "platform/core/SystemError.h"
#include "support/TempDir.h"

namespace {

using platform::FatRootDirectory;
using platform::RawDevice;

// The tests that read a file back take any size; the caps have tests of their own.
constexpr size_t kAnySize = SIZE_MAX;

// Sizes from which an image is laid out: one boot sector, two FATs, the root directory at 32 bytes
// an entry, then the clusters. The FAT12 shape starts its data at sector 1 + 2 * 3 + 64 * 32 / 512
// = 11 and has (2000 - 11) / 2 = 994 whole clusters; the FAT16 shape starts at sector 17 and has
// 495.
struct VolumeShape {
    const char* label;
    // Eight characters, padded with spaces. The helpers below choose 12-bit or 16-bit FAT entries
    // by the character at index 4, '2' or '6'.
    const char* fsType;
    uint16_t totalSectors;
    uint8_t sectorsPerCluster;
    uint16_t fatSectors;
    uint16_t rootEntries;
};

// FAT12 with 1 KiB clusters and FAT16 with 2 KiB clusters, both a little under 1 MiB.
const VolumeShape kShapes[] = {
    {"FAT12", "FAT12   ", 2000, 2, 3, 64},
    {"FAT16", "FAT16   ", 2000, 4, 4, 128},
};

std::vector<uint8_t> BootSector(const VolumeShape& shape)
{
    platform::Fat16BootSector boot{};
    boot.bpb.jump[0] = 0xEB;
    boot.bpb.jump[1] = 0x3C;
    boot.bpb.jump[2] = 0x90;
    boot.bpb.bytesPerSector = 512;
    boot.bpb.sectorsPerCluster = shape.sectorsPerCluster;
    boot.bpb.reservedSectors = 1;
    boot.bpb.fatCount = 2;
    boot.bpb.rootEntries = shape.rootEntries;
    // In the 32-bit field, as the card's first volume keeps it: a boot sector whose word there is
    // 0 is taken for a master boot record.
    boot.bpb.totalSectors32 = shape.totalSectors;
    boot.bpb.media = 0xF8;
    boot.bpb.fatSize16 = shape.fatSectors;
    std::memcpy(boot.fsType, shape.fsType, 8);
    boot.signature[0] = 0x55;
    boot.signature[1] = 0xAA;
    std::vector<uint8_t> sector(512);
    std::memcpy(sector.data(), &boot, sizeof boot);
    return sector;
}

// Changes bytes in place. Opening for both reading and writing keeps the rest of the file, where
// writing alone would truncate it. This mode creates no file, so the image has to exist first.
void WriteAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the image past the device layer; bytes beyond its end come back as zeros. Some tests call
// this while their device is still open, which needs a write to have reached the file by the time
// WriteFile returns.
std::vector<uint8_t> ReadAt(const std::string& path, uint64_t offset, size_t size)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(size);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

// A fresh volume image of the shape, registered as a card so it can be opened as a volume.
class FatVolume {
public:
    explicit FatVolume(const VolumeShape& shape, const std::string& name = "volume.img")
        : m_shape(shape), m_path(m_dir.File(name))
    {
        // Has to come first, as WriteAt needs an existing file. What is not written afterwards
        // must read as zero: a zero FAT entry is a free cluster, and a zero first byte ends the
        // root directory.
        testsupport::MakeSparseFile(m_path, static_cast<uint64_t>(shape.totalSectors) * 512);
        WriteAt(m_path, 0, BootSector(shape));
        // Entries 0 and 1 are reserved, so files start at cluster 2. In FAT12 the two fill three
        // bytes and the fourth already belongs to cluster 2, so it must be 0 to leave that cluster
        // free. In FAT16 they fill all four, as 0xFFF8 and 0xFFFF.
        const std::vector<uint8_t> fatHead = {0xF8, 0xFF, 0xFF,
                                              static_cast<uint8_t>(shape.fsType[4] == '6' ? 0xFF : 0)};
        for (int copy = 0; copy < 2; ++copy)
            WriteAt(m_path, FatOffset(copy), fatHead);
        m_letter = platform::DriveTable::Instance().RegisterImage(m_path)->letter;
    }
    // Runs before the members are destroyed, so the image leaves the table while m_path and m_dir
    // still exist.
    ~FatVolume() { platform::DriveTable::Instance().UnregisterImage(m_path); }

    std::unique_ptr<RawDevice> Open(unsigned access = RawDevice::kRead | RawDevice::kWrite) const
    {
        return RawDevice::OpenVolume(m_letter, access);
    }
    // Byte offset of a FAT copy behind the one reserved sector. With 3 sectors a FAT, copy 0 is at
    // 512 and copy 1 at (1 + 3) * 512 = 2048. There is no copy 2: its offset, 7 * 512 = 3584, is
    // where the root directory begins, which RootOffset relies on.
    uint64_t FatOffset(int copy) const { return (1 + static_cast<uint64_t>(copy) * m_shape.fatSectors) * 512; }
    uint64_t RootOffset() const { return FatOffset(2); }
    const std::string& Path() const { return m_path; }
    char Letter() const { return m_letter; }

private:
    // Declared before m_path, whose initialiser asks it for the file's path; members are set up in
    // order of declaration.
    testsupport::TempDir m_dir;
    VolumeShape m_shape;
    std::string m_path;
    char m_letter = 0;
};

// The step of 7 alone repeats after 256 bytes and would make all sectors alike, so i / 251 shifts
// it. With seed 1, byte 0 is 1 and byte 512 is 1 + 3584 + 2 = 3587, stored as 3, so two
// neighbouring sectors in the wrong order show.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

// The whole test volume as the first volume a checked card gives its root files.
platform::CardAreas WholeVolume(const VolumeShape& shape)
{
    platform::CardAreas areas;
    areas.firstVolume = {0, uint64_t{shape.totalSectors} * 512};
    return areas;
}

class FatRootDirectoryTest : public ::testing::TestWithParam<VolumeShape> {};

TEST_P(FatRootDirectoryTest, WrittenFilesListAndReadBackAfterReopening)
{
    FatVolume volume(GetParam());
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<File> files = {
        {"README.TXT", Pattern(100, 1)},
        {"Default_Folder.ini", Pattern(3000, 2)},
        {"OndraViewer", Pattern(40000, 3)},                                  // many clusters, no extension
        {"a name with spaces and more than 26 chars.bin", Pattern(512, 4)},  // three long-name slots
        {"EMPTY", {}},
    };
    {
        // The block closes the writing device before the next one opens, so what is listed and
        // read below comes from the image and not from state kept in the first FatRootDirectory.
        auto device = volume.Open();
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root);
        for (const File& file : files)
            ASSERT_TRUE(root->WriteFile(file.name, file.bytes.data(), file.bytes.size(), WholeVolume(GetParam())))
                << file.name;
    }
    auto device = volume.Open(RawDevice::kRead);
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    const auto listed = root->List();
    ASSERT_EQ(listed.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(listed[i].name, files[i].name);
        EXPECT_EQ(listed[i].size, files[i].bytes.size());
        std::vector<uint8_t> read;
        ASSERT_TRUE(root->ReadFile(files[i].name, kAnySize, read)) << files[i].name;
        EXPECT_EQ(read, files[i].bytes) << files[i].name;
    }
    // Names match without regard to case, and by their generated short names.
    std::vector<uint8_t> read;
    EXPECT_TRUE(root->ReadFile("default_folder.INI", kAnySize, read));
    EXPECT_EQ(read, files[1].bytes);
    // The generated short name is the first six characters in upper case, then ~1.
    EXPECT_TRUE(root->ReadFile("ONDRAV~1", kAnySize, read));
    EXPECT_EQ(read, files[2].bytes);
    EXPECT_FALSE(root->ReadFile("missing.txt", kAnySize, read));
    EXPECT_EQ(platform::LastError(), platform::kErrorFileNotFound);

    // Both FATs carry the same chains.
    const size_t fatBytes = GetParam().fatSectors * 512u;
    EXPECT_EQ(ReadAt(volume.Path(), volume.FatOffset(0), fatBytes),
              ReadAt(volume.Path(), volume.FatOffset(1), fatBytes));
}

TEST_P(FatRootDirectoryTest, ReplacingAFileFreesItsClustersAndKeepsOneEntry)
{
    FatVolume volume(GetParam());
    auto device = volume.Open();
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    // Nearly the whole volume, three times over: fits only when each write frees the last one's clusters.
    const size_t big = static_cast<size_t>(GetParam().totalSectors - 200) * 512;
    // (2000 - 200) * 512 = 921,600 bytes need 900 of the 994 FAT12 clusters or 450 of the 495
    // FAT16 ones, so two copies cannot stand side by side.
    for (uint8_t round = 0; round < 3; ++round) {
        const auto bytes = Pattern(big, round);
        ASSERT_TRUE(root->WriteFile("OndraViewer", bytes.data(), bytes.size(), WholeVolume(GetParam()))) << int(round);
    }
    const auto small = Pattern(10, 9);
    // The name differs only in case, so this replaces the entry instead of adding one, and the
    // listing then shows the new spelling.
    ASSERT_TRUE(root->WriteFile("ondraviewer", small.data(), small.size(), WholeVolume(GetParam())));
    const auto listed = root->List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "ondraviewer");
    std::vector<uint8_t> read;
    ASSERT_TRUE(root->ReadFile("OndraViewer", kAnySize, read));
    EXPECT_EQ(read, small);
}

TEST_P(FatRootDirectoryTest, AFileLargerThanTheVolumeIsRefusedAndChangesNothing)
{
    FatVolume volume(GetParam());
    auto device = volume.Open();
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    const auto kept = Pattern(700, 5);
    ASSERT_TRUE(root->WriteFile("KEPT.BIN", kept.data(), kept.size(), WholeVolume(GetParam())));
    const auto before = ReadAt(volume.Path(), 0, GetParam().totalSectors * 512u);

    // 1,024,000 bytes need 1000 clusters of 1 KiB where there are 994, or 500 of 2 KiB where there
    // are 495: the boot sector, FATs and root directory take up the difference.
    const auto huge = Pattern(static_cast<size_t>(GetParam().totalSectors) * 512, 6);
    EXPECT_FALSE(root->WriteFile("HUGE.BIN", huge.data(), huge.size(), WholeVolume(GetParam())));
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskFull);
    EXPECT_FALSE(root->WriteFile("KEPT.BIN", huge.data(), huge.size(), WholeVolume(GetParam())))
        << "replacing does not drop the old file";
    EXPECT_EQ(ReadAt(volume.Path(), 0, GetParam().totalSectors * 512u), before);
    std::vector<uint8_t> read;
    ASSERT_TRUE(root->ReadFile("KEPT.BIN", kAnySize, read));
    EXPECT_EQ(read, kept);
}

TEST_P(FatRootDirectoryTest, AFullRootDirectoryRefusesNewNames)
{
    FatVolume volume(GetParam());
    auto device = volume.Open();
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    for (int i = 0; i < GetParam().rootEntries; ++i) {
        // F0, F1 and so on fit the 8.3 form in upper case and take one directory entry each, so 64
        // or 128 files fill the table exactly. Names that also took long-name slots would fill it
        // sooner and fail this loop.
        const std::string name = "F" + std::to_string(i);
        ASSERT_TRUE(root->WriteFile(name, nullptr, 0, WholeVolume(GetParam()))) << name;
    }
    // The clusters are all still free, since empty files take none: the lack of a directory entry
    // alone gives kErrorDiskFull.
    EXPECT_FALSE(root->WriteFile("ONEMORE", nullptr, 0, WholeVolume(GetParam())));
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskFull);
    EXPECT_FALSE(root->WriteFile("a long name needing slots", nullptr, 0, WholeVolume(GetParam())));
}

TEST_P(FatRootDirectoryTest, NamesFatCannotHoldAreRefused)
{
    FatVolume volume(GetParam());
    auto device = volume.Open();
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    // An empty name, path separators, reserved characters, a trailing dot and a name over 255
    // characters are each refused; the empty listing at the end shows that none of them left an
    // entry behind.
    for (const std::string& name :
         std::vector<std::string>{"", "a/b", "a\\b", "x:y", "what?", "trailing.", std::string(256, 'n')}) {
        EXPECT_FALSE(root->WriteFile(name, nullptr, 0, WholeVolume(GetParam()))) << name;
        EXPECT_EQ(platform::LastError(), platform::kErrorInvalidParameter) << name;
    }
    EXPECT_TRUE(root->List().empty());
}

// The first FAT's entry for cluster 2 made to name cluster 2 again: a chain without end.
void LoopClusterTwo(const FatVolume& volume, bool fat12)
{
    // Eight bytes cover the entry in both widths. FAT12 entry 2 starts at byte 2 + 2 / 2 = 3 and
    // ends in the low half of byte 4, whose high half belongs to cluster 3 and is kept. FAT16
    // entry 2 is bytes 4 and 5, low byte first. The second FAT keeps its sound chain.
    auto fat = ReadAt(volume.Path(), volume.FatOffset(0), 8);
    if (fat12) {
        fat[3] = 0x02;
        fat[4] = static_cast<uint8_t>((fat[4] & 0xF0) | 0x00);
    } else {
        fat[4] = 0x02;
        fat[5] = 0x00;
    }
    WriteAt(volume.Path(), volume.FatOffset(0), fat);
}

// An entry's size comes from the card: a file over the reader's cap is refused before its chain
// is followed, and a chain is followed no further than the size needs. The file sits on an
// endless chain, so a read that went further than either would end in a loop.
TEST_P(FatRootDirectoryTest, ReadsStopAtTheCallersCapAndAtTheFilesSize)
{
    FatVolume volume(GetParam());
    // Fits in one cluster, and the first file on a fresh volume gets cluster 2, the one
    // LoopClusterTwo changes.
    const auto bytes = Pattern(60, 3);
    {
        auto device = volume.Open();
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root);
        ASSERT_TRUE(root->WriteFile("PVX1100.QMZ", bytes.data(), bytes.size(), WholeVolume(GetParam())));
    }
    LoopClusterTwo(volume, GetParam().fsType[4] == '2');
    constexpr uint32_t kFieldReportSize = 466u << 20;
    const struct {
        const char* what;
        uint32_t size;
        size_t cap;
        uint32_t error;  // kErrorNone: the file's bytes are read
    } cases[] = {
        {"60 bytes under a cap of 4 KiB", 60, 4096, platform::kErrorNone},
        {"60 bytes at a cap of 60", 60, 60, platform::kErrorNone},
        {"60 bytes over a cap of 59", 60, 59, platform::kErrorFileTooLarge},
        {"466 MiB over a cap of 4 KiB", kFieldReportSize, 4096, platform::kErrorFileTooLarge},
        {"466 MiB without a cap: the chain loops", kFieldReportSize, kAnySize, platform::kErrorFileCorrupt},
    };
    // A size of 60 needs one cluster, so the loop is not followed. 466 MiB would need 477,184
    // clusters of 1 KiB, far more than the volume has, so without a cap the read has to end in
    // kErrorFileCorrupt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> size(4);
        std::memcpy(size.data(), &c.size, 4);
        // A directory entry keeps its 32-bit size from byte 28 on. PVX1100.QMZ fits the 8.3 form,
        // so its entry is slot 0 with no long-name slots before it.
        WriteAt(volume.Path(), volume.RootOffset() + 28, size);
        auto device = volume.Open(RawDevice::kRead);
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root);
        // Filled beforehand, so that a refused read is seen to empty the caller's buffer.
        std::vector<uint8_t> read(7, 0xEE);
        EXPECT_EQ(root->ReadFile("pvx1100.qmz", c.cap, read), c.error == platform::kErrorNone);
        EXPECT_EQ(platform::LastError(), c.error);
        EXPECT_EQ(read, c.error == platform::kErrorNone ? bytes : std::vector<uint8_t>());
    }
}

TEST_P(FatRootDirectoryTest, DamagedChainsAndEntriesFailTheReadCleanly)
{
    FatVolume volume(GetParam());
    {
        auto device = volume.Open();
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root);
        // 5000 bytes take 5 clusters of 1 KiB or 3 of 2 KiB. The three names fit the 8.3 form, so
        // their entries are slots 0, 1 and 2.
        const auto bytes = Pattern(5000, 7);
        ASSERT_TRUE(root->WriteFile("LOOP.BIN", bytes.data(), bytes.size(), WholeVolume(GetParam())));
        ASSERT_TRUE(root->WriteFile("PAST.BIN", bytes.data(), bytes.size(), WholeVolume(GetParam())));
        ASSERT_TRUE(root->WriteFile("HUGE.BIN", bytes.data(), bytes.size(), WholeVolume(GetParam())));
    }
    // LOOP.BIN starts at cluster 2.
    LoopClusterTwo(volume, GetParam().fsType[4] == '2');
    // PAST.BIN's entry points past the last cluster; HUGE.BIN claims 4 GiB.
    auto rootDir = ReadAt(volume.Path(), volume.RootOffset(), 3 * 32);
    // Bytes 26 and 27 of an entry hold its first cluster, low byte first. Slot 1 now says 0x0FF0 =
    // 4080, while the highest cluster is 995 in the FAT12 shape and 496 in the FAT16 one.
    rootDir[32 + 26] = 0xF0;
    rootDir[32 + 27] = 0x0F;
    std::memset(rootDir.data() + 64 + 28, 0xFF, 4);
    WriteAt(volume.Path(), volume.RootOffset(), rootDir);

    auto device = volume.Open(RawDevice::kRead);
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    for (const char* name : {"LOOP.BIN", "PAST.BIN", "HUGE.BIN"}) {
        std::vector<uint8_t> read;
        // Going round the loop would still yield 5000 bytes, cluster 2 over and over, so for
        // LOOP.BIN it is not enough to count bytes: the read has to notice the repeat.
        EXPECT_FALSE(root->ReadFile(name, kAnySize, read)) << name;
        EXPECT_EQ(platform::LastError(), platform::kErrorFileCorrupt) << name;
        EXPECT_TRUE(read.empty()) << name;
    }
}

TEST_P(FatRootDirectoryTest, LeftoversAfterTheEndMarkStayHidden)
{
    FatVolume volume(GetParam());
    // Slot 0 ends the directory; slot 1 holds what looks like an entry.
    std::vector<uint8_t> leftover(32, 0);
    // The on-disk form of the name: eight characters padded with a space, then the extension
    // without its dot.
    std::memcpy(leftover.data(), "OLDFILE BIN", 11);
    leftover[11] = 0x20;
    WriteAt(volume.Path(), volume.RootOffset() + 32, leftover);

    auto device = volume.Open();
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->List().empty());
    // The new entry takes slot 0 and with it the end mark. Unless the writer also puts a zero at
    // the start of slot 1, OLDFILE.BIN would come back into the listing.
    ASSERT_TRUE(root->WriteFile("NEW.BIN", nullptr, 0, WholeVolume(GetParam())));
    const auto listed = root->List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "NEW.BIN");
    EXPECT_EQ(ReadAt(volume.Path(), volume.RootOffset() + 32, 1)[0], 0) << "the directory ends behind the new entry";
}

// A long name belongs to the short entry after it only while the checksum over all eleven bytes
// of the short name, name and extension fields alike, still matches.
TEST_P(FatRootDirectoryTest, ALongNameStaysWithItsShortEntryOnlyWhileTheWholeShortNameMatches)
{
    const std::string longName = "Recording of the day.avi";
    struct Change {
        const char* what;
        int byte;  // of the short entry; -1 changes nothing
        bool keepsLongName;
    };
    const Change kChanges[] = {
        {"untouched", -1, true},
        {"first name byte", 0, false},
        {"last name byte", 7, false},
        {"first extension byte", 8, false},
        {"last extension byte", 10, false},
    };
    for (const Change& change : kChanges) {
        FatVolume volume(GetParam());
        {
            auto device = volume.Open();
            auto root = FatRootDirectory::Open(*device);
            ASSERT_TRUE(root);
            ASSERT_TRUE(root->WriteFile(longName, nullptr, 0, WholeVolume(GetParam())));
        }
        // The name's 24 characters need two slots of 13, and the short entry follows them, so four
        // slots are enough to read.
        auto rootDir = ReadAt(volume.Path(), volume.RootOffset(), 4 * 32);
        size_t shortSlot = 0;
        // Byte 11 holds the attributes, and the long-name value there sets such slots apart from
        // the short entry. The bound of 4 keeps the index inside the buffer.
        while (shortSlot < 4 && rootDir[shortSlot * 32 + 11] == platform::kFatAttrLongName)
            ++shortSlot;
        ASSERT_EQ(shortSlot, 2u) << "two long-name slots come before the short entry";
        if (change.byte >= 0) {
            // Writes Q, or Z where a Q already stands, so the byte really changes whatever short
            // name was generated.
            char& c = reinterpret_cast<char&>(rootDir[shortSlot * 32 + static_cast<size_t>(change.byte)]);
            c = c == 'Q' ? 'Z' : 'Q';
        }
        WriteAt(volume.Path(), volume.RootOffset(), rootDir);

        auto device = volume.Open(RawDevice::kRead);
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root);
        const auto listed = root->List();
        ASSERT_EQ(listed.size(), 1u) << change.what;
        EXPECT_EQ(listed[0].name == longName, change.keepsLongName) << change.what << ": " << listed[0].name;
    }
}

// The writer takes clusters only inside the first volume the card gives its root files, and
// changes nothing of a volume whose chains leave it, meet or fall short: every such write is
// refused before a byte goes down.
TEST_P(FatRootDirectoryTest, WritesStayInsideTheAreaAndAVolumeWithBrokenChainsIsRefusedWhole)
{
    const VolumeShape& shape = GetParam();
    const bool fat12 = shape.fsType[4] == '2';
    const uint64_t clusterBytes = shape.sectorsPerCluster * 512u;
    // The clusters begin behind the boot sector, both FATs and the root directory: (1 + 6 + 4) *
    // 512 = 5632 for FAT12 and (1 + 8 + 8) * 512 = 8704 for FAT16.
    const uint64_t dataStart = (1 + 2u * shape.fatSectors + shape.rootEntries * 32u / 512) * 512;
    // The area ends eight clusters into the data: the volume's clusters 2 to 9.
    platform::CardAreas areas;
    // The end is 5632 + 8 * 1024 = 13,824 or 8704 + 8 * 2048 = 25,088, far short of the 1,024,000
    // bytes the boot sector declares. Cluster 10 is the first one outside.
    areas.firstVolume = {0, dataStart + 8 * clusterBytes};
    // Sets one entry in both FATs, so the copies agree and just the chain is wrong. A FAT12 entry
    // takes a byte and a half and shares a byte with its neighbour: setting cluster 5 to 2 puts 2
    // in the high half of byte 7 and 0 in byte 8, while cluster 4 keeps the low half of byte 7.
    const auto setFat = [&](FatVolume& volume, uint32_t cluster, uint32_t value) {
        for (int copy = 0; copy < 2; ++copy) {
            const uint64_t at = volume.FatOffset(copy) + (fat12 ? cluster + cluster / 2 : cluster * 2);
            auto bytes = ReadAt(volume.Path(), at, 2);
            if (!fat12) {
                bytes = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
            } else if (cluster & 1) {
                bytes[0] = static_cast<uint8_t>((bytes[0] & 0x0F) | ((value & 0x0F) << 4));
                bytes[1] = static_cast<uint8_t>(value >> 4);
            } else {
                bytes[0] = static_cast<uint8_t>(value);
                bytes[1] = static_cast<uint8_t>((bytes[1] & 0xF0) | ((value >> 8) & 0x0F));
            }
            WriteAt(volume.Path(), at, bytes);
        }
    };
    // Rewrites an entry's first cluster and size and keeps its name and attributes. Both names fit
    // the 8.3 form, so KEEP.BIN is slot 0 and VICTIM.BIN slot 1.
    const auto setEntry = [](FatVolume& volume, int slot, uint16_t cluster, uint32_t length) {
        auto entry = ReadAt(volume.Path(), volume.RootOffset() + slot * 32u, 32);
        entry[26] = static_cast<uint8_t>(cluster);
        entry[27] = static_cast<uint8_t>(cluster >> 8);
        std::memcpy(entry.data() + 28, &length, 4);
        WriteAt(volume.Path(), volume.RootOffset() + slot * 32u, entry);
    };
    struct Case {
        const char* what;
        std::function<void(FatVolume&)> damage;  // after KEEP.BIN (clusters 2-3) and VICTIM.BIN (4-5)
        uint32_t error;
    };
    const uint32_t end = fat12 ? 0xFFF : 0xFFFF;
    const Case cases[] = {
        {"sound: the new file fits in clusters 6 to 9", [](FatVolume&) {}, platform::kErrorNone},
        {"full: the clusters past the area stay unused",
         [&](FatVolume& volume) {
             // KEEP.BIN grows over clusters 6 to 9: replacing VICTIM.BIN frees only two.
             setFat(volume, 3, 6);
             for (uint32_t c = 6; c <= 9; ++c)
                 setFat(volume, c, c < 9 ? c + 1 : end);
             // The size grows along with the chain of six clusters, 2, 3 and 6 to 9, so the volume
             // stays sound and the refusal is about space: four clusters are needed and just 4 and
             // 5 would come free.
             setEntry(volume, 0, 2, static_cast<uint32_t>(6 * clusterBytes));
         },
         platform::kErrorDiskFull},
        {"a cluster past the area in use", [&](FatVolume& volume) { setFat(volume, 12, end); },
         platform::kErrorDiskCorrupt},
        {"a chain running out of the area",
         [&](FatVolume& volume) {
             setFat(volume, 5, 10);
             // Ends the chain properly, so that leaving the area is its one fault.
             setFat(volume, 10, end);
         },
         platform::kErrorDiskCorrupt},
        {"the new file's old entry inside another chain", [&](FatVolume& volume) { setEntry(volume, 1, 3, 60); },
         platform::kErrorDiskCorrupt},
        {"two chains joining", [&](FatVolume& volume) { setFat(volume, 5, 2); }, platform::kErrorDiskCorrupt},
        {"a chain shorter than its file",
         [&](FatVolume& volume) { setEntry(volume, 1, 4, static_cast<uint32_t>(3 * clusterBytes)); },
         platform::kErrorDiskCorrupt},
        {"a chain ending in a free cluster", [&](FatVolume& volume) { setFat(volume, 4, 0); },
         platform::kErrorDiskCorrupt},
        {"a file without clusters", [&](FatVolume& volume) { setEntry(volume, 1, 0, 10); },
         platform::kErrorDiskCorrupt},
    };
    for (const Case& c : cases) {
        FatVolume volume(shape);
        {
            auto device = volume.Open();
            auto root = FatRootDirectory::Open(*device);
            ASSERT_TRUE(root);
            const auto two = Pattern(2 * clusterBytes, 1);
            ASSERT_TRUE(root->WriteFile("KEEP.BIN", two.data(), two.size(), areas));
            ASSERT_TRUE(root->WriteFile("VICTIM.BIN", two.data(), two.size(), areas));
        }
        c.damage(volume);
        // Taken after the damage, so the comparisons below show only what the write did.
        const auto before = ReadAt(volume.Path(), 0, shape.totalSectors * 512u);
        auto device = volume.Open();
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root) << c.what;
        // Four clusters fit in 6 to 9 even while the old VICTIM.BIN still holds 4 and 5.
        const auto bytes = Pattern(4 * clusterBytes, 9);
        const bool written = root->WriteFile("VICTIM.BIN", bytes.data(), bytes.size(), areas);
        EXPECT_EQ(written, c.error == platform::kErrorNone) << c.what;
        if (!written) {
            EXPECT_EQ(platform::LastError(), c.error) << c.what;
            EXPECT_EQ(ReadAt(volume.Path(), 0, shape.totalSectors * 512u), before) << c.what;
            continue;
        }
        std::vector<uint8_t> read;
        ASSERT_TRUE(root->ReadFile("VICTIM.BIN", kAnySize, read));
        EXPECT_EQ(read, bytes);
        ASSERT_TRUE(root->ReadFile("KEEP.BIN", kAnySize, read));
        EXPECT_EQ(read, Pattern(2 * clusterBytes, 1));
        // After a successful write, too, the bytes from the area's end to the image's end have to
        // be as before, although the boot sector counts them as part of the volume.
        EXPECT_EQ(ReadAt(volume.Path(), areas.firstVolume.end, shape.totalSectors * 512u - areas.firstVolume.end),
                  before.size() > areas.firstVolume.end
                      ? std::vector<uint8_t>(before.begin() + static_cast<std::ptrdiff_t>(areas.firstVolume.end),
                                             before.end())
                      : std::vector<uint8_t>());
    }
}

// An area that does not begin where the volume does is no first volume of this card.
TEST_P(FatRootDirectoryTest, AnAreaElsewhereThanTheVolumeTakesNoWrite)
{
    FatVolume volume(GetParam());
    platform::CardAreas areas = WholeVolume(GetParam());
    // The volume begins at byte 0 of its device, so a begin of 512 does not match it. Even an
    // empty file, which needs no cluster, is then refused.
    areas.firstVolume.begin = 512;
    auto device = volume.Open();
    auto root = FatRootDirectory::Open(*device);
    ASSERT_TRUE(root);
    const auto before = ReadAt(volume.Path(), 0, GetParam().totalSectors * 512u);
    EXPECT_FALSE(root->WriteFile("A.BIN", nullptr, 0, areas));
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskCorrupt);
    EXPECT_EQ(ReadAt(volume.Path(), 0, GetParam().totalSectors * 512u), before);
}

// Runs the parameterised tests once for each shape. The label becomes part of the test's name, so
// it has to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, FatRootDirectoryTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FatRootDirectoryOpen, RefusesVolumesItCannotUse)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        uint64_t imageSize;
    };
    // The cases spoil a sound FAT16 boot sector by byte offset: 11 and 12 hold the bytes per
    // sector, 13 the sectors per cluster, which has to be a power of two, and 22 and 23 the 16-bit
    // FAT size, which FAT32 leaves at 0. The last case keeps the sector but cuts the image to 10
    // sectors, while the root directory takes sectors 9 to 16.
    const Case cases[] = {
        {"zeroed boot sector", [](std::vector<uint8_t>& s) { std::fill(s.begin(), s.end(), 0); }, 2000 * 512},
        {"1,024 bytes per sector",
         [](std::vector<uint8_t>& s) {
             s[11] = 0;
             s[12] = 4;
         },
         2000 * 512},
        {"no sectors per cluster", [](std::vector<uint8_t>& s) { s[13] = 0; }, 2000 * 512},
        {"three sectors per cluster", [](std::vector<uint8_t>& s) { s[13] = 3; }, 2000 * 512},
        {"FAT32 boot sector",
         [](std::vector<uint8_t>& s) {
             s[22] = 0;
             s[23] = 0;
         },
         2000 * 512},
        {"image ends inside the root directory", [](std::vector<uint8_t>&) {}, 10 * 512},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string path = dir.File("damaged.img");
        testsupport::MakeSparseFile(path, c.imageSize);
        auto sector = BootSector(kShapes[1]);
        c.damage(sector);
        WriteAt(path, 0, sector);
        const char letter = platform::DriveTable::Instance().RegisterImage(path)->letter;
        {
            // The block closes the device before the image is unregistered. Opening the volume has
            // to succeed in each case, so that the refusal comes from FatRootDirectory::Open.
            auto device = RawDevice::OpenVolume(letter, RawDevice::kRead);
            ASSERT_TRUE(device) << c.what;
            EXPECT_FALSE(FatRootDirectory::Open(*device)) << c.what;
        }
        platform::DriveTable::Instance().UnregisterImage(path);
    }
}

// A plain FAT volume is no recorder card: its files are read, but the card-write guard refuses to
// write it.
TEST(CardRootFile, AVolumeThatIsNoRecorderCardIsReadButNotWritten)
{
    FatVolume volume(kShapes[1], "card.img");
    const auto bytes = Pattern(4321, 8);
    {
        auto device = volume.Open();
        auto root = FatRootDirectory::Open(*device);
        ASSERT_TRUE(root);
        ASSERT_TRUE(root->WriteFile("Default_Folder.ini", bytes.data(), bytes.size(), WholeVolume(kShapes[1])));
    }
    std::vector<uint8_t> read;
    ASSERT_TRUE(platform::ReadCardRootFile(volume.Letter(), "Default_Folder.ini", kAnySize, read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(platform::ReadCardRootFile(volume.Letter(), "pvx1100.qmz", kAnySize, read));
    EXPECT_EQ(platform::LastError(), platform::kErrorFileNotFound);
    // Each file has its reader's cap: over it, the file is refused unread.
    read.assign(3, 0xEE);
    // The cap is 4320 for a file of 4321 bytes, and the three bytes put in first show that the
    // refusal empties the buffer.
    EXPECT_FALSE(platform::ReadCardRootFile(volume.Letter(), "Default_Folder.ini", bytes.size() - 1, read));
    EXPECT_EQ(platform::LastError(), platform::kErrorFileTooLarge);
    EXPECT_TRUE(read.empty());

    const auto before = ReadAt(volume.Path(), 0, kShapes[1].totalSectors * 512u);
    // Starts at None, so the check below shows that the refused write filled in a reason.
    platform::CardLayoutFault fault = platform::CardLayoutFault::None;
    EXPECT_FALSE(platform::WriteCardRootFile(volume.Letter(), "pvx1100.qmz", bytes.data(), 60, &fault));
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskCorrupt);
    EXPECT_NE(fault, platform::CardLayoutFault::None);
    EXPECT_EQ(ReadAt(volume.Path(), 0, kShapes[1].totalSectors * 512u), before);
}

}  // namespace

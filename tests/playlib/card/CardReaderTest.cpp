/*
 * Opens sparse card images with QDiskSystem and checks what it lists, which codes it refuses
 * damaged cards with, and what happens when a card is released or its image vanishes. The fixture
 * writes a small valid card, applies a test's damage to the bytes and then calls Init, so the
 * reader meets the card already changed. QDiskFileIO objects take a pointer to the disk and open
 * recordings from the list that Init built; Release closes them. The monitor test gets its answer
 * through two globals, because the callback receives a bare number.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "card/CDiskSystem.h"
#include "card/QDiskSystem.h"
#include "support/card/FormattedCard.h"
#include "support/card/SmallCard.h"
#include "platform/core/Event.h"

using cardtest::kDataPartition;
using cardtest::kSmallCardDataArea;

namespace {

std::string EntryName(const DirFileEntry& entry)
{
    // The fields are read by fixed width, 8 and 3 characters, with no terminator needed. The dot
    // is added here, so "PICT0001" and "AVI" give "PICT0001.AVI"; padding spaces would stay in the
    // result.
    return std::string(entry.name, 8) + "." + std::string(entry.extension, 3);
}

using Damage = std::function<void(const cardtest::SparseCardImage&)>;

class CardReaderTest : public ::testing::Test {
protected:
    // Makes the card, lets the test damage it, and opens it.
    int OpenCard(const Damage& damage = nullptr)
    {
        // The old image is destroyed before the next one is made. Assigning alone would build the
        // new image while the old one still existed, which matters to tests that call OpenCard in
        // a loop.
        card.reset();
        card = std::make_unique<cardtest::SparseCardImage>(cardtest::kSmallCardBytes);
        cardtest::WriteSmallCard(*card);
        // An empty std::function throws when called, so the default of no damage has to be
        // skipped.
        if (damage)
            damage(*card);
        // Mode 1 reads the card's structures; mode 0 only watches the drive, as
        // WatchingModeReadsNothingOfTheCard shows.
        return disk.Init(card->Letter(), 1);
    }

    // Declared before the disk, so it is destroyed after it: the image outlives the reader that
    // has it open.
    std::unique_ptr<cardtest::SparseCardImage> card;
    QDiskSystem disk;
};

// Reads the 512 bytes at a byte address, lets the change edit them in place and writes them back,
// so the fields a case does not touch keep their valid values.
void PutSector(const cardtest::SparseCardImage& card, uint64_t address,
               const std::function<void(std::vector<uint8_t>&)>& change)
{
    auto sector = card.Read(address, 512);
    change(sector);
    card.Write(address, sector);
}

// Joins the 32-byte entries and writes them from the first slot of the root directory. Slots past
// the list keep their old content, so a list shorter than the small card's three recordings would
// leave the rest in view.
void WriteDirectory(const cardtest::SparseCardImage& card, const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> directory;
    for (const auto& entry : entries)
        directory.insert(directory.end(), entry.begin(), entry.end());
    card.Write(kSmallCardDataArea, directory);
}

}  // namespace

TEST_F(CardReaderTest, ListsTheRecordingsWithTheirLockBytes)
{
    ASSERT_EQ(OpenCard([](const cardtest::SparseCardImage& image) {
                  // A directory first, then a hidden-bit entry, then the recordings: only
                  // archive entries are kept and the lock map follows the kept ones.
                  WriteDirectory(image, {cardtest::DirectoryEntry("DCIM       ", 0x30, 50, 0),
                                         cardtest::DirectoryEntry("SKIPPED AVI", 0xA0, 60, 512),
                                         cardtest::DirectoryEntry("PICT0001AVI", 0x20, 3, 65536),
                                         cardtest::DirectoryEntry("LABEL      ", 0x08, 0, 0),
                                         cardtest::DirectoryEntry("PICT0002AVI", 0x21, 7, 65536)});
                  // The map holds two bytes per kept recording, lockCarried and then lockState:
                  // 0x11, 0x0A for PICT0001 and 0x22, 0x01 for PICT0002. The three entries left
                  // out take no pair.
                  image.Write(kSmallCardDataArea + 0x2000, {0x11, 0x0A, 0x22, 0x01});
              }),
              kDiskInitOk);
    EXPECT_TRUE(disk.IsInit());
    EXPECT_EQ(disk.GetPhysicalID(), card->PhysicalNumber());
    EXPECT_EQ(disk.FirstVolumeKind(), '1');
    EXPECT_EQ(disk.DataPartitionKind(), '3');
    EXPECT_EQ(disk.FileEntryTableAddr(), kSmallCardDataArea);
    EXPECT_EQ(disk.GetLockMapAddr(), kSmallCardDataArea + 0x2000);
    const auto& entries = disk.GetFileEntryList();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(EntryName(entries[0]), "PICT0001.AVI");
    // The index counts kept entries, not directory slots: PICT0001 stands in the third slot and
    // still gets 0.
    EXPECT_EQ(entries[0].index, 0);
    EXPECT_EQ(uint16_t{entries[0].lockCarried}, 0x11);
    EXPECT_EQ(entries[0].lockState, 0x0A);
    EXPECT_EQ(EntryName(entries[1]), "PICT0002.AVI");
    EXPECT_EQ(entries[1].index, 1);
    EXPECT_EQ(uint16_t{entries[1].lockCarried}, 0x22);
    EXPECT_EQ(entries[1].lockState, 0x01);
    EXPECT_EQ(FirstCluster(entries[1]), 7u);
}

TEST_F(CardReaderTest, ReadsTheFirstVolumeBehindAMasterBootRecord)
{
    ASSERT_EQ(OpenCard([](const cardtest::SparseCardImage& image) {
                  // The boot sector is copied to sector 1 first; once the partition table is
                  // written over sector 0 there would be nothing left to copy.
                  image.Write(512, image.Read(0, 512));
                  std::vector<uint8_t> mbr(512, 0);
                  // The first partition entry starts at byte 446, with its type at +4, first
                  // sector at +8 and sector count at +12. A first sector of 1 leads the reader to
                  // the copy.
                  mbr[446 + 4] = 0x06;
                  cardtest::PutLe32(mbr, 446 + 8, 1);
                  cardtest::PutLe32(mbr, 446 + 12, 0x3BFFF);
                  mbr[510] = 0x55;
                  mbr[511] = 0xAA;
                  image.Write(0, mbr);
              }),
              kDiskInitOk);
    EXPECT_EQ(disk.GetFileEntryList().size(), 3u);
    // The label at byte 43 comes from the copied boot sector. The master boot record holds zeros
    // there, so a match proves that the reader followed the partition entry.
    EXPECT_EQ(std::memcmp(disk.FirstVolumeBootSector() + 43, "VADO", 4), 0);
}

// Damaged cards give the reader's code and leave the card closed, never a crash.
TEST_F(CardReaderTest, DamagedCardsAreRefusedWithTheirCode)
{
    struct Case {
        const char* what;
        Damage damage;
        int expected;
    };
    // Captures by value, because the returned lambda runs later, inside OpenCard, when this call's
    // arguments are gone.
    auto bootField = [](uint64_t address, std::function<void(std::vector<uint8_t>&)> change) {
        return [address, change](const cardtest::SparseCardImage& image) { PutSector(image, address, change); };
    };
    auto truncateTo = [](uint64_t size) {
        return [size](const cardtest::SparseCardImage& image) { std::filesystem::resize_file(image.Path(), size); };
    };
    // The code tells which check stopped Init: no whole first sector gives NoDrive, a zeroed one
    // BadMBR, and a readable volume without the expected label NotRecorderCard. The other faults
    // in either volume give BadVBR.
    const Case cases[] = {
        {"image shorter than a sector", truncateTo(100), kDiskInitNoDrive},
        {"image ending before the data partition", truncateTo(64 * 1024 * 1024), kDiskInitBadVBR},
        {"image ending inside the root directory", truncateTo(kSmallCardDataArea + 4096), kDiskInitBadVBR},
        {"image ending at the lock map", truncateTo(kSmallCardDataArea + 0x2000), kDiskInitBadVBR},
        {"zeroed sector 0", bootField(0, [](auto& s) { std::fill(s.begin(), s.end(), 0); }), kDiskInitBadMBR},
        {"first volume of unknown kind", bootField(0, [](auto& s) { std::memcpy(&s[54], "NTFS ", 5); }),
         kDiskInitBadVBR},
        {"first volume not labelled", bootField(0, [](auto& s) { std::memcpy(&s[43], "NO NAME ", 8); }),
         kDiskInitNotRecorderCard},
        {"master boot record pointing at an empty sector 1", bootField(0, [](auto& s) { cardtest::PutLe32(s, 32, 0); }),
         kDiskInitBadVBR},
        {"data partition without signature", bootField(kDataPartition, [](auto& s) { s[511] = 0; }), kDiskInitBadVBR},
        {"data partition of unknown kind", bootField(kDataPartition, [](auto& s) { std::memcpy(&s[82], "EXFAT", 5); }),
         kDiskInitBadVBR},
        {"1024 bytes per sector", bootField(kDataPartition, [](auto& s) { cardtest::PutLe16(s, 11, 1024); }),
         kDiskInitBadVBR},
        {"FAT size above the limit", bootField(kDataPartition, [](auto& s) { cardtest::PutLe32(s, 36, 0x100000); }),
         kDiskInitBadVBR},
        {"no reserved sectors and no FAT",
         bootField(kDataPartition,
                   [](auto& s) {
                       // The root directory lies behind the reserved sectors and the FATs. With
                       // both counts 0 that distance is 0, which would put the directory on top of
                       // the partition's own boot sector.
                       cardtest::PutLe16(s, 14, 0);
                       s[16] = 0;
                   }),
         kDiskInitBadVBR},
        {"FATs reaching past the card",
         bootField(kDataPartition,
                   [](auto& s) {
                       // The FAT size is one below the 0x100000 refused above, so the position has
                       // to be what fails: 65535 + 255 * 1048575 = 267452160 sectors, about 127
                       // GiB into a far smaller card.
                       cardtest::PutLe16(s, 14, 0xFFFF);
                       s[16] = 0xFF;
                       cardtest::PutLe32(s, 36, 0xFFFFF);
                   }),
         kDiskInitBadVBR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One disk object goes through the whole table, so a refused Init must also leave it fit
        // for the next card.
        EXPECT_EQ(OpenCard(c.damage), c.expected);
        EXPECT_FALSE(disk.IsInit());
        EXPECT_TRUE(disk.GetFileEntryList().empty());
        QDiskFileIO file(&disk);
        EXPECT_EQ(file.Open(u"PICT0001", u"rb"), nullptr);
    }
}

TEST_F(CardReaderTest, EntriesPointingOutsideTheCardAreListedButNotOpened)
{
    ASSERT_EQ(OpenCard([](const cardtest::SparseCardImage& image) {
                  // Init accepts these because the range is checked at the open. The first starts
                  // far past the last cluster, the second runs almost 4 GiB from cluster 3, and
                  // the third names cluster 0 although data clusters start at 2. The fourth is
                  // sound and shows that the refusals come from the entries.
                  WriteDirectory(image, {cardtest::DirectoryEntry("PICT0001AVI", 0x20, 0x0FFFFFFF, 65536),
                                         cardtest::DirectoryEntry("PICT0002AVI", 0x20, 3, 0xFFFFFFFF),
                                         cardtest::DirectoryEntry("PICT0003AVI", 0x20, 0, 512),
                                         cardtest::DirectoryEntry("PICT0004AVI", 0x20, 3, 65536)});
              }),
              kDiskInitOk);
    ASSERT_EQ(disk.GetFileEntryList().size(), 4u);
    QDiskFileIO file(&disk);
    EXPECT_EQ(file.Open(u"PICT0001", u"rb"), nullptr);
    EXPECT_EQ(file.Open(u"PICT0002", u"rb"), nullptr);
    EXPECT_EQ(file.Open(u"PICT0003", u"rb"), nullptr);
    EXPECT_NE(file.Open(u"PICT0004", u"rb"), nullptr);
    // The three refused opens on the same object must not have been counted.
    EXPECT_EQ(disk.OpenFileCount(), 1u);
}

TEST_F(CardReaderTest, FindsFilesByTheirEightNameCharacters)
{
    ASSERT_EQ(OpenCard(), kDiskInitOk);
    // The eight characters must match exactly, including case; an extension in the request does no
    // harm. Append mode and an empty mode are refused even for a name that exists.
    const struct {
        const char16_t* name;
        const char16_t* mode;
        bool opens;
    } cases[] = {
        {u"PICT0002", u"rb", true},  {u"PICT0002.AVI", u"r", true}, {u"PICT0002", u"wb", true},
        {u"pict0002", u"rb", false}, {u"PICT2", u"rb", false},      {u"", u"rb", false},
        {u"PICT0009", u"rb", false}, {u"PICT0002", u"ab", false},   {u"PICT0002", u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        // Made anew in each turn, so its destructor closes the file and the count starts from 0
        // for the next case.
        QDiskFileIO file(&disk);
        EXPECT_EQ(file.Open(c.name, c.mode) != nullptr, c.opens);
        EXPECT_EQ(disk.OpenFileCount(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(file.Position(kFileQuerySize), 65536);
        }
    }
    EXPECT_EQ(disk.OpenFileCount(), 0u);
}

TEST_F(CardReaderTest, ReleaseClosesOpenFilesAndForgetsTheCard)
{
    ASSERT_EQ(OpenCard(), kDiskInitOk);
    QDiskFileIO first(&disk);
    QDiskFileIO second(&disk);
    ASSERT_NE(first.Open(u"PICT0001", u"rb"), nullptr);
    ASSERT_NE(second.Open(u"PICT0002", u"rb"), nullptr);
    EXPECT_EQ(disk.OpenFileCount(), 2u);
    second.Close();
    EXPECT_EQ(disk.OpenFileCount(), 1u);
    // The first file is still open here, so the count can reach 0 only if Release closes it.
    disk.Release();
    EXPECT_FALSE(disk.IsInit());
    EXPECT_EQ(disk.GetPhysicalID(), -1);
    EXPECT_FALSE(disk.MonitorAlive());
    EXPECT_EQ(disk.OpenFileCount(), 0u);
    EXPECT_FALSE(first.IsOpen());
    char byte;
    EXPECT_EQ(first.Read(&byte, 1), 0);
    EXPECT_EQ(first.Open(u"PICT0001", u"rb"), nullptr);
    // The card opens again after a release.
    EXPECT_EQ(disk.Init(card->Letter(), 1), kDiskInitOk);
    // The same file object works again, since it reaches the reopened card through the disk
    // pointer it was built with.
    EXPECT_NE(first.Open(u"PICT0001", u"rb"), nullptr);
}

TEST_F(CardReaderTest, UnknownDriveIsNotFound)
{
    EXPECT_EQ(disk.Init(u'Y', 1), kDiskInitNoDrive);
    // A character beyond one byte: cut down to its low byte 0x3A it would turn into ':', so it
    // must be refused as it stands.
    EXPECT_EQ(disk.Init(u'\x263A', 1), kDiskInitNoDrive);
    EXPECT_FALSE(disk.IsInit());
    EXPECT_FALSE(disk.IsRecorderFormat());
}

TEST_F(CardReaderTest, WatchingModeReadsNothingOfTheCard)
{
    ASSERT_EQ(OpenCard(), kDiskInitOk);
    cardtest::SparseCardImage other(4096);  // nothing a reader could accept
    // Init runs with the first card still open and no Release between, so both the physical number
    // and the recordings list have to be replaced.
    EXPECT_EQ(disk.Init(static_cast<char16_t>(other.Letter()), 0), kDiskInitOk);
    EXPECT_TRUE(disk.IsInit());
    EXPECT_TRUE(disk.MonitorAlive());
    EXPECT_EQ(disk.GetPhysicalID(), other.PhysicalNumber());
    // The first card's recordings are gone with it: none opens on the watched drive.
    EXPECT_TRUE(disk.GetFileEntryList().empty());
    QDiskFileIO file(&disk);
    EXPECT_EQ(file.Open(u"PICT0001", u"wb"), nullptr);
    disk.Release();
    EXPECT_FALSE(disk.MonitorAlive());
}

namespace {

platform::Event* g_removed = nullptr;
std::atomic<int> g_removedValue{0};

// The value is stored before the event is set. In the other order the waiting test could wake and
// still read 0.
void OnDiskChanged(int value)
{
    g_removedValue = value;
    g_removed->Set();
}

}  // namespace

// The monitor probes every 1.6 s; the wait below only keeps a broken monitor from hanging the run.
TEST_F(CardReaderTest, MonitorReportsARemovedImageInEitherMode)
{
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        platform::Event removed(false, false);
        g_removed = &removed;
        g_removedValue = 0;
        ASSERT_EQ(OpenCard(), kDiskInitOk);
        // OpenCard opens in mode 1, so the watching turn initialises the same drive a second time.
        if (mode != 1) {
            ASSERT_EQ(disk.Init(card->Letter(), mode), kDiskInitOk);
        }
        disk.SetDiskChangeCallback(&OnDiskChanged);
        std::filesystem::remove(card->Path());
        EXPECT_EQ(removed.Wait(30000), platform::kWaitObject0);
        EXPECT_EQ(g_removedValue.load(), 1);
        // The card stays open until it is released.
        EXPECT_TRUE(disk.IsInit());
        // Release comes before this turn's event goes out of scope: g_removed points at that
        // local, and a later callback would set a destroyed object.
        disk.Release();
        disk.SetDiskChangeCallback(nullptr);
    }
}

TEST(CardReaderFormatted, FormattedCardOpensAndUnformattedCardDoesNot)
{
    cardtest::SparseCardImage card(cardtest::kFourGiB);
    ASSERT_TRUE(cardtest::FormatRecorderCard(card));
    QDiskSystem disk;
    ASSERT_EQ(disk.Init(static_cast<char16_t>(card.Letter()), 1), kDiskInitOk);
    const auto& entries = disk.GetFileEntryList();
    ASSERT_EQ(entries.size(), 30u);
    EXPECT_EQ(EntryName(entries.front()), "PICT0001.AVI");
    EXPECT_EQ(EntryName(entries.back()), "PICT0030.AVI");
    for (const DirFileEntry& entry : entries)
        EXPECT_EQ(entry.lockState & kLockBits, 0);
    QDiskFileIO file(&disk);
    ASSERT_NE(file.Open(u"PICT0030", u"rb"), nullptr);
    // 0x8000000 bytes is 128 MiB, so the 30 recordings take 3.75 GiB of the 4 GiB card.
    EXPECT_EQ(file.Position(kFileQuerySize), 0x8000000);
    // Data clusters are numbered from 2 and hold 32768 bytes here, so cluster 7 would start 5 *
    // 32768 = 163840 bytes into the data area. The suffix keeps the product in 64 bits.
    EXPECT_EQ(file.WindowStart(), cardtest::DataAreaOf(card) + (FirstCluster(entries.back()) - 2) * 32768ull);
    file.Close();
    disk.Release();

    CDiskSystem tools;
    ASSERT_TRUE(tools.DoRmvFormat(card.Drive(), nullptr, 0));
    EXPECT_EQ(disk.Init(static_cast<char16_t>(card.Letter()), 1), kDiskInitNotRecorderCard);
    EXPECT_FALSE(disk.IsInit());
}

// Releasing the card closes the files other threads are reading: their reads fail, they do not crash.
TEST_F(CardReaderTest, ReleaseWhileAnotherThreadReads)
{
    ASSERT_EQ(OpenCard(), kDiskInitOk);
    QDiskFileIO file(&disk);
    ASSERT_NE(file.Open(u"PICT0001", u"rb"), nullptr);
    std::atomic<bool> failed{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        std::vector<uint8_t> buffer(4096);
        while (!failed) {
            // The offsets step through the 64 KiB recording and wrap at its end. The last one is
            // 61440, and 61440 + 3000 is still below 65536, so a read of 0 means the file was
            // closed and not that it ended.
            file.Seek(static_cast<int64_t>((reads * 4096) % 65536), kFileSeekSet);
            if (file.Read(buffer.data(), 3000) == 0)
                failed = true;
            ++reads;
        }
    });
    // Waits until the reader is well under way, so that Release meets a thread in the middle of
    // its reads.
    while (reads < 50)
        std::this_thread::yield();
    disk.Release();
    reader.join();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(file.IsOpen());
}

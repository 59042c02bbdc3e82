/*
 * Reads and writes a file on a sparse card image through QDiskFileIO and checks bytes, positions
 * and the number of device reads. The fixture fills PICT0002 with bytes computed from their offset
 * and puts 0xEE behind it, so a read from the wrong place or past the end shows in the data. The
 * disk is initialised before the file is opened through it. The tests then compare DeviceReads
 * before and after to tell cached reads from real ones, and use card.Read to see what a write left
 * on the image itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "card/QDiskSystem.h"
#include "support/card/SmallCard.h"

using cardtest::kSmallCardDataArea;

namespace {

// Two clusters of 32768 bytes, which is the whole length of PICT0002.
constexpr uint32_t kFileLength = 64 * 1024;
// PICT0002 starts at cluster 7 of the small card.
constexpr uint64_t kSecondFile = kSmallCardDataArea + (7 - 2) * 32768ull;

// The byte expected at an offset in the file. The division by 251 keeps the sequence from
// repeating every 256 bytes, so a read from the wrong sector is noticed: offset 0 gives 0, while
// offset 256 gives 1792 + 1 = 1793, which is 1 as a byte.
uint8_t PatternAt(uint64_t offset)
{
    return static_cast<uint8_t>(offset * 7 + offset / 251);
}

class CardFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cardtest::WriteSmallCard(card);
        // PICT0002 holds a pattern and is followed by bytes that must never be read through it.
        std::vector<uint8_t> bytes(kFileLength + 4096, 0xEE);
        for (uint32_t i = 0; i < kFileLength; ++i)
            bytes[i] = PatternAt(i);
        card.Write(kSecondFile, bytes);
        ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
        ASSERT_NE(file.Open(u"PICT0002", u"rb"), nullptr);
    }

    // The order matters for destruction, which runs backwards: the file goes before the disk it
    // points to, and the disk before the image.
    cardtest::SparseCardImage card{cardtest::kSmallCardBytes};
    QDiskSystem disk;
    QDiskFileIO file{&disk};
};

}  // namespace

TEST_F(CardFileTest, ReadsAnyRangeOfTheFile)
{
    // {510, 4} crosses a sector boundary, {512, 512} is exactly one sector, {1000, 3000} starts
    // and ends inside sectors, and the range at kFileLength - 8 ends on the file's last byte.
    const struct {
        int64_t offset;
        int32_t count;
    } cases[] = {
        {0, 4}, {510, 4}, {512, 512}, {100, 8}, {1000, 3000}, {4096, 8192}, {kFileLength - 8, 8}, {33, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        ASSERT_EQ(file.Seek(c.offset, kFileSeekSet), c.offset);
        std::vector<uint8_t> buffer(c.count);
        ASSERT_EQ(file.Read(buffer.data(), c.count), c.count);
        for (int32_t i = 0; i < c.count; ++i)
            ASSERT_EQ(buffer[i], PatternAt(c.offset + i)) << i;
        EXPECT_EQ(file.Tell(), c.offset + c.count);
    }
}

TEST_F(CardFileTest, SmallReadsInOneSectorShareOneDeviceRead)
{
    uint8_t buffer[512];
    file.Seek(1024, kFileSeekSet);
    const uint64_t before = file.DeviceReads();
    ASSERT_EQ(file.Read(buffer, 8), 8);
    ASSERT_EQ(file.Read(buffer, 8), 8);
    ASSERT_EQ(file.Read(buffer, 4), 4);
    // The three reads cover offsets 1024 to 1043, all within the sector from 1024 to 1535, so the
    // first one fetches it and the other two are served from memory.
    EXPECT_EQ(file.DeviceReads(), before + 1);
    EXPECT_EQ(buffer[0], PatternAt(1040));
    // A whole aligned sector goes straight to the caller, once.
    file.Seek(2048, kFileSeekSet);
    ASSERT_EQ(file.Read(buffer, 512), 512);
    EXPECT_EQ(file.DeviceReads(), before + 2);
    EXPECT_EQ(buffer[511], PatternAt(2559));
}

TEST_F(CardFileTest, AReaderWalkingOnFindsTheNextHeaderInTheSectorItLastRead)
{
    // A chunk's bytes, then the next chunk's header in the sector where they ended: one read.
    for (const bool aligned : {false, true}) {
        SCOPED_TRACE(aligned ? "aligned chunk" : "chunk inside sectors");
        const int64_t start = aligned ? 4096 : 4196;
        const int32_t length = aligned ? 1024 : 700;
        std::vector<uint8_t> chunk(static_cast<size_t>(length));
        uint8_t header[8];
        file.Seek(start, kFileSeekSet);
        const uint64_t before = file.DeviceReads();
        ASSERT_EQ(file.Read(chunk.data(), length), length);
        EXPECT_EQ(chunk.back(), PatternAt(static_cast<uint64_t>(start + length - 1)));
        // The unaligned chunk ends at 4196 + 700 = 4896, inside the sector from 4608 to 5119 that
        // its last bytes came from. The aligned chunk ends on a boundary, so the header is taken
        // from its last sector instead, at 4096 + 1024 - 512 = 4608.
        const int64_t next = aligned ? start + length - 512 : start + length;
        file.Seek(next, kFileSeekSet);
        ASSERT_EQ(file.Read(header, 8), 8);
        EXPECT_EQ(file.DeviceReads(), before + 1);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(header[i], PatternAt(static_cast<uint64_t>(next + i))) << i;
    }
}

TEST_F(CardFileTest, ReadsStopAtTheEndOfTheFile)
{
    std::vector<uint8_t> buffer(4096, 0);
    file.Seek(kFileLength - 10, kFileSeekSet);
    EXPECT_EQ(file.Read(buffer.data(), 4096), 10);
    EXPECT_EQ(buffer[9], PatternAt(kFileLength - 1));
    EXPECT_EQ(buffer[10], 0);  // nothing of what follows the file on the card
    // At the end a read gives 0 and the position stays at the file's length.
    EXPECT_EQ(file.Read(buffer.data(), 1), 0);
    EXPECT_EQ(file.Tell(), kFileLength);
    file.Seek(0, kFileSeekSet);
    EXPECT_EQ(file.Read(buffer.data(), 0), 0);
    EXPECT_EQ(file.Read(buffer.data(), -5), 0);
    EXPECT_EQ(file.Read(nullptr, 5), 0);
}

TEST_F(CardFileTest, SeeksStayInsideTheFile)
{
    // Targets are held between 0 and the file's length, so 100 - 200 gives 0. INT64_MAX added to
    // 100 would overflow a plain sum, yet it has to land on the end. The unknown origin 7 leaves
    // the position at 100.
    const struct {
        int64_t start;
        int64_t offset;
        int origin;
        int64_t expected;
    } cases[] = {
        {0, 100, kFileSeekSet, 100},
        {0, kFileLength + 10, kFileSeekSet, kFileLength},
        {0, -5, kFileSeekSet, 0},
        {100, 50, kFileSeekCur, 150},
        {100, -200, kFileSeekCur, 0},
        {100, INT64_MAX, kFileSeekCur, kFileLength},
        {100, 0, kFileSeekEnd, kFileLength},
        {100, 100, kFileSeekEnd, kFileLength},
        {100, 5, 7, 100},
    };
    for (const auto& c : cases) {
        file.Seek(c.start, kFileSeekSet);
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << c.origin;
        EXPECT_EQ(file.Position(0), c.expected);
    }
    EXPECT_EQ(file.Position(kFileQuerySize), kFileLength);
}

TEST_F(CardFileTest, WritesWholeSectorsAtTheFilePosition)
{
    std::vector<uint8_t> sector(512, 0x5A);
    // 100 is no multiple of 512, kFileLength + 512 lies past the end and -512 before the start. A
    // refused seek leaves the position where it was.
    EXPECT_FALSE(file.SeekAligned(100, 0));
    EXPECT_FALSE(file.SeekAligned(kFileLength + 512, 0));
    EXPECT_FALSE(file.SeekAligned(-512, 0));
    EXPECT_EQ(file.Tell(), 0);

    // A read in between moves the device pointer; the write still lands at the position.
    uint8_t byte;
    ASSERT_TRUE(file.SeekAligned(1024, 0));
    file.Seek(1024, kFileSeekSet);
    ASSERT_EQ(file.Read(&byte, 1), 1);
    ASSERT_TRUE(file.SeekAligned(1024, 0));
    ASSERT_EQ(file.Read(&byte, 1), 1);  // the cached sector, read before the write
    file.SeekAligned(1024, 0);
    EXPECT_EQ(file.Write(sector.data(), 512), 512);
    // A write does not move the position, so the read further down starts on the sector just
    // written.
    EXPECT_EQ(file.Tell(), 1024);
    EXPECT_EQ(card.Read(kSecondFile + 1024, 512), sector);
    EXPECT_EQ(card.Read(kSecondFile + 1536, 1), std::vector<uint8_t>{PatternAt(1536)});
    // The cache does not hand back what was there before the write.
    ASSERT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 0x5A);

    // From kFileLength - 256 the 512 bytes would run 256 past the end, and at kFileLength there is
    // no room at all. 100 is not a whole sector, and a negative count is refused too.
    const struct {
        int64_t position;
        int32_t count;
    } refused[] = {{kFileLength - 256, 512}, {kFileLength, 512}, {0, 100}, {0, -512}};
    for (const auto& c : refused) {
        file.Seek(c.position, kFileSeekSet);
        EXPECT_EQ(file.Write(sector.data(), c.count), -1) << c.position << " " << c.count;
    }
    // The marker bytes behind the file are intact, so none of the refused writes spilled over the
    // end.
    EXPECT_EQ(card.Read(kSecondFile + kFileLength, 512), std::vector<uint8_t>(512, 0xEE));
}

TEST_F(CardFileTest, ReadAheadWalksTheFileInFewDeviceReadsAndNeverPastItsEnd)
{
    constexpr uint32_t kAhead = 16 * 1024;
    file.SetReadAhead(kAhead);
    // A reader walking chunk by chunk: a header, then data of a length that is no whole number
    // of sectors.
    const uint64_t before = file.DeviceReads();
    int reads = 0;
    for (int64_t at = 0; at < kFileLength; ++reads) {
        // Even steps read an 8-byte header and odd ones 701, 703, 705 bytes and so on, so the
        // chunks drift across the sector and piece boundaries.
        const int32_t count = reads % 2 == 0 ? 8 : 700 + reads;
        std::vector<uint8_t> buffer(static_cast<size_t>(count), 0);
        file.Seek(at, kFileSeekSet);
        const int32_t got = file.Read(buffer.data(), count);
        // The last chunk may ask for more than is left, so the smaller of the two is expected.
        ASSERT_EQ(got, static_cast<int32_t>(std::min<int64_t>(count, kFileLength - at))) << at;
        for (int32_t i = 0; i < got; ++i)
            ASSERT_EQ(buffer[static_cast<size_t>(i)], PatternAt(static_cast<uint64_t>(at + i))) << at << "+" << i;
        at += got;
    }
    // Gives the next check its weight: at most 65536 / 16384 + 4 = 8 device reads have to serve
    // more than 100 reads by the caller.
    EXPECT_GT(reads, 100);
    EXPECT_LE(file.DeviceReads() - before, kFileLength / kAhead + 4) << "one device read serves many chunks";

    // The last piece stops at the file's end: nothing of what follows it on the card.
    std::vector<uint8_t> tail(4096, 0);
    file.Seek(kFileLength - 10, kFileSeekSet);
    EXPECT_EQ(file.Read(tail.data(), 4096), 10);
    EXPECT_EQ(tail[9], PatternAt(kFileLength - 1));
    EXPECT_EQ(tail[10], 0);

    // A write through the file is what the next read sees, not the piece read before it.
    uint8_t byte = 0;
    file.Seek(2048, kFileSeekSet);
    ASSERT_EQ(file.Read(&byte, 1), 1);
    const std::vector<uint8_t> sector(512, 0x5A);
    ASSERT_TRUE(file.SeekAligned(2048, 0));
    ASSERT_EQ(file.Write(sector.data(), 512), 512);
    file.Seek(2049, kFileSeekSet);
    ASSERT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, 0x5A);

    // A read larger than the piece goes to the device as before.
    std::vector<uint8_t> large(kAhead + 1000, 0);
    file.Seek(3, kFileSeekSet);
    ASSERT_EQ(file.Read(large.data(), static_cast<int32_t>(large.size())), static_cast<int32_t>(large.size()));
    EXPECT_EQ(large.back(), PatternAt(3 + large.size() - 1));
}

TEST_F(CardFileTest, FailedCacheRefillGoesToTheDeviceAgain)
{
    uint8_t buffer[8];
    const uint64_t fileEnd = kSecondFile + kFileLength;
    std::filesystem::resize_file(card.Path(), kSecondFile + 512);  // the card lost its tail
    // The image now ends 512 bytes into the file, and offset 1000 lies in the sector right after
    // that.
    file.Seek(1000, kFileSeekSet);
    EXPECT_EQ(file.Read(buffer, 8), 0);
    // A failed read leaves the position alone, so the same read can be repeated once the card is
    // whole again.
    EXPECT_EQ(file.Tell(), 1000);
    // Growing the image fills the lost part with zeros, so offset 1000 no longer holds its pattern
    // value of 7000 + 3 = 7003, which is 91 as a byte. Reading 0 shows that the bytes come from
    // the image as it is now.
    std::filesystem::resize_file(card.Path(), fileEnd);
    EXPECT_EQ(file.Read(buffer, 8), 8);
    // The tail came back as zeros.
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(CardFileTest, CipherAndWindowsAreNotOffered)
{
    EXPECT_FALSE(file.SetCipher(kCipherRC5, "secret"));
    EXPECT_EQ(file.GetCipher(), nullptr);
    EXPECT_EQ(file.SetDecryptWindow1(0, 16, 8), 0);
    EXPECT_EQ(file.SetDecryptWindow2(0, 16, 8), 0);
    EXPECT_EQ(file.EncryptRegion(8, 16, 0), 0);
    EXPECT_EQ(file.GetWindow1(), nullptr);
    EXPECT_EQ(file.GetWindow2(), nullptr);
    EXPECT_EQ(file.Eof(), 0);
    uint8_t byte;
    ASSERT_EQ(file.Read(&byte, 1), 1);
    // After the refused cipher and window calls the data still comes back as it lies on the card.
    EXPECT_EQ(byte, PatternAt(0));
}

TEST_F(CardFileTest, ClosedFileRefusesTransfers)
{
    EXPECT_EQ(file.Close(), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(disk.OpenFileCount(), 0u);
    // A second close is harmless and gives 0 again.
    EXPECT_EQ(file.Close(), 0);
    uint8_t sector[512] = {};
    EXPECT_EQ(file.Read(sector, 8), 0);
    // A closed file answers a write with -1 but a read with 0, the same value as at the end of the
    // file.
    EXPECT_EQ(file.Write(sector, 512), -1);
}

TEST_F(CardFileTest, DestroyingAnOpenFileTakesItOffTheList)
{
    {
        // `other` leaves its scope without a Close, so its destructor has to remove it from the
        // disk's list. The fixture's own file stays open, hence 2 and then 1.
        QDiskFileIO other(&disk);
        ASSERT_NE(other.Open(u"PICT0001", u"rb"), nullptr);
        EXPECT_EQ(disk.OpenFileCount(), 2u);
    }
    EXPECT_EQ(disk.OpenFileCount(), 1u);
}

TEST(CardFileLibrary, OpensThroughTheLibrarysCardReader)
{
    cardtest::SparseCardImage card(cardtest::kSmallCardBytes);
    cardtest::WriteSmallCard(card);
    ASSERT_EQ(LibDiskSystem().Init(card.Letter(), 1), kDiskInitOk);
    {
        // Built without a disk, the file works on the library's own one, whose count of open files
        // rises to 1.
        QDiskFileIO file;
        EXPECT_NE(file.Open(u"PICT0003", u"rb"), nullptr);
        EXPECT_EQ(LibDiskSystem().OpenFileCount(), 1u);
    }
    EXPECT_EQ(LibDiskSystem().OpenFileCount(), 0u);
    // The library's disk outlives this test, so it lets go of the card while the image still
    // exists.
    LibDiskSystem().Release();
}

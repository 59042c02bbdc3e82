/*
 * Builds a small card image with a GPS log in it, opens it through QDiskSystem and checks the
 * segment list read back. MakeCard lays out the recordings first, WriteLog then fills one of them
 * with slots and first records, and Open comes last so that the reader meets finished contents.
 * Offsets in the slots count from 0x20000, the end of the log's head, while the listed positions
 * count from the start of the file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "card/QDiskSystem.h"
#include "support/card/SmallCard.h"

using cardtest::kSmallCardDataArea;

namespace {

constexpr uint32_t kLogLength = 256 * 1024;
constexpr uint32_t kClustersPerFile = 8;

// Cluster numbers begin at 2 in the data area, hence the 2 taken off. Recording 1 starts at
// cluster 3 and a recording fills 8 clusters of 32768 bytes, exactly kLogLength. Recording 2 thus
// starts at cluster 11, 9 * 32768 = 294912 bytes into the area.
uint64_t FileAddress(int n)
{
    return kSmallCardDataArea + (3 + kClustersPerFile * (n - 1) - 2) * 32768ull;
}

struct Segment {
    uint32_t offset;
    uint32_t length;
    char validity;  // 0: no head written
    uint8_t start[6];
};

class GpsLogListTest : public ::testing::Test {
protected:
    void MakeCard()
    {
        cardtest::SmallCard layout;
        layout.fileLength = kLogLength;
        layout.clustersPerFile = kClustersPerFile;
        cardtest::WriteSmallCard(card, layout);
    }
    // Writes a log into recording n: its head with the slots, and each segment's first record.
    void WriteLog(int n, const std::vector<Segment>& segments)
    {
        std::vector<uint8_t> head(0x20000, 0);
        std::memcpy(head.data(), "GPSL", 4);
        for (size_t i = 0; i < segments.size(); ++i) {
            cardtest::PutLe32(head, 32 + 8 * i, segments[i].offset);
            cardtest::PutLe32(head, 36 + 8 * i, segments[i].length);
        }
        card.Write(FileAddress(n), head);
        for (const Segment& segment : segments) {
            // The sum is 64-bit, so offset 0xFFFFFFF0 cannot wrap round to a small address. Offset
            // 0x1FFF0 ends at 0x40010, beyond the 0x40000-byte file, and its record would spill
            // into the clusters that follow.
            if (!segment.validity || 0x20000ull + segment.offset + 32 > kLogLength)
                continue;
            std::vector<uint8_t> record(32, 0);
            record[2] = static_cast<uint8_t>(segment.validity);
            std::memcpy(&record[23], segment.start, 6);
            card.Write(FileAddress(n) + 0x20000 + segment.offset, record);
        }
    }
    int Open() { return disk.Init(card.Letter(), 1); }

    cardtest::SparseCardImage card{cardtest::kSmallCardBytes};
    QDiskSystem disk;
};

}  // namespace

TEST_F(GpsLogListTest, ListsValidSegmentsByStartTimeWithinTheLogFile)
{
    MakeCard();
    // Recording 1 carries the mark but is too short to hold the slot table: not the log.
    WriteLog(1, {{0, 64, 'A', {24, 1, 1, 0, 0, 0}}});
    const auto shortEntry = cardtest::DirectoryEntry("PICT0001AVI", 0x20, 3, 0x1000);
    card.Write(kSmallCardDataArea, shortEntry);
    // Four slots must drop out: the 'V' record, the zero length, the offset far outside the file
    // and the one whose 32-byte record would cross its end.
    WriteLog(2, {
                    {0, 64, 'A', {24, 5, 2, 10, 0, 0}},
                    {64, 32, 'A', {24, 5, 1, 9, 0, 0}},
                    {96, 32, 'V', {24, 4, 1, 9, 0, 0}},
                    {0, 0, 0, {}},
                    {0xFFFFFFF0, 32, 0, {}},
                    {128, 0xFFFFFFFF, 'A', {24, 5, 3, 0, 0, 0}},
                    {160, 32, 'A', {24, 5, 1, 9, 0, 0}},
                    {0x1FFF0, 32, 0, {}},
                });
    ASSERT_EQ(Open(), kDiskInitOk);
    const std::vector<GPSLOG_LIST> list = disk.LoadGpsLogList();
    ASSERT_EQ(list.size(), 4u);
    // The two segments of the same start time both appear, first.
    std::vector<uint32_t> firstTwo = {uint32_t{list[0].position}, uint32_t{list[1].position}};
    // The order between equal start times is left open, so the positions are sorted before they
    // are compared.
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<uint32_t>{0x20000 + 64, 0x20000 + 160}));
    EXPECT_EQ(list[0].start[2], 1);
    EXPECT_EQ(uint32_t{list[2].position}, 0x20000u);
    EXPECT_EQ(uint32_t{list[2].length}, 64u);
    EXPECT_EQ(std::vector<uint8_t>(list[2].start, list[2].start + 6), (std::vector<uint8_t>{24, 5, 2, 10, 0, 0}));
    EXPECT_EQ(uint32_t{list[3].position}, 0x20000u + 128);
    // The slot claims 0xFFFFFFFF bytes; the listed length is cut at the end of the file, 262144 -
    // 131200 = 130944.
    EXPECT_EQ(uint32_t{list[3].length}, kLogLength - (0x20000u + 128));
    EXPECT_EQ(disk.OpenFileCount(), 0u);
}

TEST_F(GpsLogListTest, CardWithoutLogGivesAnEmptyListAndNoOpenFile)
{
    MakeCard();
    ASSERT_EQ(Open(), kDiskInitOk);
    EXPECT_TRUE(disk.LoadGpsLogList().empty());
    EXPECT_EQ(disk.OpenFileCount(), 0u);
    disk.Release();
    EXPECT_TRUE(disk.LoadGpsLogList().empty());
}

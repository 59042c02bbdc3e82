/*
 * Exports a card's GPS log to one KML file per day and checks the files. WriteLog lays slots and
 * records into the second file of a small card image, Init reads the card, and Export runs the job
 * on a segment list, either loaded from the card or built by hand. A test that needs a log writes
 * it before Init. What counts is the files in the temporary folder, the job's result and the
 * notifications counted by the report.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "card/QDiskSystem.h"
#include "jobs/KmlByGpsLog.h"
#include "support/card/SmallCard.h"
#include "KmlTestSupport.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

using cardtest::kSmallCardDataArea;
using kmltest::Append;
using kmltest::ExpectedKml;
using kmltest::ReadFile;
using kmltest::Record;
using kmltest::RecordingReport;

namespace {

constexpr uint32_t kLogLength = 256 * 1024;
constexpr uint32_t kClustersPerFile = 8;
// Records start here in the log file. Slot offsets count from this point, while the offsets in a
// GPSLOG_LIST count from the start of the file.
constexpr uint32_t kSegmentBase = 0x20000;
constexpr int kLogRecording = 2;

uint64_t FileAddress(int n)
{
    // The data area begins with cluster 2, and file 1 starts at cluster 3. For the log, n = 2
    // gives 3 + 8 - 2 = 9 clusters of 32768 bytes, 294912 bytes into the data area.
    return kSmallCardDataArea + (3 + kClustersPerFile * (n - 1) - 2) * 32768ull;
}

// A segment of the log: its slot and its records; the first record carries the start time.
struct Segment {
    uint32_t offset;
    uint32_t length;
    std::vector<GpsRecord> records;
    uint8_t start[6];
};

class KmlByGpsLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cardtest::SmallCard layout;
        layout.fileLength = kLogLength;
        layout.clustersPerFile = kClustersPerFile;
        cardtest::WriteSmallCard(card, layout);
        folder = dir.Path() + "/";
    }
    void WriteLog(const std::vector<Segment>& segments)
    {
        std::vector<uint8_t> head(kSegmentBase, 0);
        std::memcpy(head.data(), "GPSL", 4);
        // A slot is 8 bytes from byte 32 on, the offset before the length. The slots behind the
        // last segment stay zero.
        for (size_t i = 0; i < segments.size(); ++i) {
            cardtest::PutLe32(head, 32 + 8 * i, segments[i].offset);
            cardtest::PutLe32(head, 36 + 8 * i, segments[i].length);
        }
        card.Write(FileAddress(kLogRecording), head);
        for (const Segment& segment : segments) {
            std::vector<uint8_t> bytes;
            for (GpsRecord record : segment.records) {
                // The start time goes into the first record only, while bytes is still empty. The
                // record is a copy, so the shared constants below keep their values.
                if (bytes.empty())
                    std::memcpy(&record.unused[2], segment.start, 6);
                Append(bytes, record);
            }
            card.Write(FileAddress(kLogRecording) + kSegmentBase + segment.offset, bytes);
        }
    }
    bool Export(const std::vector<GPSLOG_LIST>& segments)
    {
        return KmlByGpsLog(disk, segments, platform::ToUtf16(folder), report);
    }
    std::vector<std::string> WrittenFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator promises no order.
        std::sort(names.begin(), names.end());
        return names;
    }

    cardtest::SparseCardImage card{cardtest::kSmallCardBytes};
    QDiskSystem disk;
    testsupport::TempDir dir;
    std::string folder;
    RecordingReport report;
};

// Types A and C run degrees and minutes together, with the fraction and its number of digits
// apart: 3745 and 1234 mean 37 degrees 45.1234 minutes, and 37 + 45.1234 / 60 = 37.752057. Type B
// holds decimal degrees: 37 and 7520 mean 37.7520. S and W make the value negative.
const GpsRecord kFixA = Record('A', {3745, 1234, 4, 'N'}, {12230, 5, 1, 'W'});
const GpsRecord kFixB = Record('B', {37, 7520, 4, 'S'}, {145, 1, 1, 'E'});
const GpsRecord kFixC = Record('C', {5130, 5, 1, 'N'}, {7, 25, 2, 'W'});
const GpsRecord kNoFix = Record('V', {1111, 0, 0, 'N'}, {2222, 0, 0, 'E'});

}  // namespace

TEST_F(KmlByGpsLogTest, WritesOneFilePerDayOfTheSegments)
{
    WriteLog({
        {0, 64, {kFixA, kNoFix}, {24, 5, 1, 10, 0, 0}},
        {64, 96, {kFixA, kFixB, kFixC}, {24, 5, 1, 15, 0, 0}},
        {160, 16, {kFixA}, {24, 5, 2, 9, 0, 0}},  // shorter than a record: an empty day
    });
    ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
    const std::vector<GPSLOG_LIST> segments = disk.LoadGpsLogList();
    ASSERT_EQ(segments.size(), 3u);
    ASSERT_TRUE(Export(segments));
    EXPECT_EQ(WrittenFiles(), (std::vector<std::string>{"Gps_Log20240501.kml", "Gps_Log20240502.kml"}));
    // The log's 'C' records are not part of its track.
    EXPECT_EQ(ReadFile(folder + "Gps_Log20240501.kml"),
              ExpectedKml("2024/05/01",
                          {"-122.508333,37.752057,30", "-122.508333,37.752057,30", "145.100000,-37.752000,30"}));
    EXPECT_EQ(ReadFile(folder + "Gps_Log20240502.kml"), ExpectedKml("2024/05/02", {}));
    EXPECT_EQ(report.done, 1);
    EXPECT_EQ(report.progress, 0);
    EXPECT_EQ(disk.OpenFileCount(), 0u);
}

TEST_F(KmlByGpsLogTest, SegmentsAreReadOnlyAsFarAsTheLogHoldsThem)
{
    WriteLog({{0, 32, {kFixA}, {24, 5, 1, 10, 0, 0}}});
    card.Write(FileAddress(kLogRecording) + kLogLength - 32, [] {
        std::vector<uint8_t> bytes;
        Append(bytes, kFixB);
        return bytes;
    }());
    ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
    // Offset plus length overflows 32 bits in three of these: 0xFFFFFFF0 + 64 would wrap to 0x30
    // and seem to lie inside the log. Reading has to end at kLogLength, and an offset at or past
    // it yields nothing.
    const std::vector<GPSLOG_LIST> segments = {
        {{24, 5, 1, 10, 0, 0}, kLogLength - 32, 0xFFFFFFFF},  // the last record, then the end
        {{24, 5, 1, 11, 0, 0}, 0xFFFFFFF0, 64},               // past the end
        {{24, 5, 1, 12, 0, 0}, kLogLength, 32},
        {{24, 5, 1, 13, 0, 0}, kSegmentBase, 0xFFFFFFE0},  // the whole log after the head
    };
    ASSERT_TRUE(Export(segments));
    // Of the whole log only the first and the last record are fixes.
    EXPECT_EQ(ReadFile(folder + "Gps_Log20240501.kml"),
              ExpectedKml("2024/05/01",
                          {"145.100000,-37.752000,30", "-122.508333,37.752057,30", "145.100000,-37.752000,30"}));
    EXPECT_EQ(report.done, 1);
}

TEST_F(KmlByGpsLogTest, CardWithoutLogWritesNothingAndSucceeds)
{
    ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
    // No log was written, so the segment is made up by hand. A card without a log counts as an
    // empty job, not a failed one.
    ASSERT_TRUE(Export({{{24, 5, 1, 10, 0, 0}, kSegmentBase, 64}}));
    EXPECT_TRUE(WrittenFiles().empty());
    EXPECT_EQ(report.done, 1);
}

TEST_F(KmlByGpsLogTest, UnwritableFolderFailsTheJobAndLeavesNoFile)
{
    WriteLog({{0, 32, {kFixA}, {24, 5, 1, 10, 0, 0}}});
    ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
    // This folder does not exist. Had the job created it, WrittenFiles would list it as an entry.
    folder = dir.Path() + "/missing/";
    EXPECT_FALSE(Export(disk.LoadGpsLogList()));
    EXPECT_TRUE(WrittenFiles().empty());
    EXPECT_EQ(report.done, 0);
    EXPECT_EQ(disk.OpenFileCount(), 0u);
}

TEST_F(KmlByGpsLogTest, StopFinishesTheDayFileAfterTheSegment)
{
    WriteLog({
        {0, 32, {kFixA}, {24, 5, 1, 10, 0, 0}},
        {32, 32, {kFixB}, {24, 5, 2, 10, 0, 0}},
    });
    ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
    // The first check already says stop: the first day's file is completed, the second day's is
    // not begun, and the job still succeeds.
    report.stopAfterChecks = 1;
    ASSERT_TRUE(Export(disk.LoadGpsLogList()));
    EXPECT_EQ(WrittenFiles(), (std::vector<std::string>{"Gps_Log20240501.kml"}));
    EXPECT_EQ(ReadFile(folder + "Gps_Log20240501.kml"), ExpectedKml("2024/05/01", {"-122.508333,37.752057,30"}));
    EXPECT_EQ(report.done, 1);
}

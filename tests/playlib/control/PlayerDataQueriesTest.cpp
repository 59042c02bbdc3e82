#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GpsRoute.h"
#include "GsensorTrack.h"
#include "MarkedEvents.h"
#include "PlaybackFixtures.h"
#include "platform/core/Text.h"
#include "support/FileSizeLimit.h"

namespace playbacktest {
namespace {

constexpr RecordingStart kFirst{2026, 3, 14, 9, 30, 0};
constexpr RecordingStart kSecond{2026, 3, 14, 9, 30, 5};

class PlayerDataTest : public PlaybackTest {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        m_first = Options(3, 10, 160, 120, kFirst);
        m_second = Options(2, 10, 160, 120, kSecond);
        // The second recording goes on along the first one's route.
        const RoutePosition where = PositionOnRoute(m_first.route, 5);
        m_second.route.latitude = where.latitude;
        m_second.route.longitude = where.longitude;
        MakeRecording(m_dir.File("later.avi"), m_second);
        MakeRecording(m_dir.File("earlier.avi"), m_first);
        ASSERT_EQ(m_player->LoadFileList(platform::ToUtf16(m_dir.Path()).c_str()), 2);
    }

    RecordingOptions m_first;
    RecordingOptions m_second;
};

TEST_F(PlayerDataTest, GpsQueriesGiveTheRouteInDegreesAndKilometresPerHour)
{
    const std::vector<_GpsValEntry> samples = m_player->GetGPSData(0, 2);
    // One 'A' record a second, each on the first frame of its second.
    ASSERT_EQ(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const int second = static_cast<int>(i);  // the route's seconds run on across both
        const RoutePosition where = PositionOnRoute(m_first.route, second < 3 ? second : second + 2);
        EXPECT_EQ(int32_t{samples[i].time}, (second < 3 ? second : second - 3) * 10);
        EXPECT_EQ(samples[i].valid, 1);
        // The recorder keeps minutes to four decimals: 1/600,000 of a degree.
        EXPECT_NEAR(samples[i].latitude, where.latitude, 2e-6);
        EXPECT_NEAR(samples[i].longitude, where.longitude, 2e-6);
        // 50 km/h recorded in knots to one decimal, turned back into km/h.
        EXPECT_NEAR(samples[i].speed, 50.0, 0.1);
        EXPECT_NEAR(samples[i].direction, where.heading, 1.0);
    }
    EXPECT_EQ(m_player->GetGPSData(1, 1).size(), 2u);
    // Entries past the list are passed over.
    EXPECT_EQ(m_player->GetGPSData(1, 5).size(), 2u);
    EXPECT_TRUE(m_player->GetGPSData(7, 2).empty());
}

TEST_F(PlayerDataTest, GSensorQueriesGiveEveryRecordingsSamplesInListOrder)
{
    const std::vector<RecorderGsensorRecord> first = GsensorRecords(m_first, PlanMarkedEvents(m_first.seconds));
    const std::vector<RecorderGsensorRecord> second = GsensorRecords(m_second, PlanMarkedEvents(m_second.seconds));
    const std::vector<GSENSOR_VALENTRY> samples = m_player->GetGSensorData(0, 2);
    ASSERT_EQ(samples.size(), first.size() + second.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const RecorderGsensorRecord& raw = i < first.size() ? first[i] : second[i - first.size()];
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].frameNumber, raw.frame);
        // The test recordings carry gain 0: the raw values, kept within +-1024.
        EXPECT_EQ(samples[i].x, std::clamp<int>(raw.x, -1024, 1024));
        EXPECT_EQ(samples[i].z, std::clamp<int>(raw.z, -1024, 1024));
    }
}

TEST_F(PlayerDataTest, OpeningARecordingTellsItsGSensorInfoBeforeItsData)
{
    ASSERT_EQ(m_player->SeekList(0), 0);
    PumpUntilNotice(WM_WZ_GSENSOR_DATA, 5000);
    std::vector<Notice> gsensor;
    for (const Notice& notice : Notices())
        if (notice.message == WM_WZ_GSENSOR_INFO || notice.message == WM_WZ_GSENSOR_DATA)
            gsensor.push_back(notice);
    ASSERT_EQ(gsensor.size(), 2u);
    EXPECT_EQ(gsensor[0].message, WM_WZ_GSENSOR_INFO);
    EXPECT_EQ(gsensor[1].message, WM_WZ_GSENSOR_DATA);
    const std::vector<RecorderGsensorRecord> raw = GsensorRecords(m_first, PlanMarkedEvents(m_first.seconds));
    EXPECT_EQ(gsensor[0].info.length, static_cast<int32_t>(raw.size() * sizeof(GSENSOR_VALENTRY)));
    ASSERT_EQ(gsensor[1].samples.size(), raw.size());
    EXPECT_EQ(gsensor[1].samples.back().frameNumber, raw.back().frame);
    EXPECT_EQ(gsensor[1].samples.back().z, raw.back().z);
    EXPECT_EQ(m_player->GetGSensorInfo().length, gsensor[0].info.length);

    // Closing tells that the data are gone.
    ClearNotices();
    m_player->CloseFile();
    PumpUntilNotice(WM_WZ_GSENSOR_INFO, 5000);
    const std::vector<Notice> closed = NoticesOf(WM_WZ_GSENSOR_INFO);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].info.length, 0);
    EXPECT_TRUE(NoticesOf(WM_WZ_GSENSOR_DATA).empty());
}

TEST_F(PlayerDataTest, ImageQualityCsvOfTheOpenRecording)
{
    const std::string csv = m_dir.File("iq.csv");
    const std::u16string path = platform::ToUtf16(csv);
    // Nothing open: nothing to write, and no file.
    EXPECT_FALSE(m_player->ExportIQ(path.c_str()));
    EXPECT_FALSE(std::ifstream(csv).good());

    ASSERT_EQ(m_player->SeekList(0), 0);
    ASSERT_TRUE(m_player->ExportIQ(path.c_str()));
    std::ifstream in(csv);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);  // the header and one record a second
    EXPECT_EQ(lines[0],
              "video_idx,IQEvRank,IQGlobeGain,IQRealRawY,IQNightVisionRealRawY,IQgB,IQgG,IQgR,Reserve1,Reserve2");
    // Second 2 at 10 frames a second, as the recorder's big-endian record holds it.
    EXPECT_EQ(lines[3], "20,-1,258,121000,4020,380,256,410,0,0");

    // An export that cannot be written whole leaves the table written before byte for byte.
    const auto contents = [&csv] {
        std::ifstream whole(csv, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(whole), {});
    };
    const std::string before = contents();
    {
        const testsupport::FileSizeLimit full(0);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(m_player->ExportIQ(path.c_str()));
    }
    EXPECT_EQ(contents(), before);

    EXPECT_FALSE(m_player->ExportIQ(platform::ToUtf16(m_dir.File("no/such/folder.csv")).c_str()));
}

TEST_F(PlayerDataTest, UserDataOfAListEntry)
{
    uint8_t* table = nullptr;
    uint8_t* data = nullptr;
    int32_t tableLength = -1;
    int32_t dataLength = -1;
    const int blocks = m_player->ReadUserData(0, &table, &tableLength, &data, &dataLength);
    ASSERT_GT(blocks, 0);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(tableLength, blocks * 12);
    // Entries {audio chunk number, offset, length} lie back to back in the data.
    int32_t offset = 0;
    for (int i = 0; i < blocks; ++i) {
        int32_t entry[3];
        std::memcpy(entry, table + i * 12, sizeof(entry));
        EXPECT_EQ(entry[1], offset);
        EXPECT_GE(entry[2], 1);
        EXPECT_LE(entry[2], 498);
        offset += entry[2];
    }
    EXPECT_EQ(dataLength, offset);
    std::free(table);
    std::free(data);

    for (int32_t index : {-1, 2}) {
        SCOPED_TRACE(index);
        table = data = nullptr;
        EXPECT_EQ(m_player->ReadUserData(index, &table, &tableLength, &data, &dataLength), -1);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(data, nullptr);
    }
}

}  // namespace
}  // namespace playbacktest

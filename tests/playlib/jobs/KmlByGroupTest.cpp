/*
 * Exports the GPS chunks of recordings to one KML file per group and checks the text. The fixture
 * writes real AVI files with the codec and puts their paths in a list, which hands them to the job
 * one at a time by index. KmlByGroup walks the groups, opens each index through that list and
 * notifies the report, whose counters and stop setting the tests use. The last test lowers a limit
 * of the whole process and must put it back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "recording/WZAVICodec.h"
#include "jobs/KmlByGroup.h"
#include "KmlTestSupport.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

using kmltest::Append;
using kmltest::ExpectedKml;
using kmltest::ReadFile;
using kmltest::Record;
using kmltest::RecordingReport;

namespace {

constexpr video_format_t kVideo{kVideoFormatMjpeg, 640, 480, 0};
constexpr VideoEncodeParams kParams{kFccMJPG, kFccMJPG, 3};
constexpr audio_format_t kAudio{kAudioFormat16Mono, 16160};

// The player's list as the export sees it: recordings opened one at a time by list index.
class RecordingList : public KmlRecordings {
public:
    WZCodecInstance* OpenCodec(int32_t index) override
    {
        // The former codec goes first, so a pointer from an earlier call is dead after the next
        // one, even if that call fails.
        m_codec.reset();
        if (index < 0 || static_cast<size_t>(index) >= paths.size())
            return nullptr;
        m_codec = std::make_unique<WZAVICodec>();
        // The codec is a decoder and an encoder, each with its own Open; the base reference picks
        // the one that reads.
        MediaDecoderInstance& decoder = *m_codec;
        if (decoder.Open(platform::ToUtf16(paths[static_cast<size_t>(index)]).c_str(), true) != 0) {
            m_codec.reset();
            return nullptr;
        }
        // Counts successful opens only, whereas closed counts each call.
        ++opened;
        return m_codec.get();
    }
    void CloseCodec() override
    {
        m_codec.reset();
        ++closed;
    }

    std::vector<std::string> paths;
    int opened = 0;
    int closed = 0;

private:
    std::unique_ptr<WZAVICodec> m_codec;
};

class KmlByGroupTest : public ::testing::Test {
protected:
    // A recording of one frame with the given bytes as its "gps1" chunk (none when empty).
    void AddRecording(const std::vector<uint8_t>& gps)
    {
        // The number in the name is the index the recording gets in the list. A failing ASSERT
        // leaves only this helper, not the test: the path is then not added and later recordings
        // move down by one.
        const std::string path = dir.Path() + "/rec" + std::to_string(list.paths.size()) + ".avi";
        {
            WZAVICodec codec;
            MediaEncoderInstance& encoder = codec;
            ASSERT_EQ(
                encoder.Open(platform::ToUtf16(path).c_str(), nullptr, &kVideo, &kParams, 15, &kAudio, 0, nullptr), 0);
            // Filler, not a picture: the tests look only at the track taken from the GPS chunk.
            std::vector<uint8_t> data(1000, 0x11);
            video_buf_t frame{};
            frame.format = kVideoFormatMjpeg;
            frame.size = static_cast<int32_t>(data.size());
            frame.data = data.data();
            ASSERT_EQ(encoder.WriteVideo(&frame), 0);
            encoder.Finish();
            if (!gps.empty()) {
                ASSERT_EQ(codec.WriteGPSChunk(gps.data(), static_cast<int32_t>(gps.size())), 0);
            }
            encoder.Close();
        }
        list.paths.push_back(path);
    }
    void AddNonRecording()
    {
        const std::string path = dir.Path() + "/broken" + std::to_string(list.paths.size()) + ".avi";
        FILE* file = platform::OpenFile(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a recording", file);
        std::fclose(file);
        list.paths.push_back(path);
    }
    KmlGroup Group(int32_t first, int32_t count, const std::string& base, const std::string& name)
    {
        // The base has no extension, since the job appends .kml; the name goes into the KML text.
        return KmlGroup{first, count, platform::ToUtf16(dir.Path() + "/" + base), name};
    }
    // Three recordings: an 'A' and a 'V' record; a 'B' and a 'C' record with 8 stray bytes
    // behind them; a record of an unknown type.
    void AddThreeRecordings()
    {
        std::vector<uint8_t> first;
        Append(first, Record('A', {3745, 1234, 4, 'N'}, {12230, 5, 1, 'W'}));
        Append(first, Record('V', {1111, 0, 0, 'N'}, {2222, 0, 0, 'E'}));
        AddRecording(first);
        std::vector<uint8_t> second;
        Append(second, Record('B', {37, 7520, 4, 'S'}, {145, 1, 1, 'E'}));
        Append(second, Record('C', {5130, 5, 1, 'N'}, {7, 25, 2, 'W'}));
        // Too short for a 32-byte record. The bytes are the letter of a valid fix type, so a tail
        // wrongly read as a record would not be skipped for its type.
        second.insert(second.end(), 8, 'A');
        AddRecording(second);
        std::vector<uint8_t> third;
        Append(third, Record('X', {1000, 0, 0, 'N'}, {1000, 0, 0, 'E'}));
        AddRecording(third);
    }

    testsupport::TempDir dir;
    RecordingList list;
    RecordingReport report;
};

const std::vector<std::string> kThreeRecordingsTrack = {
    "-122.508333,37.752057,30",
    "145.100000,-37.752000,30",
    "-0.120833,51.508333,30",
};

}  // namespace

TEST_F(KmlByGroupTest, WritesEachGroupsTrackInRecordingAndRecordOrder)
{
    AddThreeRecordings();
    AddNonRecording();
    // The second group covers indexes 1 to 6: 1 and 2 open, 3 is the broken file, and 4 to 6 lie
    // behind the list. The third has nothing but the broken file and still gets a KML file with an
    // empty track.
    const std::vector<KmlGroup> groups = {
        Group(0, 3, "trip", "Trip one"),
        // A recording that cannot be opened and indexes outside the list are passed over.
        Group(1, 6, "second", "Second"),
        Group(3, 1, "empty", "Empty"),
    };
    ASSERT_TRUE(KmlByGroup(groups, list, report));
    EXPECT_EQ(ReadFile(dir.Path() + "/trip.kml"), ExpectedKml("Trip one", kThreeRecordingsTrack));
    EXPECT_EQ(ReadFile(dir.Path() + "/second.kml"),
              ExpectedKml("Second", {kThreeRecordingsTrack[1], kThreeRecordingsTrack[2]}));
    EXPECT_EQ(ReadFile(dir.Path() + "/empty.kml"), ExpectedKml("Empty", {}));
    EXPECT_EQ(report.progress, 4);
    EXPECT_EQ(report.done, 1);
    // One CloseCodec serves the whole job, because each OpenCodec drops the codec before it.
    EXPECT_EQ(list.closed, 1);
}

TEST_F(KmlByGroupTest, RecordingsWithoutGpsAndHostileGroupBoundsGiveEmptyTracks)
{
    AddRecording({});
    // Bounds that select nothing: -5 to -3 lie before the list, INT32_MAX + INT32_MAX does not fit
    // in a signed 32-bit integer, and a count of -1 names no recording. Each group still gets its
    // file.
    const std::vector<KmlGroup> groups = {
        Group(0, 1, "nogps", "nogps"),
        Group(-5, 3, "negative", "negative"),
        Group(INT32_MAX, INT32_MAX, "beyond", "beyond"),
        Group(0, -1, "nocount", "nocount"),
    };
    ASSERT_TRUE(KmlByGroup(groups, list, report));
    for (const char* name : {"nogps", "negative", "beyond", "nocount"})
        EXPECT_EQ(ReadFile(dir.Path() + "/" + name + ".kml"), ExpectedKml(name, {})) << name;
    EXPECT_EQ(report.done, 1);
}

TEST_F(KmlByGroupTest, StopFinishesTheGroupFileAndEndsTheJob)
{
    AddThreeRecordings();
    report.stopAfterChecks = 1;  // the check after the first recording says stop
    const std::vector<KmlGroup> groups = {Group(0, 3, "stopped", "s"), Group(0, 3, "never", "n")};
    ASSERT_TRUE(KmlByGroup(groups, list, report));
    // The stopped file has its full closing tags and the one fix of the first recording, whose V
    // record adds no line.
    EXPECT_EQ(ReadFile(dir.Path() + "/stopped.kml"), ExpectedKml("s", {kThreeRecordingsTrack[0]}));
    EXPECT_FALSE(platform::FileExists(dir.Path() + "/never.kml"));
    EXPECT_EQ(list.opened, 1);
    EXPECT_EQ(report.done, 1);
}

TEST_F(KmlByGroupTest, UnwritableTargetFailsTheJobAndLeavesNoFile)
{
    AddThreeRecordings();
    const std::vector<KmlGroup> groups = {Group(0, 1, "written", "w"), Group(0, 1, "missing/folder", "m"),
                                          Group(0, 1, "after", "a")};
    EXPECT_FALSE(KmlByGroup(groups, list, report));
    // Files finished before the failure stay, groups behind it are not begun, and the codec is
    // closed all the same.
    EXPECT_EQ(ReadFile(dir.Path() + "/written.kml"), ExpectedKml("w", {kThreeRecordingsTrack[0]}));
    EXPECT_FALSE(platform::FileExists(dir.Path() + "/missing/folder.kml"));
    EXPECT_FALSE(platform::FileExists(dir.Path() + "/after.kml"));
    EXPECT_EQ(report.done, 0);
    EXPECT_EQ(list.closed, 1);
}

// A file system that refuses the rest of the track part way: the cut-off file is removed.
TEST_F(KmlByGroupTest, TrackCutOffByAFullDiskIsRemoved)
{
    // A coordinate line takes 26 bytes with its line end, so 200 of them need 5200 bytes, more
    // than the 4096 allowed below.
    std::vector<uint8_t> gps;
    for (int i = 0; i < 200; ++i)
        Append(gps, Record('A', {3745, 1234, 4, 'N'}, {12230, 5, 1, 'W'}));
    // The recording has to be written before the limit is lowered: its GPS data alone is 200 * 32
    // = 6400 bytes.
    AddRecording(gps);
    const std::vector<KmlGroup> groups = {Group(0, 1, "cut", "cut")};

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = KmlByGroup(groups, list, report);
    // The limit holds for every file the process writes, so it is lifted before an expectation can
    // print to a redirected output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(platform::FileExists(dir.Path() + "/cut.kml"));
    EXPECT_EQ(report.done, 0);
}

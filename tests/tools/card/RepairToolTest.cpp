#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "recording/WZCardAVICodec.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/card/ImageDifference.h"
#include "support/card/SparseCardImage.h"

// The repair through ondra-card, as a person runs it on a card image: a whole recording is left
// byte for byte and named; one cut by a power loss gets its index and keeps its G-sensor samples.

namespace {

using testsupport::RunCommandLine;
using testsupport::ToolRun;

ToolRun RunTimed(const std::string& tool, const std::string& arguments)
{
    return RunCommandLine("timeout 300 " + std::string(ONDRA_BIN_DIR) + "/" + tool + " " + arguments + " 2>&1");
}

bool Has(const ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

// What the card's reader finds of recording k (from 0): where it starts, its G-sensor records as
// the player reads them, and its index.
struct ReadBack {
    uint64_t fileStart = 0;
    std::vector<uint8_t> gsensor;
    std::vector<AviIndexEntry> index;
    uint32_t headerFrames = 0;
};

ReadBack ReadRecording(const std::string& image, size_t k)
{
    ReadBack back;
    const auto drive = platform::DriveTable::Instance().RegisterImage(image);
    QDiskSystem disk;
    if (!drive || disk.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk ||
        k >= disk.GetFileEntryList().size())
        return back;
    const DirFileEntry& entry = disk.GetFileEntryList()[k];
    const std::u16string name = platform::FromAnsi(std::string(entry.name, 8));
    {
        QDiskFileIO io(&disk);
        back.fileStart = io.Open(name.c_str(), u"r") ? io.WindowStart() : 0;
        io.Close();
    }
    WZCardAVICodec reader(&disk);
    if (reader.AVIDec::Open(name.c_str(), true) == 0 && reader.GetContext()) {
        back.index = reader.GetContext()->index;
        back.headerFrames = reader.GetContext()->mainHeader.totalFrames;
        int32_t length = 0;
        uint8_t* records = reader.ReadGSensorData(&length, nullptr);
        if (records)
            back.gsensor.assign(records, records + length);
        reader.FreeData(records);
    }
    reader.AVIDec::Close();
    disk.Release();
    return back;
}

// The G-sensor length ondra-play reports as each recording opens (the last one before the
// recording's WM_WZ_FILE_CHANGED), in the order they opened.
std::vector<int> OpenedGsensorLengths(const ToolRun& play)
{
    std::vector<int> lengths;
    const std::string info = "WM_WZ_GSENSOR_INFO length ";
    int last = -1;
    size_t begin = 0;
    for (size_t end = play.output.find('\n'); end != std::string::npos;
         begin = end + 1, end = play.output.find('\n', begin)) {
        const std::string line = play.output.substr(begin, end - begin);
        if (line.rfind(info, 0) == 0)
            last = std::stoi(line.substr(info.size()));
        else if (line.rfind("WM_WZ_FILE_CHANGED", 0) == 0)
            lengths.push_back(last);
    }
    return lengths;
}

// Copies recording file k's bytes out of the card image into a host file, for FFmpeg.
bool ExtractRecording(const std::string& image, uint64_t fileStart, const std::string& path)
{
    std::ifstream in(image, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    std::vector<char> bytes(kRecordingFileLength);
    in.seekg(static_cast<std::streamoff>(fileStart));
    return in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What FFmpeg makes of a recording's video: the frames it read, and the frames it could not
// decode. Both -1 when it could not read the file.
struct FfmpegReading {
    int frames = -1;
    int undecodable = -1;
};

FfmpegReading ReadWithFfmpeg(const std::string& path)
{
    FfmpegReading reading;
    const ToolRun probe = RunCommandLine("timeout 120 ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                         "stream=nb_read_frames -of csv=p=0 '" +
                                         path + "' 2>/dev/null");
    const ToolRun decode = RunCommandLine("timeout 120 ffmpeg -nostdin -v error -i '" + path +
                                          "' -f null - 2>&1 | grep -c 'No JPEG data'");
    if (probe.status == 0 && !probe.output.empty()) {
        reading.frames = std::atoi(probe.output.c_str());
        reading.undecodable = std::atoi(decode.output.c_str());
    }
    return reading;
}

bool HaveFfmpeg()
{
    return RunCommandLine("command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null").status == 0;
}

// Two three-second recordings as ondra-card records them, each with its G-sensor block.
class RepairTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        card = dir.File("card.img");
        ToolRun run = RunTimed("ondra-card", "make " + card + " 4G");
        ASSERT_EQ(run.status, 0) << run.output;
        run = RunTimed("ondra-card", "record " + card + " --count 2 --seconds 3");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    testsupport::TempDir dir;
    std::string card;
};

TEST_F(RepairTool, AWholeRecordingIsLeftByteForByteAndNamed)
{
    const ReadBack before = ReadRecording(card, 0);
    ASSERT_FALSE(before.gsensor.empty());
    const std::string image = cardtest::ImageSnapshot(card);

    const ToolRun run = RunTimed("ondra-card", "repair " + card + " 0");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "PICT0001.AVI needed no repair: its index is whole, and it was left as it was")) << run.output;
    EXPECT_EQ(cardtest::ImageSnapshot(card), image) << "not one byte of the card changes";
    const ToolRun play = RunTimed("ondra-play", card + " --headless --verbose");
    EXPECT_EQ(play.status, 0) << play.output;
    const std::vector<int> lengths = OpenedGsensorLengths(play);
    ASSERT_FALSE(lengths.empty()) << play.output;
    EXPECT_EQ(lengths.front(), static_cast<int>(before.gsensor.size())) << play.output;
}

// The recorder's power went mid-recording: the movie list is written part of the way, the index
// never came. The repair writes the index and the header's counts, nothing else of the card.
TEST_F(RepairTool, ARecordingCutByAPowerLossPlaysAgainWithItsGsensorSamples)
{
    const ReadBack whole = ReadRecording(card, 1);
    ASSERT_FALSE(whole.gsensor.empty());
    const std::string original = dir.File("original.avi");
    ASSERT_TRUE(ExtractRecording(card, whole.fileStart, original));
    std::string error;
    ASSERT_TRUE(cardtest::CutAsPowerLoss(card, whole.fileStart, 0.6, &error)) << error;
    const std::string before = dir.File("before.img");
    ASSERT_TRUE(cardtest::CopyImage(card, before));
    const ToolRun listed = RunTimed("ondra-play", card + " --headless --seconds 1");
    EXPECT_TRUE(Has(listed, "PICT0002.AVI  broken")) << listed.output;

    const ToolRun run = RunTimed("ondra-card", "repair " + card + " 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "Repair complete!!")) << run.output;
    EXPECT_FALSE(Has(run, "needed no repair")) << run.output;

    const ReadBack repaired = ReadRecording(card, 1);
    EXPECT_EQ(repaired.gsensor, whole.gsensor) << "the G-sensor samples read back as they were recorded";
    ASSERT_FALSE(repaired.index.empty());
    const size_t video = static_cast<size_t>(std::count_if(repaired.index.begin(), repaired.index.end(),
                                                           [](const AviIndexEntry& e) { return e.id == kFcc00dc; }));
    EXPECT_EQ(repaired.headerFrames, video) << "the header counts the frames the index has";
    EXPECT_LT(video, static_cast<size_t>(whole.headerFrames));
    // The header's sector, and the sectors from the movie list's end on (the index): nothing else.
    const std::vector<cardtest::ByteRange> changed = cardtest::DifferingRanges(before, card);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), (cardtest::ByteRange{whole.fileStart, whole.fileStart + 512}));
    for (const cardtest::ByteRange& range : changed) {
        EXPECT_GE(range.begin, whole.fileStart);
        EXPECT_LE(range.end, whole.fileStart + kCardGsensorBlockDefault) << "the data blocks stay";
    }

    if (HaveFfmpeg()) {
        // FFmpeg reads the recorder's layout with some packets it cannot decode, the recording
        // as it was recorded too; the repaired one reads, with no more of those.
        const std::string mended = dir.File("repaired.avi");
        ASSERT_TRUE(ExtractRecording(card, whole.fileStart, mended));
        const FfmpegReading read = ReadWithFfmpeg(mended);
        const FfmpegReading recorded = ReadWithFfmpeg(original);
        EXPECT_GT(read.frames, 0) << mended;
        EXPECT_LE(read.undecodable, recorded.undecodable) << mended;
    }

    const ToolRun play = RunTimed("ondra-play", card + " --headless --verbose");
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_NEXT 1")) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_STOPPED")) << play.output;
    const std::vector<int> lengths = OpenedGsensorLengths(play);
    const int samples = static_cast<int>(whole.gsensor.size());
    EXPECT_EQ(lengths, (std::vector<int>{samples, samples})) << "each recording opens with its samples\n"
                                                             << play.output;
}

}  // namespace

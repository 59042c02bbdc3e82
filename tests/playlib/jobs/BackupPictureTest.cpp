/*
 * Backs up six one-second recordings of different picture sizes, one recording per backup, and
 * checks what became of their pictures. The fixture lays the recordings on a card, then the test
 * runs a backup for each with its own option and reads the file back. The first frame of the
 * backup is set against the first frame on the card. Frames expected to be copied are compared as
 * bytes; doubled or cut-out ones are decoded to luma and compared by mean difference, because
 * encoding a picture again does not give back its exact pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recording/FFDecoder.h"
#include "recording/WZCardAVICodec.h"
#include "card/QDiskSystem.h"
#include "RecordingOptions.h"
#include "jobs/GroupJobCodes.h"
#include "recording/FrameRecord.h"
#include "platform/core/Text.h"
#include "support/BackupReader.h"
#include "support/TempDir.h"
#include "WorkerFixtures.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using namespace workertest;
using testsupport::ReadBackup;

// The luma plane of a decoded frame.
struct Luma {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Rows lie one after another without gaps, so pixel (x, y) is at y * width + x. There is no
    // range check: the caller keeps x and y inside the picture.
    int At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Gives a Luma with zero width and height when the decoder cannot be set up, the JPEG is empty or
// no frame comes out, so a caller must check the size before it reads pixels.
Luma Decode(const std::vector<uint8_t>& jpeg)
{
    Luma luma;
    FFDecoder decoder;
    if (!decoder.Init(ft_mjpeg) || decoder.Open() != 0 || jpeg.empty())
        return luma;
    AVPacket* packet = decoder.GetPacket();
    // The packet only borrows the vector's bytes. The pointer and size are cleared right after
    // decoding, so that the decoder's packet does not go on pointing at memory the caller owns.
    packet->data = const_cast<uint8_t*>(jpeg.data());
    packet->size = static_cast<int>(jpeg.size());
    const AVFrame* frame = decoder.Decode(packet);
    packet->data = nullptr;
    packet->size = 0;
    if (!frame)
        return luma;
    luma.width = frame->width;
    luma.height = frame->height;
    // Rows are copied one by one because linesize is the distance between rows in FFmpeg's buffer
    // and may be larger than the width; the padding must not get into pixels.
    for (int y = 0; y < frame->height; ++y)
        luma.pixels.insert(luma.pixels.end(), frame->data[0] + y * frame->linesize[0],
                           frame->data[0] + y * frame->linesize[0] + frame->width);
    return luma;
}

// The mean difference of the output against the source over a box of the output, with the
// source read at (x + dx, y / lineFactor).
double MeanDifference(const Luma& out, const Luma& source, int x0, int y0, int x1, int y1, int dx, int lineFactor)
{
    // With lineFactor 2, output rows 4 and 5 are both compared with source row 2. The caller must
    // choose a box for which x + dx stays inside the source.
    long total = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count)
            total += std::abs(out.At(x, y) - source.At(x + dx, y / lineFactor));
    // An empty box gives 0 rather than a division by zero.
    return count ? static_cast<double>(total) / static_cast<double>(count) : 0;
}

// Reads straight from the card through the index and returns the first chunk that is not sound.
// The result is empty when the recording does not open or no such chunk can be read.
std::vector<uint8_t> FirstRecordedFrame(const WZFileInfo& record)
{
    WZCardAVICodec codec(&LibDiskSystem());
    if (codec.AVIDec::Open(record.path, true) != 0)
        return {};
    chunk_buf_t* chunk = nullptr;
    std::vector<uint8_t> frame;
    const avi_reader_t* context = codec.GetContext();
    // The loop ends as soon as a frame has been taken. One chunk buffer is handed to each read and
    // freed once after the loop, so the bytes must be copied out before that.
    for (int32_t i = 0; i < context->IndexCount() && frame.empty(); ++i)
        if (context->index[static_cast<size_t>(i)].id != kFcc01wb && codec.ReadChunkDataByIndex(&chunk, i))
            frame.assign(chunk->data, chunk->data + chunk->length);
    codec.FreeChunk(chunk);
    return frame;
}

struct PictureCase {
    const char* what;
    int width;
    int height;
    int32_t option;
    int outWidth;
    int outHeight;
    enum { Copied, Doubled, Left, Right } kind;
};

// The heights 240 and 288 come out doubled, the widths stay. A 1280 wide picture is cut to 640
// under options 1 and 2 | 4 but stays whole under option 0, and option 1 leaves a 640 wide picture
// as it is.
const PictureCase kCases[] = {
    {"half-height", 720, 240, 1, 720, 480, PictureCase::Doubled},
    {"two-camera half-height", 1440, 288, 0, 1440, 576, PictureCase::Doubled},
    {"left camera", 1280, 480, 1, 640, 480, PictureCase::Left},
    {"right camera", 1280, 480, 2 | 4, 640, 480, PictureCase::Right},
    {"both cameras", 1280, 480, 0, 1280, 480, PictureCase::Copied},
    {"full-height", 640, 480, 1, 640, 480, PictureCase::Copied},
};

class BackupPictureTest : public CardWorkerTest {
protected:
    void SetUp() override
    {
        CardWorkerTest::SetUp();
        MakeCard(0, 0);
        // The case number is also the recording's place on the card and its start minute, so
        // recording k belongs to kCases[k] and no two start at the same time.
        for (size_t k = 0; k < std::size(kCases); ++k) {
            RecordingOptions options;
            options.seconds = 1;
            options.fps = 3;
            options.width = kCases[k].width;
            options.height = kCases[k].height;
            options.start.minute = static_cast<int>(k);
            Lay(k, options);
        }
        ASSERT_EQ(Load(), static_cast<int>(std::size(kCases)));
    }

    testsupport::TempDir m_dir;
};

TEST_F(BackupPictureTest, HalfHeightPicturesAreStampedAndDoubledAndOneCameraIsCutOut)
{
    for (size_t k = 0; k < std::size(kCases); ++k) {
        const PictureCase& c = kCases[k];
        SCOPED_TRACE(c.what);
        const std::string target = m_dir.File("case" + std::to_string(k));
        ASSERT_TRUE(
            Start(Group(static_cast<int32_t>(k), 1, platform::ToUtf16(target)), AVI_EVENT_RECORD_BY_GROUP, c.option));
        EXPECT_EQ(Finish().back(), kDone);

        const testsupport::BackupContents file = ReadBackup(target + ".avi");
        ASSERT_TRUE(file.opened);
        EXPECT_EQ(file.width, c.outWidth);
        EXPECT_EQ(file.height, c.outHeight);
        // One second at 3 frames per second gives three entries, and the header must agree with
        // the index.
        EXPECT_EQ(file.videoEntries, 3);
        EXPECT_EQ(file.headerFrames, 3u);
        ASSERT_FALSE(file.frames.empty());
        const std::vector<uint8_t>& first = file.frames.front();
        const std::vector<uint8_t> recorded = FirstRecordedFrame(Record(k));
        ASSERT_FALSE(recorded.empty());
        // The backup's frame may be longer than the recorded one because of padding, so only the
        // recorded length is compared.
        if (c.kind == PictureCase::Copied) {
            ASSERT_GE(first.size(), recorded.size());
            EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), first.begin()));
            continue;
        }
        const Luma source = Decode(recorded);
        const Luma out = Decode(first);
        ASSERT_EQ(out.width, c.outWidth);
        ASSERT_EQ(out.height, c.outHeight);
        if (c.kind == PictureCase::Doubled) {
            // Away from the stamp the picture is the recorded one with its lines doubled.
            EXPECT_LT(MeanDifference(out, source, 0, 0, out.width, out.height / 2, 0, 2), 6.0);
            // Where each stamp is burnt in, it is not.
            const int stampY = 2 * (c.height - 17);
            // For 240 lines stampY is 2 * (240 - 17) = 446, and the box below covers rows 450 to
            // 465. The 1440 wide picture holds two cameras of 720, so its second stamp is at 420 +
            // 720 = 1140.
            const std::vector<int> stampXs = c.width == 1440 ? std::vector<int>{420, 1140} : std::vector<int>{420};
            for (int x : stampXs)
                EXPECT_GT(MeanDifference(out, source, x, stampY + 4, x + 120, stampY + 20, 0, 2), 20.0) << x;
        } else {
            // The first source column of the expected camera: 0 for the left half, 640 for the
            // right. The other half is measured as well, so that two similar halves cannot hide a
            // wrong choice.
            const int chosen = c.kind == PictureCase::Left ? 0 : 640;
            const int other = 640 - chosen;
            const double toChosen = MeanDifference(out, source, 0, 0, 640, 480, chosen, 1);
            EXPECT_LT(toChosen, 6.0);
            EXPECT_LT(toChosen, MeanDifference(out, source, 0, 0, 640, 480, other, 1));
            // A cut-out picture is encoded anew and has to begin with exactly this JFIF header.
            const uint8_t jfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                    0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
            ASSERT_GE(first.size(), sizeof(jfif));
            EXPECT_EQ(std::memcmp(first.data(), jfif, sizeof(jfif)), 0);
        }
    }
}

}  // namespace

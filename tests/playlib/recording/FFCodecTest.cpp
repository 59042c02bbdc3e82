/*
 * Exercises FFDecoder and FFEncoder, mostly through the pair held by an FFCodec, with pictures
 * that are generated, encoded and decoded again. Both follow the same order: Init picks the codec
 * for a frame type, the caller fills in the context where needed, Open makes it usable, and only
 * then does Decode or Encode give a result. Lossy results are compared by a similarity score and
 * not byte by byte. Failures must show up as a null pointer or a negative number and leave the
 * codec able to take the next frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "recording/FFCodec.h"
#include "support/codec/CodecFixtures.h"
#include "recording/FrameRecord.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Gives each test a decoder already opened for Motion-JPEG. The encoder is left untouched, because
// it needs a picture size before it can be opened.
class FFCodecTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Damaged frames make FFmpeg complain on standard error; the results are what count.
        av_log_set_level(AV_LOG_QUIET);
        ASSERT_NE(m_codec.m_decoder.Init(ft_mjpeg), nullptr);
        ASSERT_EQ(m_codec.m_decoder.Open(), 0);
    }

    // Lends the bytes to the decoder's own packet for one call. The pointer is set anew each time
    // and must not be relied on afterwards, since callers often pass a temporary. The returned
    // frame is not the caller's to free.
    AVFrame* Decode(const std::vector<uint8_t>& data)
    {
        AVPacket* packet = m_codec.m_decoder.GetPacket();
        packet->data = const_cast<uint8_t*>(data.data());
        packet->size = static_cast<int>(data.size());
        return m_codec.m_decoder.Decode(packet);
    }

    FFCodec m_codec;
};

}  // namespace

TEST_F(FFCodecTest, EncodedFramesDecodeToTheSamePictureAtEverySize)
{
    const struct {
        int width, height;
    } sizes[] = {{16, 8}, {33, 17}, {640, 480}, {720, 240}, {1440, 288}, {1920, 1080}};
    int seed = 1;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const FramePtr picture = MakeTestPicture(size.width, size.height, seed++);
        const AVFrame* decoded = Decode(EncodeMjpeg(*picture));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width, size.width);
        EXPECT_EQ(decoded->height, size.height);
        EXPECT_EQ(decoded->format, AV_PIX_FMT_YUVJ422P);
        EXPECT_GT(PictureSimilarity(*picture, *decoded), 30.0);
    }
}

TEST_F(FFCodecTest, OnlyTheKnownFrameTypesHaveCodecs)
{
    FFDecoder decoder;
    // A refused Init leaves nothing to open, so Open must then give -1 instead of working on a
    // missing context.
    EXPECT_EQ(decoder.Init(ft_imaadpcm), nullptr);
    EXPECT_EQ(decoder.Open(), -1);
    ASSERT_NE(decoder.Init(ft_h264), nullptr);
    EXPECT_EQ(decoder.Open(), 0);
    // A second Init replaces the open context.
    ASSERT_NE(decoder.Init(ft_mjpeg), nullptr);
    EXPECT_EQ(decoder.Open(), 0);

    FFEncoder encoder;
    EXPECT_EQ(encoder.Init(ft_imaadpcm), nullptr);
    EXPECT_EQ(encoder.Open(), -1);
    ASSERT_NE(encoder.Init(ft_mjpeg), nullptr);
    EXPECT_EQ(encoder.Open(), -1) << "a Motion-JPEG encoder without a size must be refused";
}

TEST_F(FFCodecTest, PacketsWithoutACompletePictureGiveNone)
{
    // A start marker and a complete JFIF segment, but no tables and no scan.
    const std::vector<uint8_t> headerOnly = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                             0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(Decode(headerOnly), nullptr);
    EXPECT_EQ(Decode({}), nullptr);
    EXPECT_EQ(m_codec.m_decoder.Decode(nullptr), nullptr);

    // Init was not called here, yet GetPacket and Decode must still cope.
    FFDecoder unopened;
    EXPECT_EQ(unopened.Decode(unopened.GetPacket()), nullptr);

    // None of that may leave the decoder unable to take the next frame.
    const FramePtr picture = MakeTestPicture(64, 48, 3);
    EXPECT_NE(Decode(EncodeMjpeg(*picture)), nullptr);
}

TEST_F(FFCodecTest, DamagedFramesNeverCrashTheDecoder)
{
    const FramePtr picture = MakeTestPicture(320, 240, 5);
    const std::vector<uint8_t> frame = EncodeMjpeg(*picture);
    // The fixed seed makes the damage the same on each run, so a failure can be repeated.
    std::mt19937 random(7);

    for (size_t cut = 1; cut < frame.size(); cut += 97)
        Decode(std::vector<uint8_t>(frame.begin(), frame.begin() + static_cast<ptrdiff_t>(cut)));
    // Results are ignored because a frame with a few changed bytes may still decode to something.
    // The test is about surviving the calls, and the intact frame at the end shows that the
    // decoder still works.
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> damaged = frame;
        for (int i = 0; i < 8; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        Decode(damaged);
    }
    std::vector<uint8_t> noise(5000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    EXPECT_EQ(Decode(noise), nullptr);

    const AVFrame* decoded = Decode(frame);
    ASSERT_NE(decoded, nullptr);
    EXPECT_GT(PictureSimilarity(*picture, *decoded), 30.0);
}

TEST_F(FFCodecTest, CroppedPictureSharesTheSourcePixelsFromItsCorner)
{
    const FramePtr picture = MakeTestPicture(1280, 480, 9);
    const AVFrame* decoded = Decode(EncodeMjpeg(*picture));
    ASSERT_NE(decoded, nullptr);

    // The crop removes only the top and left edges: at top 17, left 3 the picture becomes
    // 1277x463. Chroma is halved across but not down, so its pointer moves 17 full rows and 3 / 2
    // = 1 sample. The line size stays that of the source, as the pixels are shared.
    for (const auto& [top, left] : {std::pair{0, 640}, std::pair{0, 0}, std::pair{17, 3}}) {
        SCOPED_TRACE(testing::Message() << "top " << top << " left " << left);
        const AVFrame* cropped = m_codec.m_decoder.CropPicture(decoded, top, left);
        ASSERT_NE(cropped, nullptr);
        EXPECT_EQ(cropped->width, 1280 - left);
        EXPECT_EQ(cropped->height, 480 - top);
        EXPECT_EQ(cropped->data[0], decoded->data[0] + top * decoded->linesize[0] + left);
        EXPECT_EQ(cropped->data[1], decoded->data[1] + top * decoded->linesize[1] + left / 2);
        EXPECT_EQ(cropped->linesize[0], decoded->linesize[0]);
    }
    // An offset equal to the width or height would leave an empty picture, so it is refused like a
    // negative one.
    EXPECT_EQ(m_codec.m_decoder.CropPicture(decoded, 0, 1280), nullptr);
    EXPECT_EQ(m_codec.m_decoder.CropPicture(decoded, 480, 0), nullptr);
    EXPECT_EQ(m_codec.m_decoder.CropPicture(decoded, -1, 0), nullptr);
    EXPECT_EQ(m_codec.m_decoder.CropPicture(nullptr, 0, 0), nullptr);
}

TEST_F(FFCodecTest, CroppedHalfEncodesAsItsOwnPicture)
{
    const FramePtr picture = MakeTestPicture(1280, 480, 11);
    const AVFrame* decoded = Decode(EncodeMjpeg(*picture));
    ASSERT_NE(decoded, nullptr);
    const AVFrame* right = m_codec.m_decoder.CropPicture(decoded, 0, 640);
    ASSERT_NE(right, nullptr);

    AVCodecContext* context = m_codec.m_encoder.Init(ft_mjpeg);
    ASSERT_NE(context, nullptr);
    // Size, pixel format, time base and quality go into the context between Init and Open, since
    // FFmpeg reads them when the codec is opened.
    context->width = 640;
    context->height = 480;
    context->pix_fmt = AV_PIX_FMT_YUVJ422P;
    context->time_base = AVRational{33333, 1000000};
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->qmin = context->qmax = 1;
    ASSERT_EQ(m_codec.m_encoder.Open(), 0);
    // The clone has its own AVFrame fields, so setting the width does not change the decoder's
    // cropped frame. Its rows are still as far apart as in the 1280-pixel source, and the encoder
    // has to step by line size and not by width.
    FramePtr half(av_frame_clone(right));
    half->width = 640;
    std::vector<uint8_t> out(1 << 20);
    const int size = m_codec.m_encoder.Encode(half.get(), out.data(), static_cast<int>(out.size()));
    ASSERT_GT(size, 0);
    out.resize(static_cast<size_t>(size));

    // A separate decoder does the check, so that the one whose picture half was cropped from is
    // not used again before the comparison.
    FFDecoder check;
    ASSERT_NE(check.Init(ft_mjpeg), nullptr);
    ASSERT_EQ(check.Open(), 0);
    AVPacket* packet = check.GetPacket();
    packet->data = out.data();
    packet->size = size;
    const AVFrame* again = check.Decode(packet);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(PictureSimilarity(*half, *again), 30.0);
}

TEST_F(FFCodecTest, EncoderNeverWritesPastTheCallersBuffer)
{
    const FramePtr picture = MakeTestPicture(320, 240, 2);
    const std::vector<uint8_t> reference = EncodeMjpeg(*picture);

    FFEncoder encoder;
    AVCodecContext* context = encoder.Init(ft_mjpeg);
    ASSERT_NE(context, nullptr);
    uint8_t small[64];
    // The context exists at this point but has not been opened, and encoding must fail without
    // touching the buffer.
    EXPECT_LT(encoder.Encode(picture.get(), small, sizeof small), 0) << "not open yet";
    context->width = 320;
    context->height = 240;
    context->pix_fmt = AV_PIX_FMT_YUVJ422P;
    context->time_base = AVRational{1, 30};
    ASSERT_EQ(encoder.Open(), 0);
    // 100 bytes cannot hold a 320x240 picture, so the encoder must report failure instead of a
    // shortened frame.
    std::vector<uint8_t> tight(100);
    EXPECT_LT(encoder.Encode(picture.get(), tight.data(), static_cast<int>(tight.size())), 0);
    EXPECT_LT(encoder.Encode(nullptr, tight.data(), static_cast<int>(tight.size())), 0);
    // A refusal leaves the encoder working.
    std::vector<uint8_t> roomy(reference.size() * 4);
    EXPECT_GT(encoder.Encode(picture.get(), roomy.data(), static_cast<int>(roomy.size())), 0);
}

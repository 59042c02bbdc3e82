/*
 * Tests the Motion-JPEG frame encoder by feeding it synthetic pictures and decoding what comes out
 * with the library's decoder. One helper fills a picture with a pattern, another reports the size
 * at which a JPEG decodes. The tests combine them to check that a reopened encoder uses its new
 * size and that pictures not matching the opened size and format are refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "recording/FFDecoder.h"
#include "MjpegFrameEncoder.h"
#include "recording/FrameRecord.h"

namespace {

// av_frame_free wants the address of the pointer so that it can clear it. The parameter is a copy,
// so that works without touching the unique_ptr's own.
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

std::unique_ptr<AVFrame, FrameFree> Planes(int width, int height, AVPixelFormat format)
{
    std::unique_ptr<AVFrame, FrameFree> picture(av_frame_alloc());
    picture->format = format;
    picture->width = width;
    picture->height = height;
    // EXPECT is used because ASSERT returns without a value, which a function with a result does
    // not allow.
    EXPECT_EQ(av_frame_get_buffer(picture.get(), 0), 0);
    EXPECT_EQ(av_frame_make_writable(picture.get()), 0);
    for (int plane = 0; plane < 3; ++plane) {
        // In 4:2:0 the two colour planes have half the lines, while in 4:2:2 they keep the full
        // height. Filling the full height for 4:2:0 would run past the plane.
        const int lines = plane > 0 && format == AV_PIX_FMT_YUVJ420P ? height / 2 : height;
        for (int y = 0; y < lines; ++y)
            for (int x = 0; x < picture->linesize[plane]; ++x)
                picture->data[plane][y * picture->linesize[plane] + x] = static_cast<uint8_t>(x * 3 + y + plane * 50);
    }
    return picture;
}

// The decoded size of a JPEG, or {0, 0} when it does not decode.
std::pair<int, int> DecodedSize(std::vector<uint8_t> jpeg)
{
    FFDecoder decoder;
    if (!decoder.Init(ft_mjpeg) || decoder.Open() != 0 || jpeg.empty())
        return {0, 0};
    AVPacket* packet = decoder.GetPacket();
    packet->data = jpeg.data();
    packet->size = static_cast<int>(jpeg.size());
    const AVFrame* picture = decoder.Decode(packet);
    // The packet only borrowed the vector's bytes, so it lets go of them before the vector is
    // destroyed.
    packet->data = nullptr;
    packet->size = 0;
    // The picture belongs to the decoder, so its size is copied out while the decoder still
    // exists.
    return picture ? std::make_pair(picture->width, picture->height) : std::make_pair(0, 0);
}

}  // namespace

// The recording writer opens the encoder that its caller may have opened already; each
// opening starts afresh at its own size (and, under the sanitizers, leaves nothing behind).
TEST(MjpegFrameEncoder, OpenedAgainEncodesAtTheNewSize)
{
    MjpegFrameEncoder encoder;
    ASSERT_TRUE(encoder.Open(64, 48, 30));
    EXPECT_EQ(DecodedSize(encoder.EncodePlanes(*Planes(64, 48, AV_PIX_FMT_YUVJ422P))), std::make_pair(64, 48));
    ASSERT_TRUE(encoder.Open(32, 16, 30, 2, true));
    EXPECT_EQ(DecodedSize(encoder.EncodePlanes(*Planes(32, 16, AV_PIX_FMT_YUVJ422P))), std::make_pair(32, 16));
}

TEST(MjpegFrameEncoder, PlanesOfAnotherSizeOrFormatAreRefused)
{
    MjpegFrameEncoder encoder;
    ASSERT_TRUE(encoder.Open(64, 48, 30));
    // 48x64 has as many pixels as 64x48, so a check of the area alone would not catch it.
    EXPECT_TRUE(encoder.EncodePlanes(*Planes(48, 64, AV_PIX_FMT_YUVJ422P)).empty());
    EXPECT_TRUE(encoder.EncodePlanes(*Planes(64, 48, AV_PIX_FMT_YUVJ420P)).empty());
    // A refusal leaves the encoder open and able to take the next matching picture.
    EXPECT_FALSE(encoder.EncodePlanes(*Planes(64, 48, AV_PIX_FMT_YUVJ422P)).empty());
}

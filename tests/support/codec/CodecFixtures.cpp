/*
 * Makes reproducible test pictures, encodes them as Motion-JPEG and measures how close two
 * pictures are. A picture depends only on its size and seed, so the same arguments give the same
 * samples. The plane helpers derive chroma sizes from the pixel format, and everything that walks
 * samples steps by line size but uses only the visible width. Failures to allocate or encode are
 * thrown, so a test does not go on with an empty fixture.
 */
#include "CodecFixtures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "MjpegFrameEncoder.h"

namespace {

int PlaneWidth(const AVFrame& picture, int plane)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    // Rounds up, so an odd width keeps its last column: 5 luma columns have 3 chroma columns in
    // 4:2:2.
    return plane == 0 ? picture.width : AV_CEIL_RSHIFT(picture.width, desc->log2_chroma_w);
}

int PlaneHeight(const AVFrame& picture, int plane)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    return plane == 0 ? picture.height : AV_CEIL_RSHIFT(picture.height, desc->log2_chroma_h);
}

}  // namespace

FramePtr MakeTestPicture(int width, int height, int seed)
{
    FramePtr picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture.get(), 64) < 0)
        throw std::runtime_error("no picture buffer");
    const int square = std::max(4, width / 8);
    // At 640x480 with seed 3 the square is 80 wide and sits at 111, 69. The max keeps the divisor
    // above zero when the square fills the picture.
    const int squareX = (seed * 37) % std::max(1, width - square);
    const int squareY = (seed * 23) % std::max(1, height - square);
    for (int plane = 0; plane < 3; ++plane) {
        const int w = PlaneWidth(*picture, plane);
        const int h = PlaneHeight(*picture, plane);
        // Chroma columns are scaled to luma columns so that shapes line up across planes; rows
        // need no scaling because 4:2:2 halves only the width.
        const int scale = plane == 0 ? 1 : 2;
        for (int y = 0; y < h; ++y) {
            uint8_t* line = picture->data[plane] + static_cast<ptrdiff_t>(y) * picture->linesize[plane];
            for (int x = 0; x < w; ++x) {
                const int px = x * scale;
                // Each product is formed before its division, as the integer ratio alone would be
                // 0. Luma stays between 40 and 239, and chroma moves away from the neutral 128 by
                // less than 60, so the cast loses nothing.
                int value = plane == 0 ? 40 + 160 * px / std::max(1, width) + 40 * y / std::max(1, height)
                                       : 128 + (plane == 1 ? 60 : -60) * y / std::max(1, height);
                // Bars 64 luma columns wide, every other one, over the top quarter in neutral
                // chroma.
                if ((px / 64) % 2 == 0 && y < height / 4)
                    value = plane == 0 ? 220 : 128;
                // Comes last, so the square covers both gradient and bars.
                if (px >= squareX && px < squareX + square && y >= squareY && y < squareY + square)
                    value = plane == 0 ? 30 : (plane == 1 ? 180 : 90);
                line[x] = static_cast<uint8_t>(value);
            }
            // Bytes past the width are never part of the picture: poison them.
            for (int x = w; x < picture->linesize[plane]; ++x)
                line[x] = 0xEE;
        }
    }
    return picture;
}

std::vector<uint8_t> EncodeMjpeg(const AVFrame& picture, int quality, bool standardTables)
{
    MjpegFrameEncoder encoder;
    if (!encoder.Open(picture.width, picture.height, 30, quality, standardTables))
        throw std::runtime_error("Motion-JPEG encoder refused its settings");
    std::vector<uint8_t> out = encoder.EncodePlanes(picture);
    // An empty result throws as well, so the caller always gets encoded bytes.
    if (out.empty())
        throw std::runtime_error("Motion-JPEG encoding failed");
    return out;
}

std::vector<uint8_t> PlaneSamples(const AVFrame& picture, int plane)
{
    const int w = PlaneWidth(picture, plane);
    const int h = PlaneHeight(picture, plane);
    std::vector<uint8_t> samples;
    samples.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* line = picture.data[plane] + static_cast<ptrdiff_t>(y) * picture.linesize[plane];
        // Copies the visible width only, which keeps the padding bytes out of comparisons.
        samples.insert(samples.end(), line, line + w);
    }
    return samples;
}

double PictureSimilarity(const AVFrame& a, const AVFrame& b)
{
    // Pictures of different shape score 0; past this test both pictures have planes of equal size,
    // so one index serves both.
    if (a.width != b.width || a.height != b.height || a.format != b.format)
        return 0;
    double squares = 0;
    size_t count = 0;
    for (int plane = 0; plane < 3; ++plane) {
        const std::vector<uint8_t> pa = PlaneSamples(a, plane);
        const std::vector<uint8_t> pb = PlaneSamples(b, plane);
        for (size_t i = 0; i < pa.size(); ++i)
            squares += std::pow(double(pa[i]) - double(pb[i]), 2);
        // Errors are pooled over all planes: in 4:2:2 the two chroma planes together weigh as much
        // as luma.
        count += pa.size();
    }
    // Identical pictures would divide by zero, so they score 99. If every sample is off by 1, the
    // result is 10 * log10(65025), about 48.1 dB.
    return squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(count) / squares);
}

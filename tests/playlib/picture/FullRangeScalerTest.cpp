/*
 * Checks that scalers from CreateScaler and CachedScaler give the same bytes as contexts made
 * directly with sws_getContext, and that the first kind logs no warning. Each case fills a source
 * frame with a pattern, converts it by both ways and compares the packed results. The log is
 * gathered through FFmpeg's process-wide callback, so the order of clearing, converting and
 * checking matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture/FullRangeScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Global because FFmpeg's log callback is a plain function and is handed nothing of the test's
// own.
std::string g_logged;

void KeepMessage(void*, int level, const char* format, va_list args)
{
    // FFmpeg's level numbers rise as messages get less serious, so this drops information and
    // debug output and keeps warnings and errors.
    if (level > AV_LOG_WARNING)
        return;
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    g_logged += text;
}

// Owns its AVFrame and frees it on destruction. Pass it by reference: a copy would hold the same
// pointer and free it a second time.
struct Frame {
    Frame(AVPixelFormat format, int width, int height) : frame(av_frame_alloc())
    {
        frame->format = format;
        frame->width = width;
        frame->height = height;
        av_frame_get_buffer(frame, 0);
    }
    ~Frame() { av_frame_free(&frame); }
    std::vector<uint8_t> Bytes() const
    {
        const auto format = static_cast<AVPixelFormat>(frame->format);
        // Alignment 1 packs the rows without padding, so two pictures compare equal by their
        // pixels whatever line sizes their frames were given.
        std::vector<uint8_t> bytes(
            static_cast<size_t>(av_image_get_buffer_size(format, frame->width, frame->height, 1)));
        av_image_copy_to_buffer(bytes.data(), static_cast<int>(bytes.size()), frame->data, frame->linesize, format,
                                frame->width, frame->height, 1);
        return bytes;
    }
    AVFrame* frame;
};

// A picture with every level of luma and chroma in it, the studio range's ends included.
void Fill(Frame& picture)
{
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.frame->format));
    for (int plane = 0; plane < 3; ++plane) {
        // The shift is 1 for 4:2:0 and 0 for 4:2:2, so 48 luma rows go with 24 or 48 chroma rows.
        // Walking the luma height in each plane would overrun a 4:2:0 frame.
        const int rows =
            plane == 0 ? picture.frame->height : AV_CEIL_RSHIFT(picture.frame->height, layout->log2_chroma_h);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < picture.frame->linesize[plane]; ++x)
                picture.frame->data[plane][y * picture.frame->linesize[plane] + x] =
                    static_cast<uint8_t>(x * 7 + y * 13 + plane * 101);
    }
}

// Frees the scaler it is given, so a context serves for one call and the caller must not use or
// free it afterwards.
std::vector<uint8_t> Scale(SwsContext* scaler, const Frame& source, AVPixelFormat target, int width, int height)
{
    Frame out(target, width, height);
    sws_scale(scaler, source.frame->data, source.frame->linesize, 0, source.frame->height, out.frame->data,
              out.frame->linesize);
    sws_freeContext(scaler);
    return out.Bytes();
}

// The decoder's full-range pictures, shown and encoded: the same pixels as FFmpeg's own handling
// of the deprecated formats gives, without its warning.
TEST(FullRangeScaler, GivesTheDeprecatedFormatsPixelsWithoutTheWarning)
{
    const struct {
        AVPixelFormat source;
        AVPixelFormat target;
        int flags;
    } cases[] = {
        {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_BGRA, SWS_AREA},
        {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_BGRA, SWS_AREA},
        {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUVJ422P, SWS_BICUBIC},
        {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ422P, SWS_BICUBIC},
    };
    // 64 to 100 enlarges and 48 to 30 shrinks, so a single conversion exercises both directions.
    constexpr int kWidth = 64, kHeight = 48, kScaledWidth = 100, kScaledHeight = 30;
    av_log_set_callback(&KeepMessage);
    for (const auto& c : cases) {
        Frame picture(c.source, kWidth, kHeight);
        Fill(picture);
        // Cleared right before our conversion and checked right after it. The reference conversion
        // below may log the deprecation warning, which must not fall between the two.
        g_logged.clear();
        const std::vector<uint8_t> ours =
            Scale(CreateScaler(kWidth, kHeight, c.source, kScaledWidth, kScaledHeight, c.target, c.flags), picture,
                  c.target, kScaledWidth, kScaledHeight);
        EXPECT_EQ(g_logged, "") << c.source << " to " << c.target;
        const std::vector<uint8_t> ffmpegs =
            Scale(sws_getContext(kWidth, kHeight, c.source, kScaledWidth, kScaledHeight, c.target, c.flags, nullptr,
                                 nullptr, nullptr),
                  picture, c.target, kScaledWidth, kScaledHeight);
        EXPECT_EQ(ours, ffmpegs) << c.source << " to " << c.target;
    }
    av_log_set_callback(&av_log_default_callback);
}

TEST(FullRangeScaler, AKeptContextKeepsItsRange)
{
    constexpr int kWidth = 32, kHeight = 16;
    Frame picture(AV_PIX_FMT_YUVJ422P, kWidth, kHeight);
    Fill(picture);
    SwsContext* first =
        CachedScaler(nullptr, kWidth, kHeight, AV_PIX_FMT_YUVJ422P, kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_BICUBIC);
    SwsContext* kept =
        CachedScaler(first, kWidth, kHeight, AV_PIX_FMT_YUVJ422P, kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_BICUBIC);
    // The same pointer means the context was reused. It is then freed once, inside Scale(), and
    // first must not be freed as well.
    ASSERT_EQ(kept, first);
    const std::vector<uint8_t> ours = Scale(kept, picture, AV_PIX_FMT_BGRA, kWidth, kHeight);
    // Silences the reference context's warning about the deprecated format; the level is put back
    // to FFmpeg's default afterwards, because it holds for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    const std::vector<uint8_t> ffmpegs = Scale(sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUVJ422P, kWidth, kHeight,
                                                              AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr),
                                               picture, AV_PIX_FMT_BGRA, kWidth, kHeight);
    av_log_set_level(AV_LOG_INFO);
    EXPECT_EQ(ours, ffmpegs);
}

}  // namespace

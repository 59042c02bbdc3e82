/*
 * Turns a recorded JPEG frame into a new JPEG for a snapshot. The frame is decoded; a half-height
 * picture is stamped and doubled in height, while another is passed on unchanged. The whole
 * picture or one half of it is then encoded again. Each failure ends in an empty vector, and the
 * smart pointers free the frames made on the way.
 */
#include "picture/SnapshotPicture.h"

#include "recording/FFCodec.h"
#include "base/LibTrace.h"
#include "picture/FullRangeScaler.h"
#include "picture/PictureStamp.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace {

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct ScaleFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

constexpr size_t kDoubledBufferSize = 2488320;
// This is 1440 x 480 x 3, three bytes for each pixel of the doubled picture; the larger size above
// equals 1440 x 576 x 3.
constexpr size_t kDoubled1440x240BufferSize = 2073600;
// The encoder is given a little less than the buffer holds.
constexpr int kEncoderSlack = 8;

// The picture scaled to twice its lines, in YUVJ422P.
FramePtr DoubleLines(const AVFrame& picture)
{
    FramePtr doubled(av_frame_alloc());
    if (doubled) {
        doubled->format = AV_PIX_FMT_YUVJ422P;
        doubled->width = picture.width;
        doubled->height = picture.height * 2;
        // The allocation is sized from the format, width and height, so these must be set before
        // it; 0 leaves the alignment to FFmpeg.
        if (av_frame_get_buffer(doubled.get(), 0) < 0)
            doubled.reset();
    }
    if (!doubled) {
        LibTrace("CVideoCtx: buffer malloc failed!\n");
        return nullptr;
    }
    std::unique_ptr<SwsContext, ScaleFree> scale(
        CreateScaler(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format), doubled->width,
                     doubled->height, AV_PIX_FMT_YUVJ422P, SWS_BICUBIC));
    if (!scale)
        return nullptr;
    sws_scale(scale.get(), picture.data, picture.linesize, 0, picture.height, doubled->data, doubled->linesize);
    return doubled;
}

// Encodes one picture as a single JPEG. The settings go in between Init and Open, since an FFmpeg
// encoder takes its size, pixel format and quantiser limits when it is opened.
std::vector<uint8_t> Encode(FFEncoder& encoder, AVFrame& picture, size_t bufferSize)
{
    AVCodecContext* context = encoder.Init(ft_mjpeg);
    if (!context) {
        LibTrace("WZCtrl::OnSnapShoting Init FFEncoder Failed \n");
        return {};
    }
    context->bit_rate = 0;
    // With this flag the encoder works at a fixed quantiser instead of aiming at a bit rate; the
    // limits of 1 below ask for the finest one.
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->qmin = 1;
    context->qmax = 1;
    context->global_quality = 32767;
    context->pix_fmt = AV_PIX_FMT_YUVJ422P;
    context->time_base = AVRational{33333, 1000000};
    context->gop_size = 12;
    context->bits_per_coded_sample = 24;
    context->width = picture.width;
    context->height = picture.height;
    if (encoder.Open() != 0) {
        LibTrace("WZCtrl::OnSnapShoting Open FFEncoder Failed \n");
        return {};
    }
    picture.pts = 0;
    picture.pict_type = AV_PICTURE_TYPE_I;
    // FF_QP2LAMBDA is one quantiser step in FFmpeg's lambda units, so this asks for quantiser 1.
    picture.quality = FF_QP2LAMBDA;
    std::vector<uint8_t> buffer;
    try {
        // Running out of memory here becomes a failed snapshot, an empty result, rather than an
        // exception in the caller.
        buffer.resize(bufferSize);
    } catch (const std::bad_alloc&) {
        return {};
    }
    const int size = encoder.Encode(&picture, buffer.data(), static_cast<int>(bufferSize) - kEncoderSlack);
    if (size <= 0) {
        LibTrace("WZCtrl::OnSnapShoting - ffcodec.EncodeVideo failed \n");
        return {};
    }
    // Cuts the buffer down to the bytes that were written, so the vector's size is the size of the
    // JPEG.
    buffer.resize(static_cast<size_t>(size));
    return buffer;
}

}  // namespace

bool IsHalfHeightPicture(int32_t width, int32_t height)
{
    // Doubling these heights gives 480 or 576 lines.
    return (width == 720 || width == 1440) && (height == 240 || height == 288);
}

std::vector<uint8_t> EncodeSnapshotPicture(const _frame_t& frame, int32_t channelMode, const std::u16string& stamp)
{
    FFCodec codec;
    if (!codec.m_decoder.Init(ft_mjpeg)) {
        LibTrace("WZCtrl::OnSnapShoting Init FFDecoder Failed \n");
        return {};
    }
    if (codec.m_decoder.Open() != 0) {
        LibTrace("WZCtrl::OnSnapShoting Open FFDecoder Failed \n");
        return {};
    }
    AVPacket* packet = codec.m_decoder.GetPacket();
    packet->data = frame.fdata;
    packet->size = frame.fsize;
    AVFrame* decoded = codec.m_decoder.Decode(packet);
    // The packet only pointed at the frame's own bytes, so it is detached before anything can use
    // or release them through it.
    packet->data = nullptr;
    packet->size = 0;
    if (!decoded) {
        LibTrace("WZCtrl::OnSnapShoting - ffcodec.DecodeVideo failed \n");
        return {};
    }
    const int width = decoded->width;
    const int lines = decoded->height;
    const bool halfHeight = IsHalfHeightPicture(width, lines);

    FramePtr picture;
    if (halfHeight) {
        // The stamp goes in before the doubling, so its glyphs are stretched along with the
        // picture's lines.
        DrawPictureStamp(*decoded, stamp);
        picture = DoubleLines(*decoded);
    } else {
        // A clone is a new reference to the same pixel buffers, not a copy of them; it gives both
        // branches a frame that the pointer can own.
        picture.reset(av_frame_clone(decoded));
    }
    if (!picture)
        return {};

    // Mode 1 takes the left half, mode 2 the right half, and other values the whole picture.
    if (channelMode != 1 && channelMode != 2) {
        const size_t bufferSize = (width == 1440 && lines == 240) ? kDoubled1440x240BufferSize : kDoubledBufferSize;
        return Encode(codec.m_encoder, *picture, bufferSize);
    }

    const int halfWidth = width / 2;
    // The right half of a 1440-wide picture starts at column 720, that of a 720-wide one at 360.
    const int left = channelMode == 1 ? 0 : (width == 1440 && halfHeight ? 720 : halfWidth);
    AVFrame* cropped = codec.m_decoder.CropPicture(picture.get(), 0, left);
    if (!cropped || halfWidth <= 0)
        return {};
    // The clone has its own width field, so narrowing it leaves the frame returned by CropPicture
    // as it was.
    FramePtr half(av_frame_clone(cropped));
    if (!half)
        return {};
    half->width = halfWidth;
    // The half is encoded at its own height, so that a picture of fewer lines is never read
    // beyond its end.
    const size_t bufferSize = static_cast<size_t>(halfWidth) * std::max(half->height, 480) * 3;
    return Encode(codec.m_encoder, *half, bufferSize);
}

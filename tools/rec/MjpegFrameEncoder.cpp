/*
 * Converts pictures to full-range 4:2:2 planes in one reused frame and compresses that frame to
 * JPEG. Open must succeed first, since it makes the scaler, the frame and the output buffer.
 * Encode fills the frame by converting pixels and EncodePlanes by copying planes; both then end in
 * EncodeFrame, which returns its own copy of the bytes.
 */
#include "MjpegFrameEncoder.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "recording/FrameRecord.h"

// Both calls accept null, so an object that was never opened, or whose Open failed halfway, is
// destroyed the same way.
MjpegFrameEncoder::~MjpegFrameEncoder()
{
    sws_freeContext(m_scaler);
    av_frame_free(&m_frame);
}

bool MjpegFrameEncoder::Open(int width, int height, int fps, int quality, bool standardTables)
{
    // Opened again (a new size, or the writer opening what its caller already opened): the
    // picture and the conversion of the last opening go.
    sws_freeContext(m_scaler);
    // Must be null until a new scaler exists: if Open fails before that, the encode methods see it
    // and return empty, and the destructor does not free the old one twice.
    m_scaler = nullptr;
    av_frame_free(&m_frame);
    AVCodecContext* context = m_encoder.Init(ft_mjpeg);
    if (!context)
        return false;
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUVJ422P;
    context->time_base = AVRational{1, fps};
    context->flags |= AV_CODEC_FLAG_QSCALE;
    // Equal bounds leave the encoder no room to vary the quantiser from frame to frame.
    context->qmin = context->qmax = quality;
    context->global_quality = FF_QP2LAMBDA * quality;
    if (standardTables && av_opt_set(context->priv_data, "huffman", "default", 0) < 0)
        return false;
    if (m_encoder.Open() != 0)
        return false;
    m_frame = av_frame_alloc();
    if (!m_frame)
        return false;
    m_frame->format = AV_PIX_FMT_YUVJ422P;
    m_frame->width = width;
    m_frame->height = height;
    if (av_frame_get_buffer(m_frame, 0) < 0)
        return false;
    // Pixels lie in memory as B, G, R, X. The planes are those of YUVJ422P: 4:2:2 at full
    // range, asked for by its range rather than by the older full-range format name.
    m_scaler = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV422P, SWS_BICUBIC, nullptr,
                              nullptr, nullptr);
    if (!m_scaler)
        return false;
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    // The two 1s mark source and destination as full range, so levels are not squeezed to 16-235.
    // Brightness 0 and contrast and saturation of 1 << 16 (1.0 in 16.16 fixed point) change
    // nothing.
    sws_setColorspaceDetails(m_scaler, bt601, 1, bt601, 1, 0, 1 << 16, 1 << 16);
    m_width = width;
    m_height = height;
    m_quality = quality;
    // Four bytes a pixel plus 64 KiB for headers and tiny pictures: 1920x1080 gives 8,359,936
    // bytes. The cast makes the product a size_t.
    m_buffer.resize(static_cast<size_t>(width) * height * 4 + 65536);
    return true;
}

std::vector<uint8_t> MjpegFrameEncoder::Encode(const platform::PixelBuffer& picture)
{
    // The encoder may still hold a reference to the frame's data, so the frame is made writable
    // before new pixels go in.
    if (!m_scaler || picture.width != m_width || picture.height != m_height || av_frame_make_writable(m_frame) < 0)
        return {};
    const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(picture.pixels.data())};
    const int stride[1] = {picture.width * 4};
    sws_scale(m_scaler, source, stride, 0, m_height, m_frame->data, m_frame->linesize);
    return EncodeFrame();
}

std::vector<uint8_t> MjpegFrameEncoder::EncodePlanes(const AVFrame& picture)
{
    if (!m_scaler || picture.format != AV_PIX_FMT_YUVJ422P || picture.width != m_width || picture.height != m_height ||
        av_frame_make_writable(m_frame) < 0 || av_frame_copy(m_frame, &picture) < 0)
        return {};
    return EncodeFrame();
}

std::vector<uint8_t> MjpegFrameEncoder::EncodeFrame()
{
    // Both ways of encoding share this counter, so timestamps keep rising whichever is called; a
    // failed encode uses up its number too.
    m_frame->pts = m_pts++;
    m_frame->quality = FF_QP2LAMBDA * m_quality;
    m_frame->pict_type = AV_PICTURE_TYPE_I;
    const int size = m_encoder.Encode(m_frame, m_buffer.data(), static_cast<int>(m_buffer.size()));
    if (size <= 0)
        return {};
    return std::vector<uint8_t>(m_buffer.begin(), m_buffer.begin() + size);
}

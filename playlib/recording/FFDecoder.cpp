/*
 * Decodes one compressed frame per call and can narrow a picture to a region. Init picks the codec
 * and Open allocates the output frame, so Decode returns null until both have succeeded. The
 * packet lives from constructor to destructor and survives Close, while the decoded frame is freed
 * there.
 */
#include "recording/FFDecoder.h"

#include "recording/FFCodecId.h"

FFDecoder::FFDecoder() : m_picture(av_frame_alloc()), m_packet(av_packet_alloc()) {}

FFDecoder::~FFDecoder()
{
    Close();
    av_frame_free(&m_picture);
    av_packet_free(&m_packet);
}

AVCodecContext* FFDecoder::Init(int32_t frameType)
{
    Close();
    return m_context.Init(avcodec_find_decoder(ToAVCodecId(frameType)));
}

int FFDecoder::Open()
{
    if (!m_context.Open())
        return -1;
    if (!m_frame)
        m_frame = av_frame_alloc();
    return m_frame ? 0 : -1;
}

AVFrame* FFDecoder::Decode(AVPacket* packet)
{
    // An empty packet would put the decoder into draining, after which it takes no more frames.
    if (!m_context.IsOpen() || !m_frame || !packet || !packet->data || packet->size <= 0)
        return nullptr;
    if (avcodec_send_packet(m_context.Get(), packet) < 0)
        return nullptr;
    return avcodec_receive_frame(m_context.Get(), m_frame) == 0 ? m_frame : nullptr;
}

AVFrame* FFDecoder::CropPicture(const AVFrame* picture, int top, int left)
{
    if (!picture || !m_picture || top < 0 || left < 0 || top >= picture->height || left >= picture->width)
        return nullptr;
    // The previous crop's reference is dropped first, because av_frame_ref expects an empty
    // destination.
    av_frame_unref(m_picture);
    if (av_frame_ref(m_picture, picture) < 0)
        return nullptr;
    m_picture->crop_top = static_cast<size_t>(top);
    m_picture->crop_left = static_cast<size_t>(left);
    m_picture->crop_bottom = 0;
    m_picture->crop_right = 0;
    // Without the unaligned flag FFmpeg may round the left crop to keep the data pointers aligned.
    // A 1920x1080 picture cut at top 40, left 100 becomes 1820x1040.
    if (av_frame_apply_cropping(m_picture, AV_FRAME_CROP_UNALIGNED) < 0) {
        av_frame_unref(m_picture);
        return nullptr;
    }
    return m_picture;
}

void FFDecoder::Close()
{
    m_context.Close();
    if (m_picture)
        av_frame_unref(m_picture);
    av_frame_free(&m_frame);
}

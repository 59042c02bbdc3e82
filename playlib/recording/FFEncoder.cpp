/*
 * Compresses pictures into a caller's buffer, taking at most one packet per call. Init picks the
 * codec, Open allocates the packet that Encode reuses, and Close frees both.
 */
#include "recording/FFEncoder.h"

#include <cstring>

#include "recording/FFCodecId.h"

FFEncoder::~FFEncoder()
{
    Close();
}

AVCodecContext* FFEncoder::Init(int32_t frameType)
{
    Close();
    return m_context.Init(avcodec_find_encoder(ToAVCodecId(frameType)));
}

int FFEncoder::Open()
{
    if (!m_context.Open())
        return -1;
    if (!m_packet)
        m_packet = av_packet_alloc();
    return m_packet ? 0 : -1;
}

int FFEncoder::Encode(const AVFrame* picture, uint8_t* buffer, int bufferSize)
{
    // A null picture would end the stream, after which the encoder takes no more pictures.
    if (!m_context.IsOpen() || !m_packet || !picture || !buffer || bufferSize <= 0)
        return -1;
    int result = avcodec_send_frame(m_context.Get(), picture);
    if (result < 0)
        return result;
    result = avcodec_receive_packet(m_context.Get(), m_packet);
    // The encoder has accepted the picture but needs more input before it can give a packet, which
    // is not an error.
    if (result == AVERROR(EAGAIN))
        return 0;
    if (result < 0)
        return result;
    const int size = m_packet->size;
    // A frame larger than the buffer is not copied even in part. Its packet is released all the
    // same, so a retry has to encode a picture again.
    if (size <= bufferSize)
        std::memcpy(buffer, m_packet->data, static_cast<size_t>(size));
    av_packet_unref(m_packet);
    return size <= bufferSize ? size : -1;
}

void FFEncoder::Close()
{
    m_context.Close();
    av_packet_free(&m_packet);
}

/*
 * Encodes single pictures through libavcodec. Init returns a context that the caller fills in
 * (size, pixel format and so on) before Open; Encode then runs once per picture. The encoder keeps
 * ownership of the context, and Close or another Init frees it.
 */
#include "AVICtx/FFEncoder.h"

#include <cstring>

#include "AVICtx/FFCodecId.h"

FFEncoder::~FFEncoder()
{
    Close();
}

AVCodecContext* FFEncoder::Init(int32_t frameType)
{
    Close();
    m_codec = avcodec_find_encoder(ToAVCodecId(frameType));
    if (!m_codec)
        return nullptr;
    m_context = avcodec_alloc_context3(m_codec);
    return m_context;
}

int FFEncoder::Open()
{
    if (!m_codec || !m_context || avcodec_open2(m_context, m_codec, nullptr) < 0)
        return -1;
    m_open = true;
    if (!m_packet)
        m_packet = av_packet_alloc();
    return m_packet ? 0 : -1;
}

int FFEncoder::Encode(const AVFrame* picture, uint8_t* buffer, int bufferSize)
{
    // A null picture would end the stream, after which the encoder takes no more pictures.
    if (!m_open || !m_packet || !picture || !buffer || bufferSize <= 0)
        return -1;
    int result = avcodec_send_frame(m_context, picture);
    if (result < 0)
        return result;
    result = avcodec_receive_packet(m_context, m_packet);
    // The encoder wants more input before it gives a packet; 0 tells the caller that this picture
    // produced no bytes yet.
    if (result == AVERROR(EAGAIN))
        return 0;
    if (result < 0)
        return result;
    const int size = m_packet->size;
    if (size <= bufferSize)
        std::memcpy(buffer, m_packet->data, static_cast<size_t>(size));
    // The packet is released even when it did not fit; its data is then lost and the result is -1.
    av_packet_unref(m_packet);
    return size <= bufferSize ? size : -1;
}

void FFEncoder::Close()
{
    if (m_context) {
        avcodec_free_context(&m_context);
        m_open = false;
        m_codec = nullptr;
    }
    av_packet_free(&m_packet);
}

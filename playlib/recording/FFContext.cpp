/*
 * Owns one FFmpeg codec context, whose settings go in between Init and Open.
 */
#include "recording/FFContext.h"

AVCodecContext* FFContext::Init(const AVCodec* codec)
{
    Close();
    m_codec = codec;
    m_context = codec ? avcodec_alloc_context3(codec) : nullptr;
    return m_context;
}

bool FFContext::Open()
{
    if (!m_context || avcodec_open2(m_context, m_codec, nullptr) < 0)
        return false;
    m_open = true;
    return true;
}

void FFContext::Close()
{
    // This also nulls the pointer, so a second Close does no harm.
    avcodec_free_context(&m_context);
    m_codec = nullptr;
    m_open = false;
}

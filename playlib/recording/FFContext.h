#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

// The codec context that a decoder or an encoder prepares, opens and closes.
class FFContext {
public:
    FFContext() = default;
    ~FFContext() { Close(); }
    FFContext(const FFContext&) = delete;
    FFContext& operator=(const FFContext&) = delete;

    // Closes a previous context first. Null when there is no codec or no memory.
    AVCodecContext* Init(const AVCodec* codec);
    // False without a context or when the codec refuses the context's settings.
    bool Open();
    void Close();
    AVCodecContext* Get() const { return m_context; }
    bool IsOpen() const { return m_open; }

private:
    const AVCodec* m_codec = nullptr;
    AVCodecContext* m_context = nullptr;
    bool m_open = false;
};

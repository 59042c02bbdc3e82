#pragma once

#include <cstdint>

#include "recording/FFContext.h"

// A video encoder over libavcodec, one picture in, one compressed frame out. Init prepares a
// context for a frame type; the caller sets its parameters (size, pixel format, time base,
// quality) before Open.
class FFEncoder {
public:
    FFEncoder() = default;
    ~FFEncoder();
    FFEncoder(const FFEncoder&) = delete;
    FFEncoder& operator=(const FFEncoder&) = delete;

    // Closes a previous context first. Null when no encoder exists for the frame type.
    AVCodecContext* Init(int32_t frameType);
    // 0, or -1 without a context or when the codec refuses the context's settings.
    int Open();
    // Encodes the picture into the buffer: the number of bytes written, 0 when the encoder
    // holds the picture back, or a negative value on failure or when the frame does not fit.
    int Encode(const AVFrame* picture, uint8_t* buffer, int bufferSize);
    void Close();

private:
    FFContext m_context;
    AVPacket* m_packet = nullptr;
};

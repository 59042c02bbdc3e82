#pragma once

#include <cstdint>

#include "recording/FFContext.h"

// A video decoder over libavcodec for one compressed frame at a time. Init prepares a context
// for a frame type (ft_mjpeg, ft_h264), which the caller fills (Motion-JPEG takes its size from
// each frame, so width and height stay 0); Open opens it; the caller puts one frame's bytes
// into GetPacket() (data and size) and decodes it. The decoded picture belongs to the decoder
// and holds until the next Decode or Close.
class FFDecoder {
public:
    FFDecoder();
    ~FFDecoder();
    FFDecoder(const FFDecoder&) = delete;
    FFDecoder& operator=(const FFDecoder&) = delete;

    // Closes a previous context first. Null when no decoder exists for the frame type.
    AVCodecContext* Init(int32_t frameType);
    // 0, or -1 without a context or when the codec refuses the context's settings.
    int Open();
    AVPacket* GetPacket() { return m_packet; }
    // The decoded picture, or null when the packet held no complete picture, was empty, or
    // the decoder is not open.
    AVFrame* Decode(AVPacket* packet);
    // A picture showing the given picture from (top, left) to its right and bottom edges,
    // sharing its pixels; null when the corner lies outside it.
    AVFrame* CropPicture(const AVFrame* picture, int top, int left);
    void Close();

private:
    FFContext m_context;
    AVFrame* m_frame = nullptr;
    AVFrame* m_picture = nullptr;
    AVPacket* m_packet = nullptr;
};

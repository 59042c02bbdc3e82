#pragma once

#include <cstdint>
#include <vector>

#include "AVICtx/FFEncoder.h"
#include "platform/gfx/PixelBuffer.h"

struct AVFrame;
struct SwsContext;

// Turns pictures into Motion-JPEG frames as the recorder stores them: full-range 4:2:2 JPEG
// from the library's encoder.
class MjpegFrameEncoder {
public:
    MjpegFrameEncoder() = default;
    ~MjpegFrameEncoder();
    MjpegFrameEncoder(const MjpegFrameEncoder&) = delete;
    MjpegFrameEncoder& operator=(const MjpegFrameEncoder&) = delete;

    // Prepares for pictures of that size; false when the encoder cannot be had.
    bool Open(int width, int height, int fps);
    // The JPEG of one picture of the opened size; empty on failure.
    std::vector<uint8_t> Encode(const platform::PixelBuffer& picture);

private:
    FFEncoder m_encoder;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<uint8_t> m_buffer;
    int m_width = 0;
    int m_height = 0;
    int64_t m_pts = 0;
};

#pragma once

#include <cstdint>
#include <vector>

#include "recording/FFEncoder.h"
#include "platform/gfx/PixelBuffer.h"

struct AVFrame;
struct SwsContext;

// Turns pictures into Motion-JPEG frames as the recorder stores them: full-range 4:2:2 JPEG
// from the library's encoder at a fixed quantiser. The one encoder setup that the recording
// tools, the tests' fixtures, the fuzz targets' seeds and the benchmarks' recordings share.
class MjpegFrameEncoder {
public:
    // The quantiser of the recorder's frames: a clear picture at a size that keeps recordings small.
    static constexpr int kRecorderQuality = 4;

    MjpegFrameEncoder() = default;
    ~MjpegFrameEncoder();
    MjpegFrameEncoder(const MjpegFrameEncoder&) = delete;
    MjpegFrameEncoder& operator=(const MjpegFrameEncoder&) = delete;

    // Prepares for pictures of that size; false when the encoder cannot be had. With
    // standardTables the frames carry the JPEG standard's Huffman tables instead of their own.
    bool Open(int width, int height, int fps, int quality = kRecorderQuality, bool standardTables = false);
    // The JPEG of one picture of the opened size (B, G, R, X pixels); empty on failure.
    std::vector<uint8_t> Encode(const platform::PixelBuffer& picture);
    // The JPEG of a picture already in the encoder's form: YUVJ422P of the opened size.
    std::vector<uint8_t> EncodePlanes(const AVFrame& picture);

private:
    std::vector<uint8_t> EncodeFrame();

    FFEncoder m_encoder;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<uint8_t> m_buffer;
    int m_width = 0;
    int m_height = 0;
    int m_quality = kRecorderQuality;
    int64_t m_pts = 0;
};

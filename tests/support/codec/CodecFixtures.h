#pragma once

#include <cstdint>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// A YUVJ422P picture with gradients, bars and a moving square, in a buffer whose line sizes
// are padded beyond the width as FFmpeg's own pictures are.
FramePtr MakeTestPicture(int width, int height, int seed);

// Motion-JPEG through our encoder at a fixed quality scale. With standardTables the encoder
// writes the standard Huffman tables instead of ones fitted to the picture.
std::vector<uint8_t> EncodeMjpeg(const AVFrame& picture, int quality = 2, bool standardTables = false);

// Peak signal to noise ratio in dB over the luma and both chroma planes, walking each plane
// by its own line size.
double PictureSimilarity(const AVFrame& a, const AVFrame& b);

// An 8-bit plane's samples as a tight width x height copy.
std::vector<uint8_t> PlaneSamples(const AVFrame& picture, int plane);

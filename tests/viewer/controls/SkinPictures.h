#pragma once

#include "platform/gfx/PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>
#include "support/Shots.h"

namespace skintest {

// The bytes of a 32-bit top-down bitmap file holding the pixels.
inline std::vector<uint8_t> BmpBytes(const platform::PixelBuffer& picture)
{
    constexpr uint32_t kHeaderSize = 14 + 40;
    const uint32_t dataSize = static_cast<uint32_t>(picture.pixels.size() * 4);
    std::vector<uint8_t> bytes;
    auto put16 = [&](uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    bytes.push_back('B');
    bytes.push_back('M');
    put32(kHeaderSize + dataSize);
    put32(0);
    put32(kHeaderSize);
    put32(40);
    put32(static_cast<uint32_t>(picture.width));
    put32(static_cast<uint32_t>(-picture.height));
    put16(1);
    put16(32);
    put32(0);
    put32(dataSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (const uint32_t pixel : picture.pixels)
        put32(pixel);
    return bytes;
}

// A strip of frames, each one solid colour (COLORREF), frameWidth x height each.
inline platform::PixelBuffer SolidStrip(const std::vector<uint32_t>& colors, int frameWidth, int height)
{
    platform::PixelBuffer strip(frameWidth * static_cast<int>(colors.size()), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < strip.width; ++x)
            strip.At(x, y) = platform::ColorRefToPixel(colors[static_cast<size_t>(x / frameWidth)]);
    }
    return strip;
}

// Where the tests leave what they draw, for people to look at.
inline std::string PngPath(const std::string& name)
{
    return testsupport::ShotPath(name + ".png");
}

}  // namespace skintest

#pragma once

#include "platform/ui/UiFixtures.h"

#include "platform/gfx/BmpFile.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Resources.h"

#include <memory>
#include <string>
#include <vector>
#include "support/Shots.h"

namespace owndrawn {

// Where the tests leave pictures of what they draw, for people to look at.
inline std::string PngPath(const std::string& name)
{
    return testsupport::ShotPath(name + ".png");
}

// Handles every message the calling thread has waiting (paints included).
inline void Drain()
{
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        platform::DispatchMessage(msg);
}

// A memory context over a fresh colour bitmap filled with one colour.
struct Canvas {
    Canvas(int width, int height, uint32_t fill)
    {
        dc.SelectBitmap(platform::Bitmap::CreateColor(width, height, fill));
    }
    Canvas(Canvas&&) = default;
    uint32_t At(int x, int y) const { return dc.GetPixel(x, y); }
    bool Save(const std::string& name) const
    {
        return platform::WritePngFile(dc.CurrentBitmap()->Pixels(), PngPath(name));
    }
    std::unique_ptr<platform::DeviceContext> context = std::make_unique<platform::DeviceContext>();
    platform::DeviceContext& dc = *context;
};

// The bytes of a 32-bit top-down bitmap file holding the bitmap's pixels, as a resource holds it.
inline std::vector<uint8_t> BmpBytes(const platform::Bitmap& bitmap)
{
    const uint32_t width = static_cast<uint32_t>(bitmap.Width());
    const uint32_t height = static_cast<uint32_t>(bitmap.Height());
    const uint32_t headers = 14 + 40;
    const uint32_t size = headers + width * height * 4;
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put('B' | ('M' << 8), 2);
    put(size, 4);
    put(0, 4);
    put(headers, 4);
    put(40, 4);
    put(width, 4);
    put(static_cast<uint32_t>(-static_cast<int32_t>(height)), 4);
    put(1, 2);
    put(32, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            put(bitmap.Pixels().At(static_cast<int>(x), static_cast<int>(y)), 4);
    return out;
}

// Registers a picture drawn by `paint` on a canvas of the given size as a bitmap resource.
template <typename Paint>
void RegisterPicture(int id, int width, int height, Paint&& paint)
{
    Canvas canvas(width, height, 0);
    paint(canvas.dc);
    platform::RegisterResource(platform::ResourceKind::Bitmap, id, BmpBytes(*canvas.dc.CurrentBitmap()));
}

}  // namespace owndrawn

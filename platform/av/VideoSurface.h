#pragma once

#include "platform/core/CriticalSection.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace platform {

// An off-screen picture of 32-bit pixels (0x00RRGGBB, top-down rows), usually the size of the
// screen, into which a video output writes its pictures and from which it presents them into
// a window. Its lock guards the pixels between a writer and a presentation; it is re-entrant
// for its owner, so a thread that holds it may present.
class VideoSurface {
public:
    VideoSurface(int width, int height);

    int Width() const { return m_pixels.width; }
    int Height() const { return m_pixels.height; }
    static constexpr int kBitsPerPixel = 32;

    // Holds the lock and hands out the pixels and the bytes per row; the bits per pixel, or
    // -1 (memory and pitch 0) for an empty surface. Each success needs its Unlock.
    int Lock(uint8_t** memory, int* pitch);
    // As Lock, but -1 at once when another thread holds the surface.
    int TryLock(uint8_t** memory, int* pitch);
    void Unlock();

    // Sets every pixel to the colour, given as 0x00RRGGBB.
    void Fill(uint32_t rgb);
    // A device context drawing on the surface; the surface must outlive it. The caller holds
    // the lock while it draws, as for any other writing.
    std::unique_ptr<DeviceContext> CreateDC();

    // For presentation: the pixels, to be read with the lock held.
    const PixelBuffer& Pixels() const { return m_pixels; }
    CriticalSection& Guard() { return m_lock; }

private:
    int Granted(uint8_t** memory, int* pitch);

    CriticalSection m_lock;
    PixelBuffer m_pixels;
};

}  // namespace platform

#pragma once

#include "platform/av/VideoSurface.h"
#include "platform/gfx/DeviceContext.h"

#include <cstdint>
#include <memory>

// One picture surface of a display window: 32-bit pixels into which the video output writes
// its scaled pictures and on which the controller paints its texts, to be presented by the
// window's CDDraw7Ctx.
class CDDS7Ctx {
public:
    CDDS7Ctx() = default;
    virtual ~CDDS7Ctx() = default;
    CDDS7Ctx(const CDDS7Ctx&) = delete;
    CDDS7Ctx& operator=(const CDDS7Ctx&) = delete;

    // Releases the held surface and makes a new one; false (traced) when the size is not
    // positive or memory is short.
    bool Create(int width, int height);
    void Release();
    platform::VideoSurface* Surface() const { return m_surface.get(); }

    // The bits per pixel with the surface's memory and pitch, holding the surface until Unlock;
    // -1 with memory and pitch 0 without a surface. Each success needs its Unlock.
    int Lock(uint8_t** memory, int* pitch);
    void Unlock();
    // Fills the whole surface with the colour 0x00RRGGBB; false without a surface.
    bool Fill(uint32_t rgb);
    // A device context drawing on the surface, or none without one. Draw with the surface held.
    std::unique_ptr<platform::DeviceContext> GetDC();

private:
    std::unique_ptr<platform::VideoSurface> m_surface;
};

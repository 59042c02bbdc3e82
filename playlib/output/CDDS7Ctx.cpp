/*
 * Owns one picture surface and checks that it exists before passing a call on, so callers get a
 * failure value instead of a null access. Create replaces the surface, and what Lock handed out is
 * void from then on.
 */
#include "output/CDDS7Ctx.h"

#include "base/LibTrace.h"

#include <new>

bool CDDS7Ctx::Create(int width, int height)
{
    // The old surface goes first, so a failed Create leaves none, and two never take up memory
    // together.
    Release();
    if (width <= 0 || height <= 0) {
        LibTrace("DirectDraw: invalid parameters\n");
        return false;
    }
    try {
        m_surface = std::make_unique<platform::VideoSurface>(width, height);
    } catch (const std::bad_alloc&) {
        LibTrace("DirectDraw: not enough system memory\n");
        return false;
    }
    LibTrace("DirectDraw: create surface ok\n");
    return true;
}

void CDDS7Ctx::Release()
{
    m_surface.reset();
}

int CDDS7Ctx::Lock(uint8_t** memory, int* pitch)
{
    if (!m_surface) {
        *memory = nullptr;
        *pitch = 0;
        return -1;
    }
    return m_surface->Lock(memory, pitch);
}

void CDDS7Ctx::Unlock()
{
    if (m_surface)
        m_surface->Unlock();
}

bool CDDS7Ctx::Fill(uint32_t rgb)
{
    if (!m_surface)
        return false;
    m_surface->Fill(rgb);
    return true;
}

std::unique_ptr<platform::DeviceContext> CDDS7Ctx::GetDC()
{
    if (!m_surface)
        return nullptr;
    return m_surface->CreateDC();
}

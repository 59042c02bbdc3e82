/*
 * Owns a block of pixels and the lock that guards it. Both ways of locking end in one helper that
 * fills in the caller's pointers, and the lock then stays held until Unlock.
 */
#include "platform/av/VideoSurface.h"

#include "platform/av/Stretch.h"

namespace platform {

VideoSurface::VideoSurface(int width, int height) : m_pixels(width, height, 0) {}

// Entered with the lock held. An empty surface gives it back here, so a result of -1 leaves
// nothing to unlock.
int VideoSurface::Granted(uint8_t** memory, int* pitch)
{
    const bool empty = m_pixels.pixels.empty();
    if (empty)
        m_lock.Leave();
    if (memory)
        *memory = empty ? nullptr : reinterpret_cast<uint8_t*>(m_pixels.pixels.data());
    if (pitch)
        *pitch = empty ? 0 : m_pixels.width * 4;
    return empty ? -1 : kBitsPerPixel;
}

int VideoSurface::Lock(uint8_t** memory, int* pitch)
{
    m_lock.Enter();
    return Granted(memory, pitch);
}

int VideoSurface::TryLock(uint8_t** memory, int* pitch)
{
    if (!m_lock.TryEnter()) {
        if (memory)
            *memory = nullptr;
        if (pitch)
            *pitch = 0;
        return -1;
    }
    return Granted(memory, pitch);
}

void VideoSurface::Unlock()
{
    m_lock.Leave();
}

void VideoSurface::Fill(uint32_t rgb)
{
    std::lock_guard<CriticalSection> guard(m_lock);
    // The mask keeps the unused top byte zero.
    FillPixels(m_pixels, Rect{0, 0, m_pixels.width, m_pixels.height}, rgb & 0xFFFFFF);
}

std::unique_ptr<DeviceContext> VideoSurface::CreateDC()
{
    // Takes no lock itself; the context draws on these same pixels.
    return std::make_unique<DeviceContext>(m_pixels, Point{0, 0}, Size{m_pixels.width, m_pixels.height});
}

}  // namespace platform

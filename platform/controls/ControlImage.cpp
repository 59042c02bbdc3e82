/*
 * Keeps a bitmap slot and an icon slot side by side, each a raw handle paired with the object
 * looked up from it, so setting one kind leaves the other in place.
 */
#include "platform/controls/ControlImage.h"

namespace platform {

uintptr_t ControlImage::Set(uint32_t type, uintptr_t handle, bool* taken)
{
    uintptr_t previous = 0;
    *taken = true;
    if (type == IMAGE_BITMAP) {
        previous = reinterpret_cast<uintptr_t>(m_bitmapHandle);
        m_bitmapHandle = reinterpret_cast<HBITMAP>(handle);
        m_bitmap = BitmapFromHandle(m_bitmapHandle);
    } else if (type == IMAGE_ICON) {
        previous = reinterpret_cast<uintptr_t>(m_iconHandle);
        m_iconHandle = reinterpret_cast<HICON>(handle);
        m_icon = IconFromHandle(m_iconHandle);
    } else {
        *taken = false;
    }
    // 0 for an empty slot as well as for an unknown kind.
    return previous;
}

uintptr_t ControlImage::Get(uint32_t type) const
{
    if (type == IMAGE_BITMAP)
        return reinterpret_cast<uintptr_t>(m_bitmapHandle);
    if (type == IMAGE_ICON)
        return reinterpret_cast<uintptr_t>(m_iconHandle);
    return 0;
}

}  // namespace platform

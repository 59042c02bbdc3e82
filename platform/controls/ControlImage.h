#pragma once

#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/Icon.h"

#include <cstdint>
#include <memory>

namespace platform {

// The picture a button or a static shows (BM_SETIMAGE, STM_SETIMAGE, STM_SETICON): the handles
// as the program gave them, and the bitmap and icon they stand for, kept alive by the control so
// that a handle deleted by the program never pulls a picture from under it.
class ControlImage {
public:
    // Takes a picture of a kind (IMAGE_BITMAP, IMAGE_ICON) and answers the handle it replaces;
    // false in `taken` for another kind.
    uintptr_t Set(uint32_t type, uintptr_t handle, bool* taken);
    uintptr_t Get(uint32_t type) const;

    const std::shared_ptr<Bitmap>& BitmapImage() const { return m_bitmap; }
    const Icon* IconImage() const { return m_icon.get(); }

private:
    std::shared_ptr<Bitmap> m_bitmap;
    HBITMAP m_bitmapHandle = nullptr;
    std::shared_ptr<Icon> m_icon;
    HICON m_iconHandle = nullptr;
};

}  // namespace platform

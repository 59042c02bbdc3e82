#pragma once

#include "platform/gfx/Bitmap.h"

#include <memory>
#include <vector>

namespace platform {

// An icon: one picture at one or more sizes, each a 32-bit bitmap whose alpha byte says how
// opaque each pixel is.
class Icon {
public:
    explicit Icon(std::vector<std::shared_ptr<Bitmap>> images);

    const std::vector<std::shared_ptr<Bitmap>>& Images() const { return m_images; }
    // The image for a square of that size: the smallest at least as large, else the largest.
    std::shared_ptr<Bitmap> ImageFor(int size) const;

private:
    std::vector<std::shared_ptr<Bitmap>> m_images;
};

// Icons as messages pass them (WM_SETICON, STM_SETICON): valid while the icon lives; icons
// loaded from resources live as long as the process.
using HICON = const Icon*;

}  // namespace platform

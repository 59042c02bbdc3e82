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

// Makes a handle for an icon; the icon lives at least until DestroyIcon, and a control that took
// it keeps its own reference (IconFromHandle). The same icon gives the same handle.
HICON MakeIconHandle(std::shared_ptr<Icon> icon);
// The icon behind a handle; none for a handle that is not (or no longer) known.
std::shared_ptr<Icon> IconFromHandle(HICON handle);
// A handle that lives as long as the process: DestroyIcon leaves it (LoadIcon's icons).
HICON MakeSharedIconHandle(std::shared_ptr<Icon> icon);
// Forgets a handle made by MakeIconHandle; false for an unknown or shared one.
bool DestroyIcon(HICON handle);

}  // namespace platform

#pragma once

#include "platform/gfx/Bitmap.h"

#include <memory>

namespace platform {

// Bitmaps as window messages pass them (STM_SETIMAGE, BM_SETIMAGE): plain pointers that stay
// valid while the handle lives. A control that took a bitmap keeps its own reference
// (BitmapFromHandle), so deleting the handle never pulls the pixels from under it.
using HBITMAP = const Bitmap*;

// What an image message's WPARAM says the handle is.
enum ImageType : uint32_t { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };

// The same bitmap gives the same handle.
HBITMAP MakeBitmapHandle(std::shared_ptr<Bitmap> bitmap);
// The bitmap behind a handle; none for a handle that is not (or no longer) known.
std::shared_ptr<Bitmap> BitmapFromHandle(HBITMAP handle);
void DeleteBitmapHandle(HBITMAP handle);

}  // namespace platform

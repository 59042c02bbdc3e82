#pragma once

#include "res/pictures/ViewerPictures.h"

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <memory>

// The viewer's pictures, registered once for the whole test program.
inline void EnsureViewerPictures()
{
    static const bool registered = pictures::RegisterViewerPictures();
    ASSERT_TRUE(registered);
}

inline std::shared_ptr<platform::Bitmap> Picture(int id)
{
    EnsureViewerPictures();
    return platform::LoadBitmapResource(id);
}

// Pixels as 0xRRGGBB.
inline uint32_t PixelAt(const platform::Bitmap& bitmap, int x, int y)
{
    return bitmap.Pixels().At(x, y) & 0xFFFFFF;
}

// Frame n of a strip of equally wide frames.
inline uint32_t FramePixel(const platform::Bitmap& strip, int frames, int n, int x, int y)
{
    return PixelAt(strip, n * (strip.Width() / frames) + x, y);
}

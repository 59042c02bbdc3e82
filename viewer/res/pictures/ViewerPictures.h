#pragma once

#include <cstddef>
#include <cstdint>

namespace pictures {

// The pack of the viewer's pictures as the program carries it, linked in at build time.
struct PictureBytes {
    const uint8_t* data;
    size_t size;
};
PictureBytes ViewerPicturePack();

// Registers every picture of the pack with the resource registry: bitmaps as
// ResourceKind::Bitmap (bitmap files), icons as ResourceKind::Icon (icon files). False when the
// pack is damaged (the pictures before the damage stay registered).
bool RegisterViewerPictures();

}  // namespace pictures

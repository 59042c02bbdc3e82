#pragma once

#include "platform/gfx/DeviceContext.h"

#include <cstdint>
#include <memory>

// Key colour meaning "the colour of the key pixel".
inline constexpr uint32_t kKeyFromPixel = 0xFF000000;

// One picture of a bitmap slider and, when it is drawn transparently, its mask: white where
// the picture has the key colour (those pixels of the picture are turned black), black
// elsewhere.
struct SliderPicture {
    std::shared_ptr<platform::Bitmap> image;
    std::shared_ptr<platform::Bitmap> mask;

    bool Loaded() const { return image != nullptr; }
    platform::Size Size() const { return image ? platform::Size{image->Width(), image->Height()} : platform::Size{}; }
};

// Loads a bitmap resource; with transparency also builds its mask from the key colour (or the
// key pixel's colour). False when the resource is missing or damaged.
bool LoadSliderPicture(int id, bool transparent, uint32_t keyColour, platform::Point keyPixel, SliderPicture* out);

// Copies part of a picture to (dest.left, dest.top); with a mask, only where the mask is black.
void DrawSliderPart(platform::DeviceContext& dc, const platform::Rect& dest,
                    const std::shared_ptr<platform::Bitmap>& image, const std::shared_ptr<platform::Bitmap>& mask,
                    platform::Point source);

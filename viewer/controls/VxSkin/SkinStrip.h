#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <string>

// A skin strip: equally wide frames side by side, one per look of a button.
enum SkinFrame : int {
    kFrameNormal = 0,
    kFrameHover = 1,
    kFramePressed = 2,  // also the checked look
    kFrameDisabled = 3,
    kFrameMask = 4,  // white where the background shows through, black where the frame is opaque
};

// The frames a strip is cut into: four looks, and a fifth mask frame when it carries one.
constexpr int kLookFrames = 4;
constexpr int kFramesWithMask = 5;

// The size of one frame of the strip; none for no strip.
platform::Size SkinFrameSize(const platform::Bitmap* strip, bool maskFrame);

// Draws frame `frame` of the strip at `at`, at the frame's size. With the mask frame the
// destination shows through where the mask is white.
void DrawSkinFrame(platform::DeviceContext& dc, const std::shared_ptr<platform::Bitmap>& strip, int frame,
                   platform::Point at, bool maskFrame);

// The skin file that may replace a strip resource ("UI\\Play.bmp" for 153); empty for an id no
// file replaces.
std::u16string SkinFileFor(int bitmapId);

// A skin picture: the file when one is given and it loads, else the bitmap resource; none when
// neither loads.
std::shared_ptr<platform::Bitmap> LoadSkinPicture(const std::u16string& file, int bitmapId);

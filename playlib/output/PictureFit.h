#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>

// The size the conversion scales a decoded picture to, and the picture rectangle it was fitted
// in, for a new window size, picture size or ratio setting.
struct PictureFit {
    platform::Rect picture;  // the picture rectangle fitted to the picture's aspect
    platform::Size scaled;   // never larger than the decoded picture nor the surface
};

struct PictureFitInput {
    platform::Rect picture;  // the window's client rectangle, or in full screen the decoded size
    platform::Size decoded;
    bool fullScreen = false;
    platform::Size screen;
    uint8_t ratio = 1;       // 0: keep the picture's aspect in full screen
    platform::Size surface;  // the picture surface the scaled picture is written into
};

PictureFit FitPicture(const PictureFitInput& input);

#pragma once

#include "platform/ui/UiTypes.h"

// The two video windows the player draws its channels into: channel 0 fills the parent's
// client area, channel 1 (a second camera) is kept hidden. Both go with their parent.
struct VideoPanes {
    platform::HWND channel0 = nullptr;
    platform::HWND channel1 = nullptr;
};

VideoPanes CreateVideoPanes(platform::HWND parent);

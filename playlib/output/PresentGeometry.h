#pragma once

#include "output/ResolutionCode.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>

// Where a picture goes in its window and which part of the picture surface it is taken from.
// Integer divisions truncate toward zero, as the layouts were drawn up.

// Channel modes: the whole picture, or the left or right camera of a two-camera picture.
constexpr int32_t kChannelWhole = 0;
constexpr int32_t kChannelLeft = 1;
constexpr int32_t kChannelRight = 2;

// The picture's place in a window that is not full screen, from the client rectangle (screen
// coordinates) and the picture's resolution code.
platform::Rect FitWindowed(const platform::Rect& window, uint8_t code);

// One camera of a two-camera picture: a 4:3 box, three pixels wider on each side.
platform::Rect CameraBox(const platform::Rect& destination);

// The part of the picture surface shown in the destination, from the size of the scaled
// picture that lies at the surface's top left.
platform::Rect SourceRect(platform::Size scaled, const platform::Rect& destination, uint8_t code, int32_t mode);

// The destination in full screen: with ratio 0 the picture keeps its aspect inside the screen
// where its code says how; otherwise it fills the window.
platform::Rect FitFullScreen(platform::Size screen, const platform::Rect& window, uint8_t code, int32_t mode,
                             uint8_t ratio);

// A window's client rectangle of the given size counts as full screen when it is the screen
// less a two-pixel border on each side.
bool IsFullScreen(platform::Size client, platform::Size screen);

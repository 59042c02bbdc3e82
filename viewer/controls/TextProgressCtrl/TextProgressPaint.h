#pragma once

#include "platform/gfx/DeviceContext.h"

#include <cstdint>
#include <string>

// What a text progress bar shows.
struct TextProgressLook {
    int filledWidth = 0;  // from the left edge; may exceed the width
    std::u16string text;
    uint32_t barColour = 0;
    uint32_t backColour = 0;
    uint32_t textOverBar = 0;
    uint32_t textOverBack = 0;
};

// Fills the filled part and the rest, then draws the text centred over the whole area, in one
// colour where it lies over the bar and in the other over the rest.
void PaintTextProgress(platform::DeviceContext& dc, const platform::Rect& area, const TextProgressLook& look);

#pragma once

#include "gsensor/GSensorEvents.h"

#include <cstdint>

// How the graph draws an event's marker: a line in the type's colour, and beside it either a
// white letter or a small picture whose pixels of the key colour are left out.
struct MarkerLook {
    uint32_t colour;
    const char16_t* text;  // none when the marker is a picture
    int picture;
    uint32_t pictureKey;
};
MarkerLook LookOf(GEventType type);

// A marker placed at a pixel column of the graph during a paint.
struct PlacedMark {
    int x;
    MarkerList list;
    GEventType type;
};

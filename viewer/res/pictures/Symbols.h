#pragma once

#include <cairo.h>

#include <cstdint>

namespace pictures {

// The symbols the viewer's buttons and small pictures show, each drawn on a 24-unit grid.
enum class Symbol {
    Play,
    Pause,
    Stop,
    Fast,
    Rewind,
    Next,
    Last,
    StepForward,
    StepBack,
    Save,
    Snapshot,
    Open,
    Tools,
    Delete,
    Lock,
    Unlock,
    GSensor,
    MapPin,
    Repair,
    Globe,
    Sheet,
    Rotate,
    Repeat,
    Close,
    Minimise,
    Enlarge,
    Shrink,
    ViewLarge,
    ViewMedium,
    ViewSmall,
    Dock,
    Speaker,
    Film,
    Warning,
    SdCard,
    Check
};

// Draws `symbol` in one colour, centred on (cx, cy) in a square `size` pixels wide.
void DrawSymbol(cairo_t* cr, Symbol symbol, double cx, double cy, double size, uint32_t rgb, double alpha = 1.0);

}  // namespace pictures

#pragma once

#include <cstdint>

namespace platform {

// Pen styles in use.
enum PenStyle : int { PS_SOLID = 0, PS_DOT = 2, PS_NULL = 5 };

// Brush styles in use.
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1 };

// Pens and brushes are small values: selecting one into a device context copies it, so a
// caller never has to keep one alive or delete it. Colours are COLORREF values (0x00BBGGRR).
struct Pen {
    int style = PS_SOLID;
    int width = 1;
    uint32_t color = 0;

    static Pen Solid(uint32_t color, int width = 1) { return {PS_SOLID, width, color}; }
    static Pen Null() { return {PS_NULL, 1, 0}; }
    bool IsNull() const { return style == PS_NULL; }
};

struct Brush {
    int style = BS_SOLID;
    uint32_t color = 0xFFFFFF;

    static Brush Solid(uint32_t color) { return {BS_SOLID, color}; }
    static Brush Null() { return {BS_NULL, 0}; }
    bool IsNull() const { return style == BS_NULL; }
};

}  // namespace platform

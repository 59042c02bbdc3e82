#pragma once

#include <cstdint>

namespace platform {

// Mix modes for pens and brushes (the values callers pass to SetRop2).
enum Rop2Mode : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// Ternary raster operations of the blits. Bits 16..23 hold the truth table over pattern,
// source and destination; the low word is carried for callers that pass full codes.
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCPAINT = 0x00EE0086;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t SRCERASE = 0x00440328;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t NOTSRCERASE = 0x001100A6;
constexpr uint32_t MERGECOPY = 0x00C000CA;
constexpr uint32_t MERGEPAINT = 0x00BB0226;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t PATPAINT = 0x00FB0A09;
constexpr uint32_t PATINVERT = 0x005A0049;
constexpr uint32_t DSTINVERT = 0x00550009;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

// A mask blit's code: the foreground operation (mask bit 1) in bits 16..23, the background
// operation (mask bit 0) in bits 24..31.
constexpr uint32_t MakeRop4(uint32_t fore, uint32_t back)
{
    return ((back << 8) & 0xFF000000u) | fore;
}

constexpr uint8_t Rop3Index(uint32_t rop)
{
    return static_cast<uint8_t>((rop >> 16) & 0xFF);
}

// Whether an operation reads the source (or the pattern), so blits can skip what they do not use.
constexpr bool Rop3UsesSource(uint8_t index)
{
    return ((index >> 2) & 0x33) != (index & 0x33);
}
constexpr bool Rop3UsesPattern(uint8_t index)
{
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}

// Applies a mix mode to 24 bits of destination and pen; the top byte of the result is 0.
constexpr uint32_t ApplyRop2(int mode, uint32_t dst, uint32_t pen)
{
    // (mode - 1) is a truth table indexed by pen * 2 + destination.
    const uint32_t t = static_cast<uint32_t>(mode - 1) & 0xF;
    uint32_t r = 0;
    if (t & 1)
        r |= ~pen & ~dst;
    if (t & 2)
        r |= ~pen & dst;
    if (t & 4)
        r |= pen & ~dst;
    if (t & 8)
        r |= pen & dst;
    return r & 0x00FFFFFF;
}

// Applies a ternary operation (its truth-table byte) bitwise to pattern, source and destination.
inline uint32_t ApplyRop3(uint8_t index, uint32_t pat, uint32_t src, uint32_t dst)
{
    switch (index) {
    case 0xCC: return src & 0x00FFFFFF;
    case 0xAA: return dst & 0x00FFFFFF;
    case 0x88: return (src & dst) & 0x00FFFFFF;
    case 0xEE: return (src | dst) & 0x00FFFFFF;
    case 0x66: return (src ^ dst) & 0x00FFFFFF;
    case 0xF0: return pat & 0x00FFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0x00FFFFFF;
    default: break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(index & (1 << i)))
            continue;
        const uint32_t p = (i & 4) ? pat : ~pat;
        const uint32_t s = (i & 2) ? src : ~src;
        const uint32_t d = (i & 1) ? dst : ~dst;
        r |= p & s & d;
    }
    return r & 0x00FFFFFF;
}

}  // namespace platform

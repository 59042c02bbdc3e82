#pragma once

#include <cstdint>

// The colours of the viewer's dark look, as 0xRRGGBB. The body is the main window's 0x3F3F3F;
// the accent is the blue of its progress bar, softened for symbols and rings.
namespace pictures::palette {

constexpr uint32_t kBody = 0x3F3F3F;
constexpr uint32_t kTitleBar = 0x2B2B2B;
constexpr uint32_t kBottomBar = 0x3F3F3F;
constexpr uint32_t kEdgeDark = 0x161616;
constexpr uint32_t kEdgeLight = 0x5A5A5A;
constexpr uint32_t kSeparator = 0x2A2A2A;
constexpr uint32_t kSeparatorLight = 0x4C4C4C;

constexpr uint32_t kPlate = 0x4A4A4A;
constexpr uint32_t kPlateBorder = 0x2C2C2C;
constexpr uint32_t kPlateHover = 0x5B5B5B;
constexpr uint32_t kPlatePressed = 0x2A2A2A;
constexpr uint32_t kPlateDisabled = 0x444444;

constexpr uint32_t kSymbol = 0xE2E2E2;
constexpr uint32_t kSymbolHover = 0xFFFFFF;
constexpr uint32_t kSymbolDisabled = 0x6E6E6E;
constexpr uint32_t kSymbolDim = 0xB4B4B4;

constexpr uint32_t kAccent = 0x3D8BFF;
constexpr uint32_t kAccentLight = 0x7DB2FF;
constexpr uint32_t kAccentDark = 0x1F5FCC;
constexpr uint32_t kDanger = 0xD23A2E;
constexpr uint32_t kGood = 0x3CCB5A;
constexpr uint32_t kWarning = 0xF2B33D;
constexpr uint32_t kPadlock = 0xB8860B;

constexpr uint32_t kLcd = 0x000000;
constexpr uint32_t kLcdBorder = 0x3A3A3A;

// The see-through colour of pictures drawn through masks (the key pixel at (0, 0) carries it).
constexpr uint32_t kKey = 0xFF00FF;
// The colours the Parts fix: the G-sensor graph's background (COLORREF 0x281414) and the
// splash window's see-through grey.
constexpr uint32_t kGraphBack = 0x141428;
constexpr uint32_t kSplashKey = 0x808080;

}  // namespace pictures::palette

#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/PenBrush.h"

#include <cstdint>
#include <memory>

namespace platform {

// Fonts and brushes as window messages pass them (WM_SETFONT, WM_GETFONT, the WM_CTLCOLOR
// answers): plain pointers that stay valid while the handle lives.
using HFONT = const Font*;
using HBRUSH = const Brush*;

// Makes a handle for a font; the font lives at least until DeleteFontHandle, and a window that
// took it with WM_SETFONT keeps its own reference (FontFromHandle), so deleting the handle never
// pulls the font from under a control that still draws with it. The same font gives the same
// handle.
HFONT MakeFontHandle(std::shared_ptr<Font> font);
// The font behind a handle; none for a handle that is not (or no longer) known.
std::shared_ptr<Font> FontFromHandle(HFONT handle);
void DeleteFontHandle(HFONT handle);

// Brushes of one solid colour, kept for the life of the process (there are few colours).
HBRUSH SolidBrushHandle(uint32_t color);
HBRUSH SysColorBrush(int systemColorIndex);
HBRUSH NullBrushHandle();

}  // namespace platform

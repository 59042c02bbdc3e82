#pragma once

#include "overlay/COverlayController.h"
#include "overlay/OverlayPixelFormat.h"

#include <cstdint>

// The overlay as its callers use it, once per picture and in this order: create, set the
// format, set the text, draw (which destroys the controller).

// A new controller, or none when memory is exhausted.
COverlayController* Overlay_Create();

// The picture's real width, its height (above 0: a packed picture's rows are stored bottom-up),
// bits per pixel and format code (OverlayFormatCode gives it for a decoded picture). False when
// the format is refused; the draw then changes nothing.
bool Overlay_SetFormat(COverlayController* controller, int width, int height, int bitsPerPixel, int code);

// The text and its colours in the picture format's terms (R, G, B or Y, U, V), the mask's
// top-left corner in the picture, the outline and its colour, and the half turn.
void Overlay_SetText(COverlayController* controller, const char16_t* text, const uint8_t foreground[3], int x, int y,
                     bool background, const uint8_t backgroundColour[3], bool flip);

// Renders the text in a font preset and burns it into the picture given by its planes and their
// real line sizes (three of each for the planar format, the first of each for packed ones), then
// destroys the controller. False when nothing could be drawn: no format, no text, or planes
// that do not fit the format. Text wholly outside the picture leaves it unchanged.
bool Overlay_DrawAndDestroy(COverlayController* controller, uint8_t* const planes[], const int lineSizes[], int preset);

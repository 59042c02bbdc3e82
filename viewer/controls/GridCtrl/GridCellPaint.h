#pragma once

// The drawing pieces of a grid cell, as functions over a device context. Rectangles here are
// the usual ones, without their right and bottom edge.

#include "platform/gfx/DeviceContext.h"

#include <cstdint>

// A vertical gradient from `from` at the top to `to` at the bottom, in bands one pixel high,
// or height / 255 pixels high for very tall areas.
void FillVerticalGradient(platform::DeviceContext& dc, const platform::Rect& rect, uint32_t from, uint32_t to);

// A header cell's raised look: the light pen along the top and left, the dark one along the
// right and bottom, over the cell including its last column and row of pixels.
void DrawFixedCellEdges(platform::DeviceContext& dc, const platform::Rect& inclusive, uint32_t light, uint32_t dark);

// The sort column's triangle of size h with its top-left at (x, top): pointing up for
// ascending order, down for descending, outlined in the button shadow and highlight colours.
void DrawSortTriangle(platform::DeviceContext& dc, int x, int top, int h, bool ascending);

#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"

#include <memory>

// Paints a skinned window's background from one picture: its four quarters as the corners, a
// strip just inside each corner stretched along the edges between them. The client area is
// `client` big; the picture is laid out over at most `limit` (the full-screen area), and what it
// does not cover is painted black.
void PaintSkinBackground(platform::DeviceContext& dc, const std::shared_ptr<platform::Bitmap>& skin,
                         platform::Size client, platform::Size limit);

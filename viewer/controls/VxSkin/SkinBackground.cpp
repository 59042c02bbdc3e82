#include "controls/VxSkin/SkinBackground.h"

#include "platform/gfx/RasterOps.h"

#include <algorithm>
#include <memory>

using namespace platform;

namespace {

// The edges stretch a strip one tenth of the picture wide (or tall).
constexpr int kEdgeStripDivisor = 10;
// What the picture leaves of the client area (its middle, and beyond the full-screen area).
constexpr uint32_t kUncovered = 0x000000;

struct Area {
    int x;
    int y;
    int width;
    int height;
};

struct Piece {
    Area to;
    Area from;
};

void CopyPiece(DeviceContext& dc, const DeviceContext& source, const Piece& piece)
{
    // A window smaller than the picture leaves its edges no room: they are skipped.
    if (piece.to.width <= 0 || piece.to.height <= 0 || piece.from.width <= 0 || piece.from.height <= 0)
        return;
    dc.StretchBlt(piece.to.x, piece.to.y, piece.to.width, piece.to.height, &source, piece.from.x, piece.from.y,
                  piece.from.width, piece.from.height, SRCCOPY);
}

// A corner copied at its size, less what lies before `first` (the point where its half of a
// window smaller than the picture begins), so that each corner keeps to its own half.
Piece Corner(Area to, Point from, Point first)
{
    const int cutX = std::max(0, first.x - to.x);
    const int cutY = std::max(0, first.y - to.y);
    const Area kept{to.x + cutX, to.y + cutY, to.width - cutX, to.height - cutY};
    return {kept, {from.x + cutX, from.y + cutY, kept.width, kept.height}};
}

}  // namespace

void PaintSkinBackground(DeviceContext& dc, const std::shared_ptr<Bitmap>& skin, Size client, Size limit)
{
    if (!skin || client.cx <= 0 || client.cy <= 0)
        return;
    const int width = std::min(client.cx, limit.cx);
    const int height = std::min(client.cy, limit.cy);
    const int skinWidth = skin->Width();
    const int skinHeight = skin->Height();
    const int halfWidth = skinWidth / 2;
    const int halfHeight = skinHeight / 2;
    const int right = width - halfWidth - 1;
    const int bottom = height - halfHeight - 1;
    const int edgeWidth = skinWidth / kEdgeStripDivisor;
    const int edgeHeight = skinHeight / kEdgeStripDivisor;

    DeviceContext source;
    source.SelectBitmap(skin);
    dc.FillSolidRect({0, 0, client.cx, client.cy}, kUncovered);
    // In a window smaller than the picture the corners overlap: the right and bottom ones then
    // start at the window's middle, so that the top rows (the title bar) and the left columns
    // of the picture still show.
    const Point middle{std::max(right, width / 2), std::max(bottom, height / 2)};
    const Piece pieces[] = {
        Corner({0, 0, halfWidth, halfHeight}, {0, 0}, {0, 0}),
        Corner({right, 0, halfWidth, halfHeight}, {halfWidth, 0}, {middle.x, 0}),
        Corner({0, bottom, halfWidth, halfHeight}, {0, halfHeight}, {0, middle.y}),
        Corner({right, bottom, halfWidth, halfHeight}, {halfWidth, halfHeight}, middle),
        {{halfWidth, bottom, width - skinWidth, halfHeight}, {halfWidth, halfHeight, edgeWidth, halfHeight}},
        {{halfWidth, 0, width - skinWidth, halfHeight}, {halfWidth, 0, edgeWidth, halfHeight}},
        {{0, halfHeight, halfWidth, height - skinHeight}, {0, halfHeight, halfWidth, edgeHeight}},
        {{right, halfHeight, halfWidth, height - skinHeight}, {halfWidth, halfHeight, halfWidth, edgeHeight}},
    };
    for (const Piece& piece : pieces)
        CopyPiece(dc, source, piece);
}

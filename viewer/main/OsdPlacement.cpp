#include "main/OsdPlacement.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kResolutionHd = 1;
constexpr int kResolutionVga = 2;
constexpr int kResolutionSd = 6;
constexpr int kLabelLeft = 120;
constexpr int kLabelUp = 40;
// Between the label's right end and the picture's right edge, at the least.
constexpr int kLabelRightMargin = 8;

struct PictureShape {
    int a = 0;
    int b = 0;
    platform::Size fullScreen;
    // The largest picture the player shows of the recording in a pane, however large the pane:
    // it shrinks a picture to the pane but never enlarges it.
    platform::Size largest;
};

// Of a VGA picture in a pane wider than the picture the player shows the first 630 columns.
constexpr int kVgaWidth = 640;
constexpr int kVgaColumnsInWidePane = 630;

std::optional<PictureShape> ShapeOf(int resolution)
{
    switch (resolution) {
    case kResolutionHd: return PictureShape{16, 9, {1280, 720}, {1280, 720}};
    case kResolutionVga: return PictureShape{4, 3, {640, 480}, {640, 480}};
    case kResolutionSd: return PictureShape{16, 9, {624, 351}, {640, 360}};
    default: return std::nullopt;
    }
}

}  // namespace

LetterboxMargins ComputeLetterboxMargins(platform::Size pane, int a, int b)
{
    // w / h > a / b without dividing, so that an empty pane needs no special case.
    const int64_t wide = static_cast<int64_t>(pane.cx) * b;
    const int64_t tall = static_cast<int64_t>(pane.cy) * a;
    if (wide > tall)
        return {pane.cx - pane.cy * a / b, 0};
    return {0, pane.cy - pane.cx * b / a};
}

std::optional<platform::Point> OsdLabelPoint(int resolution, platform::Size pane, bool fullScreen, int labelWidth)
{
    const auto shape = ShapeOf(resolution);
    if (!shape)
        return std::nullopt;
    platform::Size picture = shape->fullScreen;
    if (!fullScreen) {
        const LetterboxMargins margins = ComputeLetterboxMargins(pane, shape->a, shape->b);
        picture = {std::min(pane.cx - margins.x, shape->largest.cx), std::min(pane.cy - margins.y, shape->largest.cy)};
        if (resolution == kResolutionVga && pane.cx > kVgaWidth)
            picture.cx = std::min(picture.cx, kVgaColumnsInWidePane);
    }
    const int x = std::min(picture.cx - kLabelLeft, picture.cx - kLabelRightMargin - labelWidth);
    return platform::Point{std::max(0, x), picture.cy - kLabelUp};
}

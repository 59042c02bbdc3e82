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
constexpr int kHalvingViewMode = 0;

struct PictureShape {
    int a = 0;
    int b = 0;
    platform::Size fullScreen;
};

std::optional<PictureShape> ShapeOf(int resolution)
{
    switch (resolution) {
    case kResolutionHd: return PictureShape{16, 9, {1280, 720}};
    case kResolutionVga: return PictureShape{4, 3, {640, 480}};
    case kResolutionSd: return PictureShape{16, 9, {624, 351}};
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

std::optional<platform::Point> OsdLabelPoint(int resolution, platform::Size pane, bool fullScreen, int viewMode,
                                             int labelWidth)
{
    const auto shape = ShapeOf(resolution);
    if (!shape)
        return std::nullopt;
    platform::Size picture = shape->fullScreen;
    if (!fullScreen) {
        const LetterboxMargins margins = ComputeLetterboxMargins(pane, shape->a, shape->b);
        picture = {pane.cx - margins.x, pane.cy - margins.y};
        if (resolution == kResolutionSd && viewMode == kHalvingViewMode)
            picture = {picture.cx / 2, picture.cy / 2};
    }
    const int x = std::min(picture.cx - kLabelLeft, picture.cx - kLabelRightMargin - labelWidth);
    return platform::Point{std::max(0, x), picture.cy - kLabelUp};
}

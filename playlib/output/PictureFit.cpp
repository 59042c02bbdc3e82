/*
 * Decides how large the converted picture should be. FitPicture first fits the target rectangle to
 * the aspect of the known decoded sizes and caps the scaled size at the decoded one, then in full
 * screen treats pictures larger than the screen separately, and last limits the result to the
 * surface.
 */
#include "output/PictureFit.h"

#include <algorithm>

using platform::Rect;
using platform::Size;

namespace {

// Fits the rectangle to an a:b picture by whichever side has room.
void FitAspect(Rect& rect, int a, int b)
{
    const int w = rect.Width();
    const int h = rect.Height();
    // Dividing first keeps whole steps of the aspect. For 16:9 in 1280 x 1024, dx is (1280 - 1808)
    // / 2 = -264 and dy is (1024 - 720) / 2 = 152, so the top and bottom each move in by 152.
    const int dx = (w - h / b * a) / 2;
    const int dy = (h - w / a * b) / 2;
    if (dx >= 1) {
        rect.left += dx;
        rect.right -= dx;
    } else if (dy > 0) {
        rect.top += dy;
        rect.bottom -= dy;
    }
}

void FitToDecoded(Rect& rect, Size decoded)
{
    const int w = decoded.cx;
    const int h = decoded.cy;
    if (w == 640 && h == 480) {
        const int d = (rect.Width() - rect.Height() / 3 * 4) / 2;
        rect.left += d;
        rect.right -= d;
    } else if ((w == 1280 && h == 720) || (w == 1920 && h == 1080)) {
        FitAspect(rect, 16, 9);
    } else if (w == 720 && (h == 480 || h == 240)) {
        FitAspect(rect, 3, 2);
    } else if (w == 720 && (h == 576 || h == 288)) {
        FitAspect(rect, 5, 4);
    }
}

}  // namespace

PictureFit FitPicture(const PictureFitInput& input)
{
    PictureFit fit;
    fit.picture = input.picture;
    FitToDecoded(fit.picture, input.decoded);
    const Size decoded = input.decoded;
    // The conversion only shrinks; enlarging is left to the present.
    fit.scaled = {std::min(fit.picture.Width(), decoded.cx), std::min(fit.picture.Height(), decoded.cy)};
    if (input.fullScreen) {
        const Size screen = input.screen;
        if (decoded.cx == 720 && (decoded.cy == 240 || decoded.cy == 288)) {
            fit.scaled = decoded;
        } else if (decoded.cx > screen.cx || decoded.cy > screen.cy) {
            const bool wide = (decoded.cx == 1280 && decoded.cy == 720) || (decoded.cx == 1920 && decoded.cy == 1080);
            const bool twoCamera = decoded.cx == 1280 && decoded.cy == 480;
            if (input.ratio != 0) {
                fit.scaled = screen;
            } else if (wide) {
                // A 1280 x 720 picture on a 1024 x 768 screen gets 1020 x 572.
                fit.picture = {0, 0, screen.cx - 4, screen.cx / 16 * 9 - 4};
                fit.scaled = {fit.picture.Width(), fit.picture.Height()};
            } else if (twoCamera) {
                // On a 1024 x 768 screen a 1280 x 480 picture gets 1020 x 380, since 480 * 0.8 is
                // 384.
                fit.picture = {0, 0, screen.cx - 4, static_cast<int>(decoded.cy * 0.8) - 4};
                fit.scaled = {fit.picture.Width(), fit.picture.Height()};
            }
        }
    }
    // The scaled picture is written into the surface, so it never exceeds it.
    fit.scaled.cx = std::max(0, std::min(fit.scaled.cx, input.surface.cx));
    // A negative size, as from a rectangle with no room, ends as 0.
    fit.scaled.cy = std::max(0, std::min(fit.scaled.cy, input.surface.cy));
    return fit;
}

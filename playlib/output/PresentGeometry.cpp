/*
 * Works out the rectangles for showing a picture: where it goes in a window or on the full screen,
 * and which part of the picture is taken. Windowed layouts start from the window rectangle and
 * move opposite sides by equal amounts, while FitFullScreen starts from the screen when the aspect
 * is to be kept. Nothing is stored between calls. The aspect sums divide whole numbers before
 * multiplying, so results can be a few pixels off the exact shape.
 */
#include "output/PresentGeometry.h"

using platform::Rect;
using platform::Size;

namespace {

// A negative d moves the sides outwards.
void NarrowBy(Rect& rect, int d)
{
    rect.left += d;
    rect.right -= d;
}

void LowerBy(Rect& rect, int d)
{
    rect.top += d;
    rect.bottom -= d;
}

// Centres n columns (lines) of the rectangle of width (height) w.
void CentreColumns(Rect& rect, int w, int n)
{
    // For w 1000 and n 630 each side moves in by 500 - 315 = 185.
    NarrowBy(rect, w / 2 - n / 2);
}
void CentreLines(Rect& rect, int h, int n)
{
    LowerBy(rect, h / 2 - n / 2);
}

// a:b pictures in a window up to maxW x maxH: fitted by whichever side has room; above that
// size the picture stays at its natural size, `wideColumns` wide.
void FitBox(Rect& rect, int a, int b, int maxW, int maxH, int wideColumns, int linesAbove, bool shift)
{
    const int w = rect.Width();
    const int h = rect.Height();
    // For 3:2 in 700 x 480, dx is (700 - 720) / 2 = -10 and dy is (480 - 466) / 2 = 7, so lines
    // are trimmed.
    const int dx = (w - h / b * a) / 2;
    const int dy = (h - w / a * b) / 2;
    if (w <= maxW && h <= maxH) {
        if (dx >= 1)
            NarrowBy(rect, dx);
        else if (dy > 0)
            LowerBy(rect, dy);
        if (shift) {
            rect.left += 5;
            rect.right += 5;
        }
    } else if (w > maxW) {
        if (h < maxH)
            NarrowBy(rect, dx);
        else
            CentreColumns(rect, w, wideColumns);
    }
    // Height is checked apart from width, so a large window gets both limits: the 5:4 layout in
    // 1000 x 800 ends as 630 x 480.
    if (h > maxH)
        CentreLines(rect, h, linesAbove);
}

void FitSmall(Rect& rect, int lines)
{
    const int w = rect.Width();
    const int h = rect.Height();
    const int dx = (w - h / 9 * 16) / 2;
    if (w <= 640 && h <= lines) {
        NarrowBy(rect, dx);
        return;
    }
    if (w > 640) {
        if (h < lines)
            NarrowBy(rect, dx);
        else
            CentreColumns(rect, w, 640);
    }
    if (h > lines)
        CentreLines(rect, h, lines);
}

}  // namespace

Rect FitWindowed(const Rect& window, uint8_t code)
{
    Rect rect = window;
    const int w = rect.Width();
    const int h = rect.Height();
    switch (code) {
    case kRes640x480: {
        const int d = (w - h / 3 * 4) / 2;
        if (w <= 640) {
            if (h <= 480)
                NarrowBy(rect, d);
        } else if (h < 480) {
            NarrowBy(rect, d);
        } else {
            CentreColumns(rect, w, 630);
        }
        if (h > 480)
            CentreLines(rect, h, 480);
        break;
    }
    case kRes1280x720:
    case kRes1920x1080: {
        // An 800 x 600 window gives dx = -128 and dy = 75, so the picture takes 800 x 450.
        const int dx = (w - h / 9 * 16) / 2;
        if (dx >= 1) {
            NarrowBy(rect, dx);
        } else {
            const int dy = (h - w / 16 * 9) / 2;
            if (dy > 0)
                LowerBy(rect, dy);
        }
        break;
    }
    case kRes720x480:
    case kRes720x240: FitBox(rect, 3, 2, 720, 480, 720, 480, true); break;
    case kRes720x576:
    case kRes720x288: FitBox(rect, 5, 4, 720, 576, 630, 480, false); break;
    case kRes640x390: FitSmall(rect, 390); break;
    case kRes640x360: FitSmall(rect, 360); break;
    // Other codes fill the whole window.
    default: break;
    }
    return rect;
}

Rect CameraBox(const Rect& destination)
{
    Rect rect = destination;
    const int g = (rect.Width() - rect.Height() / 3 * 4) / 2;
    // The box is 4:3 plus 3 columns on each side: 1280 x 480 gives g = 320 and a width of 646.
    NarrowBy(rect, g - 3);
    return rect;
}

Rect SourceRect(Size scaled, const Rect& destination, uint8_t code, int32_t mode)
{
    const int w = scaled.cx;
    const int h = scaled.cy;
    if (destination.Height() <= 720 && destination.Width() <= 1280) {
        // Two-camera pictures of 240 lines are taken at that height; 1920 x 1080 at its own.
        const int lines = code == kRes1440x240 ? 240 : h;
        // The columns next to the middle are left out: a width of 1280 gives 0 to 639 and 641 to
        // 1280.
        if (mode == kChannelLeft)
            return {0, 0, w / 2 - 1, lines};
        if (mode == kChannelRight)
            return {w / 2 + 1, 0, w, lines};
        // The part taken is measured by the destination here, not by the picture's own size.
        int height = destination.Height();
        if (code == kRes1440x240 || code == kRes720x240)
            height = 240;
        else if (code == kRes720x288)
            height = 288;
        return {0, 0, destination.Width(), height};
    }
    if (mode == kChannelLeft)
        return {0, 0, w / 2, h};
    if (mode == kChannelRight)
        return {w / 2, 0, w, h};
    return {0, 0, w, h};
}

Rect FitFullScreen(Size screen, const Rect& window, uint8_t code, int32_t mode, uint8_t ratio)
{
    if (ratio != 0)
        return window;
    const int sw = screen.cx;
    const int sh = screen.cy;
    Rect rect{0, 0, sw, sh};
    int t = 0;
    int height = 0;
    switch (code) {
    case kRes640x480:
        t = (sw - sh / 3 * 4) / 2;
        height = sw / 4 * 3;
        break;
    case kRes1280x720:
    case kRes640x360:
    case kRes1920x1080:
        t = (sw - sh / 9 * 16) / 2;
        height = sw / 16 * 9;
        break;
    case kRes1280x480:
    case kRes1440x240:
        // One channel of a two-camera picture is laid out as 4:3; both together are 8:3 below.
        if (mode == kChannelLeft || mode == kChannelRight) {
            const int side = (sw - sh / 3 * 4) / 2;
            if (side > 0) {
                rect.left = side;
                rect.right = sw - side;
            }
            const int v = (sh - sw / 4 * 3) / 2;
            if (v >= 1) {
                rect.top = v;
                rect.bottom = sh - v;
            }
            return rect;
        }
        // This equals what the sums below give for such a screen: a height of 1024 / 8 * 3 = 384,
        // with 192 lines above and below.
        if (sw == 1024 && sh == 768)
            return {0, 192, 1024, 576};
        t = (sw - sh / 3 * 8) / 2;
        height = sw / 8 * 3;
        break;
    default: return window;
    }
    if (t >= 1) {
        NarrowBy(rect, t);
    } else {
        const int v = (sh - height) / 2;
        if (v > 0)
            LowerBy(rect, v);
    }
    return rect;
}

// Full screen means a client area exactly 4 pixels smaller each way, such as 1916 x 1076 on a 1920
// x 1080 screen.
bool IsFullScreen(Size client, Size screen)
{
    return client.cx + 4 == screen.cx && client.cy + 4 == screen.cy;
}

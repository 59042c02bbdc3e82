/*
 * Draws a static from a StaticLook: the background brush first, then the sunken border if asked
 * for, then text, icon, bitmap or shape by the style's type bits. StaticTextFormat and
 * StaticImageRect turn the style into DT_ flags and a picture's place. Text colour and background
 * mode aren't set here, so dc must already hold them.
 */
#include "platform/controls/StaticPaint.h"

#include "platform/controls/Static.h"
#include "platform/gfx/IconDraw.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

void PaintText(DeviceContext& dc, const Rect& area, const StaticLook& look)
{
    Rect box = area;
    dc.DrawText(look.text, &box, StaticTextFormat(look.style));
}

void PaintIcon(DeviceContext& dc, const Rect& area, const StaticLook& look)
{
    if (!look.icon)
        return;
    // The icon is drawn square at the shorter side: an area of 48 by 32 gives 32 by 32.
    const int side = std::min(area.Width(), area.Height());
    const Rect place = StaticImageRect(area, {side, side}, look.style);
    DrawIconEx(dc, place.left, place.top, look.icon, side, side);
}

// A centred bitmap leaves a border that takes the colour of the bitmap's top-left pixel, so a
// picture on a plain ground seems to fill the static.
void PaintBitmap(DeviceContext& dc, const Rect& area, const StaticLook& look)
{
    if (!look.bitmap)
        return;
    const Size size{look.bitmap->Width(), look.bitmap->Height()};
    const Rect place = StaticImageRect(area, size, look.style);
    // Filled before the copy, which would otherwise be covered; the mask drops the bits above the
    // 24 colour bits.
    if (look.style & SS_CENTERIMAGE)
        dc.FillSolidRect(area, PixelToColorRef(look.bitmap->Pixels().At(0, 0) & 0xFFFFFF));
    DeviceContext source;
    source.SelectBitmap(look.bitmap);
    dc.BitBlt(place.left, place.top, size.cx, size.cy, &source, 0, 0, SRCCOPY);
}

void PaintShape(DeviceContext& dc, const Rect& area, uint32_t type, const Theme& theme)
{
    switch (type) {
    case SS_BLACKRECT: dc.FillSolidRect(area, kBlack); return;
    case SS_GRAYRECT: dc.FillSolidRect(area, theme.border); return;
    case SS_WHITERECT: dc.FillSolidRect(area, kWhite); return;
    case SS_BLACKFRAME: dc.FrameRect(area, Brush::Solid(kBlack)); return;
    case SS_GRAYFRAME: dc.FrameRect(area, Brush::Solid(theme.border)); return;
    case SS_WHITEFRAME: dc.FrameRect(area, Brush::Solid(kWhite)); return;
    // A line one pixel thick along the top edge, whatever the height of the area.
    case SS_ETCHEDHORZ: dc.FillSolidRect({area.left, area.top, area.right, area.top + 1}, theme.borderDisabled); return;
    case SS_ETCHEDVERT:
        dc.FillSolidRect({area.left, area.top, area.left + 1, area.bottom}, theme.borderDisabled);
        return;
    case SS_ETCHEDFRAME: dc.FrameRect(area, Brush::Solid(theme.borderDisabled)); return;
    default: return;
    }
}

}  // namespace

unsigned StaticTextFormat(uint32_t style)
{
    unsigned format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    // DT_VCENTER works just with DT_SINGLELINE, so centring gives up word wrapping.
    if (style & SS_CENTERIMAGE)
        format = (format & ~static_cast<unsigned>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_ENDELLIPSIS)  // an ellipsis marks where the one line was cut
        format = (format & ~static_cast<unsigned>(DT_WORDBREAK)) | DT_SINGLELINE | DT_END_ELLIPSIS;
    return format;
}

Rect StaticImageRect(const Rect& area, Size image, uint32_t style)
{
    if (!(style & SS_CENTERIMAGE))
        return {area.left, area.top, area.left + image.cx, area.top + image.cy};
    // Half the spare room goes on each side: in an area 100 wide, an image 40 wide starts at 30.
    // One 120 wide starts at -10 and overhangs both edges.
    const int left = area.left + (area.Width() - image.cx) / 2;
    const int top = area.top + (area.Height() - image.cy) / 2;
    return {left, top, left + image.cx, top + image.cy};
}

void PaintStatic(DeviceContext& dc, const Rect& area, const StaticLook& look, const Theme& theme)
{
    // Without a brush the area keeps what it held before.
    if (look.background && !look.background->IsNull())
        dc.FillRect(area, *look.background);
    Rect inside = area;
    if (look.style & SS_SUNKEN) {
        dc.FrameRect(area, Brush::Solid(theme.fieldBorder));
        // The content moves in by one pixel so it doesn't paint over the border.
        inside = area.Inflate(-1, -1);
    }
    const uint32_t type = look.style & SS_TYPEMASK;
    switch (type) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return PaintText(dc, inside, look);
    case SS_ICON: return PaintIcon(dc, inside, look);
    case SS_BITMAP: return PaintBitmap(dc, inside, look);
    // Types that PaintShape doesn't know draw nothing beyond the background and border.
    default: return PaintShape(dc, inside, type, theme);
    }
}

}  // namespace platform

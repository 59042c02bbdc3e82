/*
 * Draws lines, outlined and filled shapes, frames, gradients, 3D edges and single pixels. Methods
 * take logical coordinates, map them to device pixels, build a region or a run of pixels, and pass
 * it with a surface colour to PaintRegion or PaintSpan; SetPixel and GetPixel touch the buffer
 * directly. The pen, brush, raster operation and current position come from m_state. Work is cut
 * to the visible bounds early in the costlier paths, so that huge shapes stay cheap.
 */
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/SystemColors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Combined by XOR this value flips all 24 colour bits, so inverting twice restores the picture.
// GetPixel uses it as a mask to drop the top byte.
constexpr uint32_t kWhite = 0x00FFFFFF;

}  // namespace

Point DeviceContext::MoveTo(int x, int y)
{
    // The position is kept in logical units and mapped only when a line is drawn, so a change of
    // mapping in between affects where the next line starts.
    return std::exchange(m_state.position, Point{x, y});
}

// Takes logical points and maps them itself, so callers must not pass device points. A wide pen is
// painted as a polygon, a pen of width 1 or less pixel by pixel.
void DeviceContext::PaintLine(Point from, Point to)
{
    const Pen& pen = m_state.pen;
    if (pen.IsNull())
        return;
    const uint32_t pixel = ToSurface(pen.color);
    const Point a = LPtoDP(from);
    const Point b = LPtoDP(to);
    if (pen.width > 1) {
        // A wide line is the band of the pen's width around the segment.
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // A segment without length has no direction to build the band from, and the divisions
        // below would be by zero.
        if (length == 0)
            return;
        const double half = pen.width / 2.0;
        // (nx, ny) points half the pen width sideways and (ex, ey) half the width along the line.
        const double nx = -dy / length * half, ny = dx / length * half;
        const double ex = dx / length * half, ey = dy / length * half;
        auto corner = [](double x, double y) {
            return Point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
        };
        const Rect visible = Effective().Bounds();
        // The band starts half a width before a and ends level with b, so at a right-angled joint
        // the next segment fills the outer corner. From (0,0) to (10,0) with width 4 it spans x
        // from -2 to 10 and y from -2 to 2.
        const Region band = Region::FromPolygon({corner(a.x + nx - ex, a.y + ny - ey), corner(b.x + nx, b.y + ny),
                                                 corner(b.x - nx, b.y - ny), corner(a.x - nx - ex, a.y - ny - ey)},
                                                WINDING, &visible);
        PaintRegion(band, pixel, m_state.rop2);
        return;
    }
    // One pixel per step along the major axis, the minor coordinate rounded to the nearest
    // pixel; the last point is not drawn, so joined lines paint each pixel once. Only the steps
    // that fall inside the visible bounds are walked, so a line's cost does not depend on how
    // far it reaches outside.
    const Rect visible = Effective().Bounds();
    const int64_t adx = std::llabs(static_cast<int64_t>(b.x) - a.x);
    const int64_t ady = std::llabs(static_cast<int64_t>(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // An exact diagonal counts as x-major.
    const bool xMajor = adx >= ady;
    const int64_t steps = xMajor ? adx : ady;
    if (steps == 0 || visible.IsEmpty())
        return;
    const int64_t major0 = xMajor ? a.x : a.y;
    const int majorSign = xMajor ? sx : sy;
    const int64_t lo = xMajor ? visible.left : visible.top;
    const int64_t hi = xMajor ? visible.right : visible.bottom;
    // The steps i whose major coordinate major0 + majorSign * i lies in [lo, hi).
    int64_t first = majorSign > 0 ? lo - major0 : major0 - (hi - 1);
    // Going left from x = 100 with visible columns 10 to 50, first is 51 and last is 90, which
    // covers columns 49 down to 10. The clamps below then keep the steps on the line itself.
    int64_t last = majorSign > 0 ? hi - 1 - major0 : major0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);
    // The minor offset is rounded with halves going away from the start. For 10 steps across and 3
    // down, step 1 gives 0, step 2 gives 1 and step 5 gives (30 + 10) / 20 = 2. The same line
    // drawn from the other end can therefore pick other pixels at such ties.
    const int64_t minorDelta = xMajor ? ady : adx;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = major0 + majorSign * i;
        // Coordinates span up to 2^33, so the product needs more than 64 bits.
        const int64_t minorStep = static_cast<int64_t>((static_cast<__int128>(2) * i * minorDelta + steps) /
                                                       (static_cast<__int128>(2) * steps));
        const int64_t minor = (xMajor ? a.y : a.x) + (xMajor ? sy : sx) * minorStep;
        const int64_t x = xMajor ? major : minor;
        const int64_t y = xMajor ? minor : major;
        // The loop range limits only the major coordinate, so the minor one may still lie outside.
        if (x < visible.left || x >= visible.right || y < visible.top || y >= visible.bottom)
            continue;
        PaintSpan(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1, pixel, m_state.rop2);
    }
}

bool DeviceContext::LineTo(int x, int y)
{
    PaintLine(m_state.position, Point{x, y});
    // Moves even when the pen is null and nothing was drawn. It follows the painting because the
    // line starts at the old position.
    m_state.position = {x, y};
    return true;
}

// Draws from the given points alone and leaves the current position untouched.
bool DeviceContext::Polyline(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        PaintLine(points[i], points[i + 1]);
    return true;
}

// Returns the pixels of outer that are not in inner; two equal regions give an empty outline.
Region DeviceContext::ShapeOutline(const Region& outer, const Region& inner) const
{
    Region outline;
    outline.Combine(outer, inner, RGN_DIFF);
    return outline;
}

// Shared by Rectangle, RoundRect and Ellipse. The brush fills the inner shape and the pen covers
// the ring between outer and inner. The corner sizes have no effect when ellipse is true.
bool DeviceContext::DrawShape(const Rect& logical, int ellipseWidth, int ellipseHeight, bool ellipse)
{
    Rect r = LPtoDP(logical);
    const Pen& pen = m_state.pen;
    if (pen.IsNull()) {
        // Without a pen the figure is one pixel smaller at its right and bottom.
        r.right -= 1;
        r.bottom -= 1;
    }
    // Only the part that can be seen is rasterised: cutting outer and inner shape alike leaves
    // the outline between them as it was.
    const Rect visible = Effective().Bounds();
    auto shape = [&](const Rect& rect, int ew, int eh) {
        if (ellipse)
            return Region::FromEllipse(rect, &visible);
        return Region::FromRoundRect(rect, ew, eh, &visible);
    };
    const Region outer = shape(r, ellipseWidth, ellipseHeight);
    // A pen of width 0 still draws one pixel wide. Only a null pen gives w = 0, and then the fill
    // takes the whole figure.
    const int w = pen.IsNull() ? 0 : std::max(1, pen.width);
    // The corner ellipse shrinks by twice the pen width because the rectangle loses w on both
    // sides. With w = 3, a rectangle from 0 to 100 becomes 3 to 97 and a corner width of 20
    // becomes 14.
    const Region inner = w ? shape(r.Inflate(-w, -w), ellipseWidth - 2 * w, ellipseHeight - 2 * w) : outer;
    // Fill and outline share no pixel, so a raster operation that depends on the destination is
    // applied just once to each.
    if (!m_state.brush.IsNull())
        PaintRegion(inner, ToSurface(m_state.brush.color), m_state.rop2);
    if (w)
        PaintRegion(ShapeOutline(outer, inner), ToSurface(pen.color), m_state.rop2);
    return true;
}

bool DeviceContext::Rectangle(const Rect& rect)
{
    return DrawShape(rect, 0, 0, false);
}

bool DeviceContext::RoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight)
{
    return DrawShape(rect, ellipseWidth, ellipseHeight, false);
}

bool DeviceContext::Ellipse(const Rect& rect)
{
    return DrawShape(rect, 0, 0, true);
}

bool DeviceContext::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return false;
    // The fill needs mapped points, while the outline below passes logical ones because PaintLine
    // does its own mapping. The outline comes second and so lies on top of the fill.
    if (!m_state.brush.IsNull()) {
        std::vector<Point> device;
        device.reserve(points.size());
        for (const Point& p : points)
            device.push_back(LPtoDP(p));
        const Rect visible = Effective().Bounds();
        PaintRegion(Region::FromPolygon(device, m_state.polyFillMode, &visible), ToSurface(m_state.brush.color),
                    m_state.rop2);
    }
    // The modulo closes the figure: three points give the segments 0-1, 1-2 and 2-0.
    for (size_t i = 0; i < points.size(); ++i)
        PaintLine(points[i], points[(i + 1) % points.size()]);
    return true;
}

// Writes the pixel without regard to the raster operation. The result is the colour as stored,
// which can differ from the one asked for once ToSurface has fitted it to the surface.
uint32_t DeviceContext::SetPixel(int x, int y, uint32_t color)
{
    const Point d = LPtoDP(Point{x, y});
    if (!Effective().Contains(d.x, d.y))
        return CLR_INVALID;
    const uint32_t pixel = ToSurface(color);
    Pixels()->At(d.x + m_origin.x, d.y + m_origin.y) = pixel;
    return PixelToColorRef(pixel);
}

// The clip also governs reading: a pixel outside it gives CLR_INVALID even if the buffer holds it.
uint32_t DeviceContext::GetPixel(int x, int y) const
{
    const Point d = LPtoDP(Point{x, y});
    if (!Effective().Contains(d.x, d.y))
        return CLR_INVALID;
    return PixelToColorRef(Pixels()->At(d.x + m_origin.x, d.y + m_origin.y) & kWhite);
}

// Overwrites the destination whatever raster operation is selected, unlike FillRgn, which honours
// it. A null brush counts as success and paints nothing.
bool DeviceContext::FillRect(const Rect& rect, const Brush& brush)
{
    if (brush.IsNull())
        return true;
    PaintRegion(Region(LPtoDP(rect)), ToSurface(brush.color), R2_COPYPEN);
    return true;
}

void DeviceContext::FillSolidRect(const Rect& rect, uint32_t color)
{
    FillRect(rect, Brush::Solid(color));
}

// The border is one device pixel thick at any scale, since the inset is applied after mapping.
bool DeviceContext::FrameRect(const Rect& rect, const Brush& brush)
{
    const Rect r = LPtoDP(rect);
    if (brush.IsNull() || r.IsEmpty())
        return true;
    PaintRegion(ShapeOutline(Region(r), Region(r.Inflate(-1, -1))), ToSurface(brush.color), R2_COPYPEN);
    return true;
}

bool DeviceContext::InvertRect(const Rect& rect)
{
    PaintRegion(Region(LPtoDP(rect)), kWhite, R2_XORPEN);
    return true;
}

bool DeviceContext::FillRgn(const Region& region, const Brush& brush)
{
    if (brush.IsNull())
        return true;
    PaintRegion(MapRegion(region), ToSurface(brush.color), m_state.rop2);
    return true;
}

bool DeviceContext::PaintRgn(const Region& region)
{
    return FillRgn(region, m_state.brush);
}

// Width and height count device pixels, as the region is mapped before it is shrunk.
bool DeviceContext::FrameRgn(const Region& region, const Brush& brush, int width, int height)
{
    if (brush.IsNull() || width <= 0 || height <= 0)
        return true;
    const Region device = MapRegion(region);
    // The frame is every pixel of the region with a pixel outside it at most `width` to its
    // left or right, or at most `height` above or below it.
    Region shrunk = device;
    // A rim as thick as the region is the whole region.
    width = std::min(width, device.Bounds().Width());
    // A shift by the full extent already moves the region clear of itself, so larger values would
    // only add loop turns.
    height = std::min(height, device.Bounds().Height());
    // Keeps just the pixels whose neighbour at the opposite offset is also in the region. Each
    // shift starts again from device, so distances do not add up.
    auto keepShifted = [&](int dx, int dy) {
        Region moved = device;
        moved.Offset(dx, dy);
        shrunk.Combine(shrunk, moved, RGN_AND);
    };
    // Every distance up to the width is needed, as the largest alone would step over narrow holes.
    // For columns 0 to 9 and width 2, columns 2 to 7 remain and the frame is 0, 1, 8 and 9.
    for (int k = 1; k <= width; ++k) {
        keepShifted(k, 0);
        keepShifted(-k, 0);
    }
    for (int k = 1; k <= height; ++k) {
        keepShifted(0, k);
        keepShifted(0, -k);
    }
    PaintRegion(ShapeOutline(device, shrunk), ToSurface(brush.color), m_state.rop2);
    return true;
}

bool DeviceContext::InvertRgn(const Region& region)
{
    PaintRegion(MapRegion(region), kWhite, R2_XORPEN);
    return true;
}

// Drawing the same rectangle a second time removes it again, because the pixels are inverted.
bool DeviceContext::DrawFocusRect(const Rect& rect)
{
    const Rect r = LPtoDP(rect);
    if (r.IsEmpty())
        return false;
    const Region border = ShapeOutline(Region(r), Region(r.Inflate(-1, -1)));
    // Every other pixel of the border, by the parity of its device position, is inverted.
    for (const Rect& whole : border.Rects()) {
        // Cutting to the visible bounds first keeps the pixel loops short for a rectangle that
        // reaches far outside.
        const Rect part = whole.Intersect(Effective().Bounds());
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                if (((x + y) & 1) == 0)
                    PaintSpan(y, x, x + 1, kWhite, R2_XORPEN);
    }
    return true;
}

bool DeviceContext::GradientFillRect(const Rect& rect, uint32_t from, uint32_t to, bool vertical)
{
    const Rect r = LPtoDP(rect);
    if (r.IsEmpty())
        return false;
    const int64_t origin = vertical ? r.top : r.left;
    const int64_t steps = (vertical ? static_cast<int64_t>(r.bottom) : r.right) - origin;
    // Only the steps that can be seen are painted.
    const Rect visible = Effective().Bounds();
    const int64_t first = std::max<int64_t>(0, (vertical ? visible.top : visible.left) - origin);
    // Both limits are offsets from the start of the full gradient, so clipping does not shift the
    // colours.
    const int64_t last = std::min<int64_t>(steps, (vertical ? visible.bottom : visible.right) - origin);
    for (int64_t i = first; i < last; ++i) {
        uint32_t color = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((from >> shift) & 0xFF);
            const int b = static_cast<int>((to >> shift) & 0xFF);
            const int64_t c = steps > 1 ? a + (b - a) * i / (steps - 1) : a;
            color |= static_cast<uint32_t>(c) << shift;
        }
        const uint32_t pixel = ToSurface(color);
        const int at = static_cast<int>(origin + i);
        if (vertical)
            PaintSpan(at, r.left, r.right, pixel, R2_COPYPEN);
        else
            for (int y = std::max(r.top, visible.top); y < std::min(r.bottom, visible.bottom); ++y)
                PaintSpan(y, at, at + 1, pixel, R2_COPYPEN);
    }
    return true;
}

// Works in logical units, since FillRect does the mapping, so each ring is one logical unit thick.
bool DeviceContext::DrawEdge(Rect* rect, unsigned edge, unsigned flags)
{
    if (!rect)
        return false;
    Rect r = *rect;
    // Outer ring first, then inner; each side takes the light or the dark colour of its ring.
    struct Ring {
        unsigned raised, sunken;
        uint32_t lightRaised, darkRaised, lightSunken, darkSunken;
    };
    const Ring rings[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW),
         GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT)},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW),
         GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)},
    };
    for (const Ring& ring : rings) {
        // If both bits of a ring are set, raised wins. A ring with neither is skipped without
        // shrinking r, so the inner ring can then lie at the outer edge.
        const bool raised = (edge & ring.raised) != 0;
        const bool sunken = (edge & ring.sunken) != 0;
        if (!raised && !sunken)
            continue;
        const uint32_t topLeft = raised ? ring.lightRaised : ring.lightSunken;
        const uint32_t bottomRight = raised ? ring.darkRaised : ring.darkSunken;
        if (flags & BF_LEFT)
            FillRect({r.left, r.top, r.left + 1, r.bottom}, Brush::Solid(topLeft));
        if (flags & BF_TOP)
            FillRect({r.left, r.top, r.right, r.top + 1}, Brush::Solid(topLeft));
        // Right and bottom are painted after left and top, so the corners they share take the
        // bottom-right colour.
        if (flags & BF_RIGHT)
            FillRect({r.right - 1, r.top, r.right, r.bottom}, Brush::Solid(bottomRight));
        if (flags & BF_BOTTOM)
            FillRect({r.left, r.bottom - 1, r.right, r.bottom}, Brush::Solid(bottomRight));
        // Only the sides that were drawn move inwards: (0, 0, 20, 10) with just left and top
        // becomes (1, 1, 20, 10). BF_ADJUST hands this remaining area back to the caller.
        r = Rect{r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
                 r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
    }
    if (flags & BF_ADJUST)
        *rect = r;
    return true;
}

}  // namespace platform

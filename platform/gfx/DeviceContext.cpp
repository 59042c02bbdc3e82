#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/SystemColors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// Monochrome surfaces take the nearer of black and white.
uint32_t ToMono(uint32_t pixel)
{
    const int sum = static_cast<int>(pixel & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) +
                    static_cast<int>((pixel >> 16) & 0xFF);
    return sum >= 384 ? kWhite : 0;
}

}  // namespace

DeviceContext::DeviceContext()
{
    m_state.bitmap = Bitmap::CreateMonochrome(1, 1);
    m_size = {1, 1};
    UpdateEffectiveClip();
}

DeviceContext::DeviceContext(PixelBuffer& target, Point origin, Size size)
    : m_target(&target), m_origin(origin), m_size(size)
{
    UpdateEffectiveClip();
}

DeviceContext::~DeviceContext() = default;

PixelBuffer* DeviceContext::Pixels() { return m_target ? m_target : &m_state.bitmap->Pixels(); }
const PixelBuffer* DeviceContext::Pixels() const { return m_target ? m_target : &m_state.bitmap->Pixels(); }

bool DeviceContext::IsMonochrome() const { return !m_target && m_state.bitmap->IsMonochrome(); }

int DeviceContext::GetDeviceCaps(int index) const
{
    switch (index) {
    case TECHNOLOGY: return 1;  // a raster display
    case HORZRES: return m_size.cx;
    case VERTRES: return m_size.cy;
    case BITSPIXEL: return IsMonochrome() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return IsMonochrome() ? 2 : -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

void DeviceContext::SetVisibleRegion(const Region* visible)
{
    m_hasVisible = visible != nullptr;
    m_visible = visible ? *visible : Region();
    UpdateEffectiveClip();
}

void DeviceContext::UpdateEffectiveClip()
{
    Rect bounds{0, 0, m_size.cx, m_size.cy};
    const PixelBuffer* pixels = Pixels();
    // A window context never reaches past its backing, whatever size it was given.
    bounds = bounds.Intersect(Rect{-m_origin.x, -m_origin.y, pixels->width - m_origin.x, pixels->height - m_origin.y});
    m_effective = Region(bounds);
    if (m_hasVisible)
        m_effective.Combine(m_effective, m_visible, RGN_AND);
    if (m_state.hasClip)
        m_effective.Combine(m_effective, m_state.clip, RGN_AND);
}

std::shared_ptr<Bitmap> DeviceContext::SelectBitmap(std::shared_ptr<Bitmap> bitmap)
{
    if (m_target || !bitmap)
        return nullptr;
    std::shared_ptr<Bitmap> previous = std::move(m_state.bitmap);
    m_state.bitmap = std::move(bitmap);
    m_size = {m_state.bitmap->Width(), m_state.bitmap->Height()};
    UpdateEffectiveClip();
    return previous;
}

std::shared_ptr<Bitmap> DeviceContext::CreateCompatibleBitmap(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return IsMonochrome() ? Bitmap::CreateMonochrome(width, height) : Bitmap::CreateColor(width, height);
}

Pen DeviceContext::SelectPen(const Pen& pen)
{
    Pen previous = m_state.pen;
    m_state.pen = pen;
    return previous;
}

Brush DeviceContext::SelectBrush(const Brush& brush)
{
    Brush previous = m_state.brush;
    m_state.brush = brush;
    return previous;
}

std::shared_ptr<Font> DeviceContext::SelectFont(std::shared_ptr<Font> font)
{
    std::shared_ptr<Font> previous = std::move(m_state.font);
    m_state.font = std::move(font);
    return previous;
}

uint32_t DeviceContext::SetTextColor(uint32_t color) { return std::exchange(m_state.textColor, color & kWhite); }
uint32_t DeviceContext::SetBkColor(uint32_t color) { return std::exchange(m_state.bkColor, color & kWhite); }

int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int DeviceContext::SetRop2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, mode);
}

unsigned DeviceContext::SetTextAlign(unsigned align) { return std::exchange(m_state.textAlign, align); }

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int DeviceContext::SetMapMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    const int previous = std::exchange(m_state.mapMode, mode);
    if (mode == MM_TEXT) {
        m_state.windowExt = {1, 1};
        m_state.viewportExt = {1, 1};
    }
    return previous;
}

Point DeviceContext::SetWindowOrg(int x, int y) { return std::exchange(m_state.windowOrg, Point{x, y}); }
Point DeviceContext::SetViewportOrg(int x, int y) { return std::exchange(m_state.viewportOrg, Point{x, y}); }

Point DeviceContext::OffsetViewportOrg(int dx, int dy)
{
    const Point previous = m_state.viewportOrg;
    m_state.viewportOrg = {previous.x + dx, previous.y + dy};
    return previous;
}

bool DeviceContext::SetWindowExt(int cx, int cy)
{
    if (m_state.mapMode == MM_TEXT || cx == 0 || cy == 0)
        return false;
    m_state.windowExt = {cx, cy};
    return true;
}

bool DeviceContext::SetViewportExt(int cx, int cy)
{
    if (m_state.mapMode == MM_TEXT || cx == 0 || cy == 0)
        return false;
    m_state.viewportExt = {cx, cy};
    return true;
}

int DeviceContext::SetGraphicsMode(int mode)
{
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    const int previous = std::exchange(m_state.graphicsMode, mode);
    if (mode == GM_COMPATIBLE)
        m_state.transform = XForm{};
    return previous;
}

bool DeviceContext::SetWorldTransform(const XForm& xform)
{
    if (m_state.graphicsMode != GM_ADVANCED || xform.m12 != 0 || xform.m21 != 0 || xform.m11 == 0 || xform.m22 == 0)
        return false;
    m_state.transform = xform;
    return true;
}

void DeviceContext::MapPoint(double x, double y, double* dx, double* dy) const
{
    const XForm& t = m_state.transform;
    const double wx = x * t.m11 + y * t.m21 + t.dx;
    const double wy = x * t.m12 + y * t.m22 + t.dy;
    const double sx = static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx;
    const double sy = static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy;
    *dx = (wx - m_state.windowOrg.x) * sx + m_state.viewportOrg.x;
    *dy = (wy - m_state.windowOrg.y) * sy + m_state.viewportOrg.y;
}

Point DeviceContext::LPtoDP(Point p) const
{
    double x, y;
    MapPoint(p.x, p.y, &x, &y);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

Point DeviceContext::DPtoLP(Point p) const
{
    const XForm& t = m_state.transform;
    const double sx = static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx;
    const double sy = static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy;
    const double wx = (p.x - m_state.viewportOrg.x) / sx + m_state.windowOrg.x;
    const double wy = (p.y - m_state.viewportOrg.y) / sy + m_state.windowOrg.y;
    return {static_cast<int>(std::lround((wx - t.dx) / t.m11)), static_cast<int>(std::lround((wy - t.dy) / t.m22))};
}

Rect DeviceContext::LPtoDP(const Rect& r) const
{
    const Point a = LPtoDP(Point{r.left, r.top});
    const Point b = LPtoDP(Point{r.right, r.bottom});
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

Rect DeviceContext::DPtoLP(const Rect& r) const
{
    const Point a = DPtoLP(Point{r.left, r.top});
    const Point b = DPtoLP(Point{r.right, r.bottom});
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

Region DeviceContext::MapRegion(const Region& region) const
{
    const XForm& t = m_state.transform;
    const bool translationOnly = t.m11 == 1 && t.m22 == 1 && m_state.windowExt == m_state.viewportExt;
    if (translationOnly) {
        const Point o = LPtoDP(Point{0, 0});
        Region mapped = region;
        mapped.Offset(o.x, o.y);
        return mapped;
    }
    Region mapped;
    for (const Rect& r : region.Rects())
        mapped.Combine(mapped, Region(LPtoDP(r)), RGN_OR);
    return mapped;
}

int DeviceContext::SelectClipRgn(const Region* region)
{
    m_state.hasClip = region != nullptr;
    m_state.clip = region ? *region : Region();
    UpdateEffectiveClip();
    return m_effective.Kind();
}

int DeviceContext::IntersectClipRect(const Rect& rect)
{
    const Region r(LPtoDP(rect));
    if (m_state.hasClip)
        m_state.clip.Combine(m_state.clip, r, RGN_AND);
    else
        m_state.clip = r;
    m_state.hasClip = true;
    UpdateEffectiveClip();
    return m_effective.Kind();
}

int DeviceContext::ExcludeClipRect(const Rect& rect)
{
    if (!m_state.hasClip)
        m_state.clip = Region(Rect{0, 0, m_size.cx, m_size.cy});
    m_state.clip.Combine(m_state.clip, Region(LPtoDP(rect)), RGN_DIFF);
    m_state.hasClip = true;
    UpdateEffectiveClip();
    return m_effective.Kind();
}

int DeviceContext::GetClipBox(Rect* box) const
{
    if (box)
        *box = DPtoLP(m_effective.Bounds());
    return m_effective.Kind();
}

bool DeviceContext::PtVisible(int x, int y) const
{
    const Point d = LPtoDP(Point{x, y});
    return m_effective.Contains(d.x, d.y);
}

int DeviceContext::SaveDC()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::RestoreDC(int level)
{
    const int count = static_cast<int>(m_saved.size());
    const int target = level < 0 ? count + 1 + level : level;
    if (target < 1 || target > count)
        return false;
    m_state = m_saved[static_cast<size_t>(target - 1)];
    m_saved.resize(static_cast<size_t>(target - 1));
    if (!m_target)
        m_size = {m_state.bitmap->Width(), m_state.bitmap->Height()};
    UpdateEffectiveClip();
    return true;
}

uint32_t DeviceContext::ToSurface(uint32_t colorRef) const
{
    const uint32_t pixel = ColorRefToPixel(colorRef & kWhite);
    return IsMonochrome() ? ToMono(pixel) : pixel;
}

void DeviceContext::PaintSpan(int y, int x0, int x1, uint32_t pixel, int rop2)
{
    PixelBuffer* buffer = Pixels();
    m_effective.ForEachSpan(y, x0, x1, [&](int a, int b) {
        uint32_t* row = buffer->Row(y + m_origin.y) + m_origin.x;
        if (rop2 == R2_COPYPEN) {
            std::fill(row + a, row + b, pixel);
            return;
        }
        for (int x = a; x < b; ++x)
            row[x] = ApplyRop2(rop2, row[x], pixel);
    });
}

void DeviceContext::PaintRegion(const Region& deviceRegion, uint32_t pixel, int rop2)
{
    const Rect visible = m_effective.Bounds();
    for (const Rect& part : deviceRegion.Rects()) {
        const Rect r = part.Intersect(visible);
        for (int y = r.top; y < r.bottom; ++y)
            PaintSpan(y, r.left, r.right, pixel, rop2);
    }
}

Point DeviceContext::MoveTo(int x, int y) { return std::exchange(m_state.position, Point{x, y}); }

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
        if (length == 0)
            return;
        const double half = pen.width / 2.0;
        const double nx = -dy / length * half, ny = dx / length * half;
        const double ex = dx / length * half, ey = dy / length * half;
        auto corner = [](double x, double y) {
            return Point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
        };
        const Rect visible = m_effective.Bounds();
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
    const Rect visible = m_effective.Bounds();
    const int64_t adx = std::llabs(static_cast<int64_t>(b.x) - a.x);
    const int64_t ady = std::llabs(static_cast<int64_t>(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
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
    int64_t last = majorSign > 0 ? hi - 1 - major0 : major0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);
    const int64_t minorDelta = xMajor ? ady : adx;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = major0 + majorSign * i;
        // Coordinates span up to 2^33, so the product needs more than 64 bits.
        const int64_t minorStep =
            static_cast<int64_t>((static_cast<__int128>(2) * i * minorDelta + steps) / (static_cast<__int128>(2) * steps));
        const int64_t minor = (xMajor ? a.y : a.x) + (xMajor ? sy : sx) * minorStep;
        const int64_t x = xMajor ? major : minor;
        const int64_t y = xMajor ? minor : major;
        if (x < visible.left || x >= visible.right || y < visible.top || y >= visible.bottom)
            continue;
        PaintSpan(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1, pixel, m_state.rop2);
    }
}

bool DeviceContext::LineTo(int x, int y)
{
    PaintLine(m_state.position, Point{x, y});
    m_state.position = {x, y};
    return true;
}

bool DeviceContext::Polyline(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        PaintLine(points[i], points[i + 1]);
    return true;
}

Region DeviceContext::ShapeOutline(const Region& outer, const Region& inner) const
{
    Region outline;
    outline.Combine(outer, inner, RGN_DIFF);
    return outline;
}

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
    const Rect visible = m_effective.Bounds();
    auto shape = [&](const Rect& rect, int ew, int eh) {
        if (ellipse)
            return Region::FromEllipse(rect, &visible);
        return Region::FromRoundRect(rect, ew, eh, &visible);
    };
    const Region outer = shape(r, ellipseWidth, ellipseHeight);
    const int w = pen.IsNull() ? 0 : std::max(1, pen.width);
    const Region inner = w ? shape(r.Inflate(-w, -w), ellipseWidth - 2 * w, ellipseHeight - 2 * w) : outer;
    if (!m_state.brush.IsNull())
        PaintRegion(inner, ToSurface(m_state.brush.color), m_state.rop2);
    if (w)
        PaintRegion(ShapeOutline(outer, inner), ToSurface(pen.color), m_state.rop2);
    return true;
}

bool DeviceContext::Rectangle(const Rect& rect) { return DrawShape(rect, 0, 0, false); }

bool DeviceContext::RoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight)
{
    return DrawShape(rect, ellipseWidth, ellipseHeight, false);
}

bool DeviceContext::Ellipse(const Rect& rect) { return DrawShape(rect, 0, 0, true); }

bool DeviceContext::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return false;
    if (!m_state.brush.IsNull()) {
        std::vector<Point> device;
        device.reserve(points.size());
        for (const Point& p : points)
            device.push_back(LPtoDP(p));
        const Rect visible = m_effective.Bounds();
        PaintRegion(Region::FromPolygon(device, m_state.polyFillMode, &visible), ToSurface(m_state.brush.color),
                    m_state.rop2);
    }
    for (size_t i = 0; i < points.size(); ++i)
        PaintLine(points[i], points[(i + 1) % points.size()]);
    return true;
}

uint32_t DeviceContext::SetPixel(int x, int y, uint32_t color)
{
    const Point d = LPtoDP(Point{x, y});
    if (!m_effective.Contains(d.x, d.y))
        return CLR_INVALID;
    const uint32_t pixel = ToSurface(color);
    Pixels()->At(d.x + m_origin.x, d.y + m_origin.y) = pixel;
    return PixelToColorRef(pixel);
}

uint32_t DeviceContext::GetPixel(int x, int y) const
{
    const Point d = LPtoDP(Point{x, y});
    if (!m_effective.Contains(d.x, d.y))
        return CLR_INVALID;
    return PixelToColorRef(Pixels()->At(d.x + m_origin.x, d.y + m_origin.y) & kWhite);
}

bool DeviceContext::FillRect(const Rect& rect, const Brush& brush)
{
    if (brush.IsNull())
        return true;
    PaintRegion(Region(LPtoDP(rect)), ToSurface(brush.color), R2_COPYPEN);
    return true;
}

void DeviceContext::FillSolidRect(const Rect& rect, uint32_t color) { FillRect(rect, Brush::Solid(color)); }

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

bool DeviceContext::PaintRgn(const Region& region) { return FillRgn(region, m_state.brush); }

bool DeviceContext::FrameRgn(const Region& region, const Brush& brush, int width, int height)
{
    if (brush.IsNull() || width <= 0 || height <= 0)
        return true;
    const Region device = MapRegion(region);
    // The frame is every pixel of the region within (width, height) of a pixel outside it.
    Region shrunk = device;
    for (int dx = -width + 1; dx < width; ++dx)
        for (int dy = -height + 1; dy < height; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            Region moved = device;
            moved.Offset(dx, dy);
            shrunk.Combine(shrunk, moved, RGN_AND);
        }
    PaintRegion(ShapeOutline(device, shrunk), ToSurface(brush.color), m_state.rop2);
    return true;
}

bool DeviceContext::InvertRgn(const Region& region)
{
    PaintRegion(MapRegion(region), kWhite, R2_XORPEN);
    return true;
}

bool DeviceContext::DrawFocusRect(const Rect& rect)
{
    const Rect r = LPtoDP(rect);
    if (r.IsEmpty())
        return false;
    const Region border = ShapeOutline(Region(r), Region(r.Inflate(-1, -1)));
    // Every other pixel of the border, by the parity of its device position, is inverted.
    for (const Rect& whole : border.Rects()) {
        const Rect part = whole.Intersect(m_effective.Bounds());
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
    const Rect visible = m_effective.Bounds();
    const int64_t first = std::max<int64_t>(0, (vertical ? visible.top : visible.left) - origin);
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
        if (flags & BF_RIGHT)
            FillRect({r.right - 1, r.top, r.right, r.bottom}, Brush::Solid(bottomRight));
        if (flags & BF_BOTTOM)
            FillRect({r.left, r.bottom - 1, r.right, r.bottom}, Brush::Solid(bottomRight));
        r = Rect{r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
                 r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
    }
    if (flags & BF_ADJUST)
        *rect = r;
    return true;
}

}  // namespace platform

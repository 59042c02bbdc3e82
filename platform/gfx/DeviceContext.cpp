/*
 * Holds a drawing context's state and puts clipped pixels on its surface, which is either a target
 * buffer seen from an origin or the bitmap in the state. Logical coordinates go through the world
 * transform, then the window-to-viewport mapping. The device results are clipped by a cached
 * region: the surface cut by the visible region and the clip. PaintRegion splits a region into
 * rows for PaintSpan, which writes the pixels. Code that changes the clip, visible region or
 * bitmap must call UpdateEffectiveClip, because the cache itself notices only a changed pixel
 * size.
 */
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

}  // namespace

// The bitmap must be in place before the clip is worked out, because Pixels dereferences it when
// there is no target. SelectBitmap refuses null to keep that true later.
DeviceContext::DeviceContext()
{
    m_state.bitmap = Bitmap::CreateMonochrome(1, 1);
    UpdateEffectiveClip();
}

DeviceContext::DeviceContext(PixelBuffer& target, Point origin, Size size)
    : m_target(&target), m_origin(origin), m_size(size)
{
    UpdateEffectiveClip();
}

DeviceContext::~DeviceContext() = default;

PixelBuffer* DeviceContext::Pixels()
{
    return m_target ? m_target : &m_state.bitmap->Pixels();
}
const PixelBuffer* DeviceContext::Pixels() const
{
    return m_target ? m_target : &m_state.bitmap->Pixels();
}

int DeviceContext::GetDeviceCaps(int index) const
{
    switch (index) {
    case TECHNOLOGY: return 1;  // a raster display
    case HORZRES: return SurfaceSize().cx;
    case VERTRES: return SurfaceSize().cy;
    case BITSPIXEL: return IsMonochrome() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return IsMonochrome() ? 2 : -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return m_logicalDpi;
    default: return 0;
    }
}

// The region is copied and kept outside m_state, so RestoreDC does not bring back an earlier one.
// Null lifts the limit, while an empty region stops all drawing.
void DeviceContext::SetVisibleRegion(const Region* visible)
{
    m_hasVisible = visible != nullptr;
    m_visible = visible ? *visible : Region();
    UpdateEffectiveClip();
}

const Region& DeviceContext::Effective() const
{
    const PixelBuffer* pixels = Pixels();
    if (pixels->width != m_effectiveFor.cx || pixels->height != m_effectiveFor.cy)
        UpdateEffectiveClip();
    return m_effective;
}

void DeviceContext::UpdateEffectiveClip() const
{
    const PixelBuffer* pixels = Pixels();
    // A memory context is as large as its bitmap; a window context keeps the size it was given.
    if (!m_target)
        m_size = {pixels->width, pixels->height};
    m_effectiveFor = {pixels->width, pixels->height};
    // Bounds are relative to the origin: in a buffer 100 wide with origin x 10, device x has to
    // stay below 90.
    Rect bounds{0, 0, m_size.cx, m_size.cy};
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
    UpdateEffectiveClip();
    return previous;
}

// A new memory context is monochrome until a colour bitmap is selected, so before that it makes
// monochrome bitmaps.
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

uint32_t DeviceContext::SetTextColor(uint32_t color)
{
    return std::exchange(m_state.textColor, color & kWhite);
}
uint32_t DeviceContext::SetBkColor(uint32_t color)
{
    return std::exchange(m_state.bkColor, color & kWhite);
}

// Valid modes start at 1, so a result of 0 can only mean that the value was refused.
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

unsigned DeviceContext::SetTextAlign(unsigned align)
{
    return std::exchange(m_state.textAlign, align);
}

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
    // The extent setters refuse to work in MM_TEXT, so a scale left from another mode has to be
    // cleared here. The origins stay.
    if (mode == MM_TEXT) {
        m_state.windowExt = {1, 1};
        m_state.viewportExt = {1, 1};
    }
    return previous;
}

Point DeviceContext::SetWindowOrg(int x, int y)
{
    return std::exchange(m_state.windowOrg, Point{x, y});
}
Point DeviceContext::SetViewportOrg(int x, int y)
{
    return std::exchange(m_state.viewportOrg, Point{x, y});
}

Point DeviceContext::OffsetViewportOrg(int dx, int dy)
{
    const Point previous = m_state.viewportOrg;
    m_state.viewportOrg = {previous.x + dx, previous.y + dy};
    return previous;
}

bool DeviceContext::SetWindowExt(int cx, int cy)
{
    // Zero is refused because MapPoint and DPtoLP divide by the window extent; DPtoLP also divides
    // by the viewport scale.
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
    // Without this a transform would stay in force in a mode where SetWorldTransform can no longer
    // change it.
    if (mode == GM_COMPATIBLE)
        m_state.transform = XForm{};
    return previous;
}

bool DeviceContext::SetWorldTransform(const XForm& xform)
{
    // With m12 and m21 zero, DPtoLP can invert each axis by itself, and it divides by m11 and m22.
    if (m_state.graphicsMode != GM_ADVANCED || xform.m12 != 0 || xform.m21 != 0 || xform.m11 == 0 || xform.m22 == 0)
        return false;
    m_state.transform = xform;
    return true;
}

// Works in doubles so that rounding happens once, in the caller. With no world transform, window
// extent 100, viewport extent 200, window origin 10 and viewport origin 5, x 30 gives (30 - 10) *
// 2 + 5 = 45.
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

// Undoes MapPoint's steps in reverse: with the same settings, 45 gives (45 - 5) / 2 + 10 = 30.
// Where several logical units share a pixel, a round trip need not return the starting point.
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
    // A mirroring scale swaps the mapped corners, so they are put back in order.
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
    // Equal extents mean a scale of 1, so the whole region can move by the mapped origin.
    // Otherwise each rectangle is mapped alone; an edge shared by two neighbours rounds to the
    // same value, so no gap opens between them.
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

// Null removes the clip, whereas an empty region is a clip that lets nothing through.
int DeviceContext::SelectClipRgn(const Region* region)
{
    m_state.hasClip = region != nullptr;
    m_state.clip = region ? *region : Region();
    UpdateEffectiveClip();
    return Effective().Kind();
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
    return Effective().Kind();
}

int DeviceContext::ExcludeClipRect(const Rect& rect)
{
    // Cutting a hole needs an area to cut from, so without a clip it starts as the whole surface.
    if (!m_state.hasClip)
        m_state.clip = Region(Rect{0, 0, SurfaceSize().cx, SurfaceSize().cy});
    m_state.clip.Combine(m_state.clip, Region(LPtoDP(rect)), RGN_DIFF);
    m_state.hasClip = true;
    UpdateEffectiveClip();
    return Effective().Kind();
}

int DeviceContext::GetClipBox(Rect* box) const
{
    if (box)
        *box = DPtoLP(Effective().Bounds());
    return Effective().Kind();
}

bool DeviceContext::PtVisible(int x, int y) const
{
    const Point d = LPtoDP(Point{x, y});
    return Effective().Contains(d.x, d.y);
}

// The copy shares the bitmap rather than its pixels, so restoring does not undo drawing.
int DeviceContext::SaveDC()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::RestoreDC(int level)
{
    const int count = static_cast<int>(m_saved.size());
    // With 3 states saved, -1 means level 3 and -2 means level 2. Restoring level 2 drops levels 2
    // and 3 and leaves one; level 0 is refused.
    const int target = level < 0 ? count + 1 + level : level;
    if (target < 1 || target > count)
        return false;
    m_state = m_saved[static_cast<size_t>(target - 1)];
    m_saved.resize(static_cast<size_t>(target - 1));
    UpdateEffectiveClip();
    return true;
}

uint32_t DeviceContext::ToSurface(uint32_t colorRef) const
{
    const uint32_t pixel = ColorRefToPixel(colorRef & kWhite);
    // On a monochrome surface 0x808080 sums to 384 and becomes white, while 0x7F7F7F sums to 381
    // and becomes black.
    return IsMonochrome() ? NearestBlackOrWhite(pixel) : pixel;
}

// Takes device coordinates with x1 exclusive. The origin is added only inside the callback, so a
// buffer row is looked up only for a span that the drawable region let through.
void DeviceContext::PaintSpan(int y, int x0, int x1, uint32_t pixel, int rop2)
{
    PixelBuffer* buffer = Pixels();
    Effective().ForEachSpan(y, x0, x1, [&](int a, int b) {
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
    // Cutting to the bounding box only saves walking rows that cannot show; PaintSpan still clips
    // to the exact region.
    const Rect visible = Effective().Bounds();
    for (const Rect& part : deviceRegion.Rects()) {
        const Rect r = part.Intersect(visible);
        for (int y = r.top; y < r.bottom; ++y)
            PaintSpan(y, r.left, r.right, pixel, rop2);
    }
}

}  // namespace platform

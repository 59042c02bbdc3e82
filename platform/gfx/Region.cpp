/*
 * Computes pixel sets for rectangles, rounded rectangles, ellipses and polygons, and combines,
 * moves and queries them. The curved and polygon builders work out spans one pixel row at a time
 * and hand them to FromRows, which stacks them through AppendBand. Combine cuts two regions into
 * horizontal strips, merges the spans of each strip with CombineSpans and also ends in AppendBand.
 * That is where empty rows vanish and equal neighbours join, which operator== and Kind depend on.
 * Bands have to reach it from top to bottom.
 */
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Combines two span lists by a truth table over (in a, in b): bit (a * 2 + b).
std::vector<int> CombineSpans(const std::vector<int>& a, const std::vector<int>& b, int table)
{
    std::vector<int> edges;
    edges.reserve(a.size() + b.size());
    edges.insert(edges.end(), a.begin(), a.end());
    edges.insert(edges.end(), b.begin(), b.end());
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // Membership in a or b can change only at an edge, so testing the left end of each interval
    // settles the whole interval.
    auto inside = [](const std::vector<int>& xs, int x) {
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            if (x >= xs[i] && x < xs[i + 1])
                return true;
        return false;
    };
    std::vector<int> out;
    bool open = false;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int x = edges[i];
        const int bit = (inside(a, x) ? 2 : 0) + (inside(b, x) ? 1 : 0);
        const bool in = (table >> bit) & 1;
        // An edge is written only where the result changes, so touching spans join. With a = {0,
        // 10}, b = {5, 15} and RGN_AND, the intervals from 0, 5 and 10 give bits 2, 3 and 1; only
        // bit 3 is set in 0b1000, so the result is {5, 10}.
        if (in != open) {
            out.push_back(x);
            open = in;
        }
    }
    if (open)
        out.push_back(edges.back());
    return out;
}

int TableFor(int mode)
{
    // RGN_DIFF sets only bit 2, in a but not in b. The tables are all non-negative, which leaves
    // -1 free to mean an unknown mode.
    switch (mode) {
    case RGN_AND: return 0b1000;
    case RGN_OR: return 0b1110;
    case RGN_XOR: return 0b0110;
    case RGN_DIFF: return 0b0100;
    default: return -1;
    }
}

// Horizontal extent at the row centre yc of an ellipse quarter with centre (cx, cy) and
// radii (rx, ry): returns the half width at that row.
double HalfWidth(double rx, double ry, double dy)
{
    if (ry <= 0)
        return rx;
    const double t = 1.0 - (dy * dy) / (ry * ry);
    return t > 0 ? rx * std::sqrt(t) : 0.0;
}

}  // namespace

Region::Region(const Rect& rect)
{
    const Rect r = rect.Normalized();
    if (!r.IsEmpty())
        m_bands.push_back({r.top, r.bottom, {r.left, r.right}});
}

void Region::AppendBand(int top, int bottom, std::vector<int>&& xs)
{
    if (xs.empty() || top >= bottom)
        return;
    // Joining needs both a shared edge and identical spans; a gap between the bands keeps them
    // apart even when the spans match.
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().xs == xs) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back({top, bottom, std::move(xs)});
}

Region Region::FromRows(int top, const std::vector<std::vector<int>>& rows, const Rect* within)
{
    Region region;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<int> xs = rows[i];
        const int y = top + static_cast<int>(i);
        region.AppendBand(y, y + 1, std::move(xs));
    }
    // LimitRows has already cut the rows for the shape builders; this also cuts the columns.
    if (within)
        region.Combine(region, Region(*within), RGN_AND);
    return region;
}

namespace {

// The rows [top, bottom) of a shape that lie within the limit, if any.
void LimitRows(int* top, int* bottom, const Rect* within)
{
    if (!within)
        return;
    // The bottom is never left above the top, so callers can reserve bottom - top rows. Rows 0 to
    // 10 under a limit of 20 to 30 become 20 to 20, which is empty.
    const Rect w = within->Normalized();
    *top = std::max(*top, w.top);
    *bottom = std::max(*top, std::min(*bottom, w.bottom));
}

}  // namespace

Region Region::FromRoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight, const Rect* within)
{
    const Rect r = rect.Normalized();
    if (r.IsEmpty())
        return Region();
    // The subtraction is done in double because the difference of two far apart ints can overflow.
    const double width = static_cast<double>(r.right) - r.left;
    const double height = static_cast<double>(r.bottom) - r.top;
    // The corner ellipse is capped at the rectangle's size, so opposite corners meet at most in
    // the middle.
    const double rx = std::min(std::abs(static_cast<double>(ellipseWidth)), width) / 2.0;
    const double ry = std::min(std::abs(static_cast<double>(ellipseHeight)), height) / 2.0;
    if (rx < 0.5 || ry < 0.5) {
        Region plain(r);
        if (within)
            plain.Combine(plain, Region(*within), RGN_AND);
        return plain;
    }
    int top = r.top, bottom = r.bottom;
    LimitRows(&top, &bottom, within);
    std::vector<std::vector<int>> rows;
    rows.reserve(static_cast<size_t>(static_cast<int64_t>(bottom) - top));
    for (int y = top; y < bottom; ++y) {
        // Rows are measured at their centre. For a 10 by 10 ellipse at the origin, row 0 has yc =
        // 0.5 and lies 4.5 from the centre line, so the half width is 5 * sqrt(0.19), about 2.18;
        // the inset of 2.82 gives the span [3, 7).
        const double yc = y + 0.5;
        double inset = 0.0;
        if (yc < r.top + ry)
            inset = rx - HalfWidth(rx, ry, r.top + ry - yc);
        else if (yc > r.bottom - ry)
            inset = rx - HalfWidth(rx, ry, yc - (r.bottom - ry));
        const int x0 = static_cast<int>(std::lround(r.left + inset));
        const int x1 = static_cast<int>(std::lround(r.right - inset));
        // An empty row is still pushed, because FromRows takes a row's y from its index.
        rows.push_back(x0 < x1 ? std::vector<int>{x0, x1} : std::vector<int>{});
    }
    return FromRows(top, rows, within);
}

Region Region::FromEllipse(const Rect& rect, const Rect* within)
{
    const Rect r = rect.Normalized();
    // With corners as large as the rectangle, no straight sides remain and the outline is an
    // ellipse.
    return FromRoundRect(r, r.Width(), r.Height(), within);
}

Region Region::FromPolygon(const std::vector<Point>& points, int fillMode, const Rect* within)
{
    if (points.size() < 3)
        return Region();
    int top = points[0].y;
    int bottom = top;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    LimitRows(&top, &bottom, within);
    std::vector<std::vector<int>> rows;
    rows.reserve(static_cast<size_t>(static_cast<int64_t>(bottom) - top));
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // A horizontal edge never crosses a row centre, and it would divide by zero below.
            if (a.y == b.y)
                continue;
            const bool down = a.y < b.y;
            const Point& lo = down ? a : b;
            const Point& hi = down ? b : a;
            // Vertices have whole y values and yc ends in .5, so a vertex shared by two edges is
            // never hit itself and cannot be counted twice.
            if (yc < lo.y || yc >= hi.y)
                continue;
            const double x =
                lo.x + (yc - lo.y) * (static_cast<double>(hi.x) - lo.x) / (static_cast<double>(hi.y) - lo.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        std::vector<int> spans;
        int winding = 0;
        for (size_t i = 0; i < crossings.size(); ++i) {
            // Under WINDING the running sum of edge directions decides; otherwise crossings
            // alternate between entering and leaving, so an odd index means the row was inside
            // before it.
            const bool wasInside = fillMode == WINDING ? winding != 0 : (i % 2) == 1;
            winding += crossings[i].dir;
            const bool isInside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            // A pixel belongs to the polygon when its centre lies inside.
            const int x = static_cast<int>(std::ceil(crossings[i].x - 0.5));
            if (isInside && !wasInside)
                spans.push_back(x);
            else if (!isInside && wasInside) {
                // Crossings at 2.6 and 3.4 both round to 3, as no pixel centre lies between them.
                // The start is then taken back, which keeps the list in pairs.
                if (x > spans.back())
                    spans.push_back(x);
                else
                    spans.pop_back();
            }
        }
        // Spans that touch after rounding, such as [0, 5) and [5, 9), become [0, 9), so that equal
        // pixel sets compare equal.
        std::vector<int> merged;
        for (size_t i = 0; i + 1 < spans.size(); i += 2) {
            if (!merged.empty() && spans[i] <= merged.back())
                merged.back() = std::max(merged.back(), spans[i + 1]);
            else {
                merged.push_back(spans[i]);
                merged.push_back(spans[i + 1]);
            }
        }
        rows.push_back(std::move(merged));
    }
    return FromRows(top, rows, within);
}

int Region::Combine(const Region& a, const Region& b, int mode)
{
    // Copying takes a and ignores b.
    if (mode == RGN_COPY) {
        if (this != &a)
            m_bands = a.m_bands;
        return Kind();
    }
    const int table = TableFor(mode);
    if (table < 0)
        return REGION_ERROR;

    // The tops and bottoms of both inputs cut the plane into strips within which neither input's
    // spans change. Bands 0 to 10 and 5 to 15 give the strips 0 to 5, 5 to 10 and 10 to 15.
    std::vector<int> ys;
    for (const Band& band : a.m_bands) {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    for (const Band& band : b.m_bands) {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    static const std::vector<int> none;
    Region result;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int y0 = ys[i], y1 = ys[i + 1];
        // Bands and strips both run downwards, so each index only moves forward.
        while (ia < a.m_bands.size() && a.m_bands[ia].bottom <= y0)
            ++ia;
        while (ib < b.m_bands.size() && b.m_bands[ib].bottom <= y0)
            ++ib;
        // The current band may still begin below this strip, in which case the input has nothing
        // here.
        const std::vector<int>& sa = ia < a.m_bands.size() && a.m_bands[ia].top <= y0 ? a.m_bands[ia].xs : none;
        const std::vector<int>& sb = ib < b.m_bands.size() && b.m_bands[ib].top <= y0 ? b.m_bands[ib].xs : none;
        result.AppendBand(y0, y1, CombineSpans(sa, sb, table));
    }
    // The result is built apart and moved in last, because a or b may be this region.
    m_bands = std::move(result.m_bands);
    return Kind();
}

int Region::Kind() const
{
    if (m_bands.empty())
        return NULLREGION;
    return m_bands.size() == 1 && m_bands[0].xs.size() == 2 ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Bounds() const
{
    if (m_bands.empty())
        return Rect{};
    // Band order fixes the top and bottom, but any band may reach furthest left or right, so those
    // need the loop.
    Rect r{m_bands.front().xs.front(), m_bands.front().top, m_bands.front().xs.back(), m_bands.back().bottom};
    for (const Band& band : m_bands) {
        r.left = std::min(r.left, band.xs.front());
        r.right = std::max(r.right, band.xs.back());
    }
    return r;
}

const Region::Band* Region::FindBand(int y) const
{
    // This finds the first band ending below y; that band may still start after y when y falls in
    // a gap.
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == m_bands.end() || it->top > y)
        return nullptr;
    return &*it;
}

bool Region::Contains(int x, int y) const
{
    bool hit = false;
    // A one-pixel range yields a span only when that pixel is covered.
    ForEachSpan(y, x, x + 1, [&](int, int) { hit = true; });
    return hit;
}

bool Region::Intersects(const Rect& rect) const
{
    const Rect r = rect.Normalized();
    for (const Band& band : m_bands) {
        // Edges are half-open, so a rectangle that merely touches a band does not meet it.
        if (band.bottom <= r.top || band.top >= r.bottom)
            continue;
        for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
            if (band.xs[i] < r.right && band.xs[i + 1] > r.left)
                return true;
    }
    return false;
}

void Region::Offset(int dx, int dy)
{
    // One shift for every edge keeps the order and the gaps, so no bands need joining again.
    for (Band& band : m_bands) {
        band.top += dy;
        band.bottom += dy;
        for (int& x : band.xs)
            x += dx;
    }
}

std::vector<Rect> Region::Rects() const
{
    std::vector<Rect> rects;
    for (const Band& band : m_bands)
        for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
            rects.push_back({band.xs[i], band.top, band.xs[i + 1], band.bottom});
    return rects;
}

// Comparing bands one by one is enough because AppendBand leaves a single form for each pixel set.
bool Region::operator==(const Region& o) const
{
    if (m_bands.size() != o.m_bands.size())
        return false;
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].top != o.m_bands[i].top || m_bands[i].bottom != o.m_bands[i].bottom ||
            m_bands[i].xs != o.m_bands[i].xs)
            return false;
    return true;
}

}  // namespace platform

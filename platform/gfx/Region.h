#pragma once

#include "platform/gfx/Geometry.h"

#include <vector>

namespace platform {

// How two regions combine (the values callers pass to CombineRgn).
enum RegionCombine : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// What a region holds after an operation (the values region calls return).
enum RegionKind : int { REGION_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// Polygon fill rules.
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

// A set of pixels kept as horizontal bands, each holding sorted, disjoint spans
// [x0, x1). Bands are sorted, disjoint and never hold empty span lists; two touching bands
// with the same spans are merged, so equal pixel sets have equal representations.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    static Region FromRect(const Rect& rect) { return Region(rect); }
    // Shapes are rasterised row by row; `within`, when given, keeps only the part inside it,
    // so that a huge shape costs no more than the part that can be seen.
    // A rectangle whose corners are rounded by an ellipse of the given width and height.
    static Region FromRoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight, const Rect* within = nullptr);
    static Region FromEllipse(const Rect& rect, const Rect* within = nullptr);
    // Pixels whose centres lie inside the polygon under the fill rule.
    static Region FromPolygon(const std::vector<Point>& points, int fillMode = ALTERNATE, const Rect* within = nullptr);

    // Sets this region to a combination of two others (either may be this one) and returns
    // the resulting kind; an unknown mode leaves this region as it was and returns REGION_ERROR.
    int Combine(const Region& a, const Region& b, int mode);

    int Kind() const;
    bool IsEmpty() const { return m_bands.empty(); }
    Rect Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const Rect& rect) const;
    void Offset(int dx, int dy);
    std::vector<Rect> Rects() const;
    bool operator==(const Region& o) const;
    bool operator!=(const Region& o) const { return !(*this == o); }

    // Calls fn(x0, x1) for every part of [x0, x1) on row y that the region covers.
    template <typename Fn>
    void ForEachSpan(int y, int x0, int x1, Fn&& fn) const
    {
        const Band* band = FindBand(y);
        if (!band)
            return;
        for (size_t i = 0; i + 1 < band->xs.size(); i += 2) {
            const int a = band->xs[i] > x0 ? band->xs[i] : x0;
            const int b = band->xs[i + 1] < x1 ? band->xs[i + 1] : x1;
            if (a < b)
                fn(a, b);
        }
    }

private:
    struct Band {
        int top;
        int bottom;
        std::vector<int> xs;  // x0, x1, x0, x1, ...
    };

    const Band* FindBand(int y) const;
    void AppendBand(int top, int bottom, std::vector<int>&& xs);
    // Builds a region from one span list per row, starting at row top, cut to `within`.
    static Region FromRows(int top, const std::vector<std::vector<int>>& rows, const Rect* within);

    std::vector<Band> m_bands;
};

}  // namespace platform

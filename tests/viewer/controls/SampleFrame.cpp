/*
 * Paints a still road scene into a given rectangle, back to front: sky, land and hills, then the
 * road, a car and the on-screen text. Later parts cover earlier ones, so the order of the calls in
 * DrawSampleFrame matters. Scene turns shares of the road's width and depth into pixels, which
 * keeps edges, dashes and car in one perspective at different frame sizes. The steps leave their
 * pen and brush selected in the context, so each selects what it needs before it draws shapes.
 */
#include "SampleFrame.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/PixelBuffer.h"

#include <vector>

using namespace platform;

namespace showcase {

namespace {

// The horizon lies a little above the middle; the road meets it in one vanishing point.
constexpr double kHorizon = 0.46;
// A share of the frame's width, measured from the centre: in a frame 640 wide the road reaches 268
// pixels to either side at the bottom.
constexpr double kRoadBottomHalfWidth = 0.42;
// Also a share of the frame's width. DrawRoad uses it as half the width that an edge line or a
// lane dash has at the bottom of the frame.
constexpr double kEdgeLineWidth = 0.012;
// The lane dashes, as shares of the way from the horizon down to the frame's bottom.
constexpr double kDashes[][2] = {{0.04, 0.07}, {0.11, 0.17}, {0.25, 0.37}, {0.52, 0.76}};

// The horizon and centre are absolute coordinates and not offsets into the area, so an area that
// does not start at 0, 0 works too.
struct Scene {
    Rect area;
    int horizon;
    int centre;

    // The x of a share of the road's half width at a depth (0 horizon, 1 bottom).
    int X(double side, double depth) const
    {
        // The width grows in a straight line with depth, and side runs from -1 (left edge) to 1
        // (right edge). With centre 320 and width 640, X(1, 1) is 588 and X(1, 0.5) is 454; at
        // depth 0 every side falls on the centre.
        return centre + static_cast<int>(side * kRoadBottomHalfWidth * area.Width() * depth);
    }
    int Y(double depth) const { return horizon + static_cast<int>((area.bottom - horizon) * depth); }
};

void Fill(DeviceContext& dc, const std::vector<Point>& points, uint32_t color)
{
    // Without the null pen the polygon would get an outline, which would thicken the thin lane
    // marks.
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(color));
    dc.Polygon(points);
}

void DrawLand(DeviceContext& dc, const Scene& scene)
{
    const Rect& area = scene.area;
    dc.GradientFillRect({area.left, area.top, area.right, scene.horizon}, Rgb(0x3E, 0x63, 0x9A), Rgb(0xC4, 0xD3, 0xE2),
                        true);
    dc.GradientFillRect({area.left, scene.horizon, area.right, area.bottom}, Rgb(0x4E, 0x5A, 0x44),
                        Rgb(0x2C, 0x33, 0x26), true);
    const int w = area.Width();
    // This is the horizon's y, not a height. The hills rise a fixed 10 to 30 pixels above it while
    // their x positions follow the width.
    const int h = scene.horizon;
    Fill(dc,
         {{area.left, h},
          {area.left, h - 14},
          {area.left + w / 6, h - 26},
          {area.left + w / 3, h - 10},
          {area.left + w / 2, h - 18},
          {area.left + 2 * w / 3, h - 30},
          {area.left + 5 * w / 6, h - 12},
          {area.right, h - 20},
          {area.right, h}},
         Rgb(0x5B, 0x6E, 0x7C));
}

void DrawRoad(DeviceContext& dc, const Scene& scene)
{
    // The far end is kept four pixels wide, where X at depth 0 would give a single point.
    Fill(dc,
         {{scene.centre - 2, scene.horizon},
          {scene.centre + 2, scene.horizon},
          {scene.X(1, 1), scene.Y(1)},
          {scene.X(-1, 1), scene.Y(1)}},
         Rgb(0x4A, 0x4C, 0x50));
    // Turns the line's width into a share of the road's half width, about 0.057, so the inner edge
    // is at 0.943. In a frame 640 wide the line runs from x 573 to 588 at the bottom and narrows
    // to a point at the horizon.
    const double line = kEdgeLineWidth * 2 / kRoadBottomHalfWidth;
    for (const double side : {-1.0, 1.0}) {
        const double inner = side * (1 - line);
        Fill(dc, {{scene.centre, scene.horizon}, {scene.X(side, 1), scene.Y(1)}, {scene.X(inner, 1), scene.Y(1)}},
             Rgb(0xE8, 0xE8, 0xE0));
    }
    for (const auto& dash : kDashes) {
        // The near end lies deeper in the scene, so X makes it wider and Y puts it lower than the
        // far end.
        const double near = dash[1];
        const double far = dash[0];
        const double half = kEdgeLineWidth / kRoadBottomHalfWidth;
        Fill(dc,
             {{scene.X(-half, far), scene.Y(far)},
              {scene.X(half, far), scene.Y(far)},
              {scene.X(half, near), scene.Y(near)},
              {scene.X(-half, near), scene.Y(near)}},
             Rgb(0xF2, 0xF2, 0xEA));
    }
}

// A car some way ahead in the right lane, its tail lights on.
void DrawCar(DeviceContext& dc, const Scene& scene)
{
    constexpr double kDepth = 0.2;
    const int width = scene.area.Width() / 9;
    const int height = width * 3 / 5;
    const int left = scene.X(0.45, kDepth) - width / 2;
    // The car stands on the road at its own depth, and everything else on it is measured up from
    // here: the window ends at three fifths of its height and the lights begin at two fifths.
    const int bottom = scene.Y(kDepth);
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(Rgb(0x26, 0x2A, 0x30)));
    dc.RoundRect({left, bottom - height, left + width, bottom}, 6, 6);
    dc.FillSolidRect({left + 3, bottom - height + 3, left + width - 3, bottom - height * 3 / 5}, Rgb(0x55, 0x66, 0x78));
    const int light = width / 6;
    const int lightTop = bottom - height * 2 / 5;
    dc.FillSolidRect({left + 2, lightTop, left + 2 + light, lightTop + 3}, Rgb(0xF0, 0x30, 0x28));
    dc.FillSolidRect({left + width - 2 - light, lightTop, left + width - 2, lightTop + 3}, Rgb(0xF0, 0x30, 0x28));
}

// Text with a one-pixel shadow, readable over sky and road alike.
void Caption(DeviceContext& dc, Rect rect, const char16_t* text, unsigned format, uint32_t color)
{
    // The shadow is drawn first, one pixel right and down, so that the coloured text lies on top
    // of it.
    Rect shadow{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    dc.SetTextColor(0x000000);
    dc.DrawText(text, &shadow, format);
    dc.SetTextColor(color);
    dc.DrawText(text, &rect, format);
}

void DrawOsd(DeviceContext& dc, const Rect& area)
{
    constexpr int kMargin = 8;
    constexpr int kLine = 18;
    // The caller's font is kept and put back at the end, so its later text does not come out in
    // this one.
    const auto previous = dc.SelectFont(Font::CreatePointFont(90, u"Arial", 96, FW_BOLD));
    // With an opaque background the second drawing of a caption would wipe out its shadow.
    dc.SetBkMode(TRANSPARENT);
    const Rect top{area.left + kMargin, area.top + kMargin - 2, area.right - kMargin, area.top + kMargin + kLine};
    const Rect bottom{area.left + kMargin, area.bottom - kMargin - kLine, area.right - kMargin, area.bottom - kMargin};
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(Rgb(0xE8, 0x2E, 0x2E)));
    // Centres the 9-pixel dot on the text line: (18 - 9) / 2 puts it 4 pixels below the strip's
    // top. The caption starts 14 pixels in, which leaves a gap of 5 after the dot.
    const int dotTop = top.top + (kLine - 9) / 2;
    dc.Ellipse({top.left, dotTop, top.left + 9, dotTop + 9});
    Caption(dc, {top.left + 14, top.top, top.right, top.bottom}, u"REC", DT_LEFT | DT_VCENTER | DT_SINGLELINE,
            0xFFFFFF);
    Caption(dc, top, u"FRONT", DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF);
    Caption(dc, bottom, u"2024-05-01  08:15:30", DT_LEFT | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF);
    Caption(dc, bottom, u"52 km/h", DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF);
    dc.SelectFont(previous);
}

}  // namespace

void DrawSampleFrame(DeviceContext& dc, const Rect& area)
{
    // In an area from y 0 to 360 the horizon comes out at 165, the fraction being cut off.
    const Scene scene{area, area.top + static_cast<int>(area.Height() * kHorizon), (area.left + area.right) / 2};
    DrawLand(dc, scene);
    DrawRoad(dc, scene);
    DrawCar(dc, scene);
    DrawOsd(dc, area);
}

}  // namespace showcase

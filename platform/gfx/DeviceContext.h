#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PenBrush.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/gfx/RasterOps.h"
#include "platform/gfx/Region.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

struct GlyphMask;

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum MapMode : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum GraphicsMode : int { GM_COMPATIBLE = 1, GM_ADVANCED = 2 };
enum DeviceCap : int {
    TECHNOLOGY = 2,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};
// Edge parts for DrawEdge.
enum EdgeFlags : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = 0xF,
    BF_ADJUST = 0x2000,
};

// Where TextOut's point lies on the text.
enum TextAlign : unsigned {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_UPDATECP = 1,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
// DrawText layout flags.
enum DrawTextFormat : unsigned {
    DT_TOP = 0,
    DT_LEFT = 0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

constexpr uint32_t CLR_INVALID = 0xFFFFFFFF;

// A world transform: device = (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).
struct XForm {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Everything that drawing calls leave behind in a device context; SaveDC keeps a copy.
struct DeviceContextState {
    std::shared_ptr<Bitmap> bitmap;
    Pen pen;
    Brush brush;
    std::shared_ptr<Font> font;
    uint32_t textColor = 0x000000;
    uint32_t bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    unsigned textAlign = 0;
    int polyFillMode = ALTERNATE;
    int mapMode = MM_TEXT;
    Point windowOrg;
    Point viewportOrg;
    Size windowExt{1, 1};
    Size viewportExt{1, 1};
    int graphicsMode = GM_COMPATIBLE;
    XForm transform;
    bool hasClip = false;
    Region clip;  // device coordinates
    Point position;
};

// Software drawing over 32-bit pixels, with the semantics of the system's device contexts:
// logical coordinates pass through the world transform, the window and viewport origins and
// extents; drawing is clipped to the surface, the visible region and the clip region; pens
// and brushes mix with the destination by the current mix mode, and blits by raster
// operation. Colours in and out are COLORREF values. One thread uses a context at a time.
class DeviceContext {
public:
    // A memory device context: draws into the bitmap selected into it (at first a 1 x 1
    // monochrome bitmap, as a fresh memory context holds).
    DeviceContext();
    // A device context over part of a window's pixels: device point (0, 0) is `origin` in
    // `target`, and drawing is limited to `size`. The target must outlive the context.
    DeviceContext(PixelBuffer& target, Point origin, Size size);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Limits drawing further, in device coordinates (the window layer's update or visible
    // region); none lifts the limit.
    void SetVisibleRegion(const Region* visible);

    bool IsMemory() const { return m_target == nullptr; }
    bool IsMonochrome() const { return !m_target && m_state.bitmap->IsMonochrome(); }
    Size SurfaceSize() const
    {
        Effective();
        return m_size;
    }
    int GetDeviceCaps(int index) const;
    // The pixels per inch LOGPIXELSX/Y answer: 96 on screens, the printer's resolution on a
    // page that is printed.
    void SetLogicalDpi(int dpi) { m_logicalDpi = dpi; }

    // Memory contexts only: selects a bitmap and returns the one it replaces; a window context
    // or a missing bitmap selects nothing and returns none.
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap> bitmap);
    std::shared_ptr<Bitmap> CurrentBitmap() const { return m_state.bitmap; }
    // A bitmap of this context's kind: monochrome when its surface is monochrome, else colour.
    std::shared_ptr<Bitmap> CreateCompatibleBitmap(int width, int height) const;

    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    std::shared_ptr<Font> SelectFont(std::shared_ptr<Font> font);
    const Pen& CurrentPen() const { return m_state.pen; }
    const Brush& CurrentBrush() const { return m_state.brush; }
    std::shared_ptr<Font> CurrentFont() const { return m_state.font; }

    uint32_t SetTextColor(uint32_t color);
    uint32_t GetTextColor() const { return m_state.textColor; }
    uint32_t SetBkColor(uint32_t color);
    uint32_t GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    // Returns the previous mode, or 0 (and changes nothing) for a value outside 1..16.
    int SetRop2(int mode);
    int GetRop2() const { return m_state.rop2; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_state.textAlign; }
    int SetPolyFillMode(int mode);

    // Coordinates.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    Point SetWindowOrg(int x, int y);
    Point GetWindowOrg() const { return m_state.windowOrg; }
    Point SetViewportOrg(int x, int y);
    Point OffsetViewportOrg(int dx, int dy);
    Point GetViewportOrg() const { return m_state.viewportOrg; }
    // Extents change only in the isotropic and anisotropic modes; a zero extent is refused.
    bool SetWindowExt(int cx, int cy);
    bool SetViewportExt(int cx, int cy);
    Size GetWindowExt() const { return m_state.windowExt; }
    Size GetViewportExt() const { return m_state.viewportExt; }
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const { return m_state.graphicsMode; }
    // Needs the advanced graphics mode. Only axis-aligned transforms (scales, mirrors and
    // half turns, with translation) are taken; others are refused.
    bool SetWorldTransform(const XForm& xform);
    XForm GetWorldTransform() const { return m_state.transform; }
    Point LPtoDP(Point p) const;
    Point DPtoLP(Point p) const;
    Rect LPtoDP(const Rect& r) const;
    Rect DPtoLP(const Rect& r) const;

    // Clipping. Clip regions are in device coordinates; rectangles in logical ones.
    int SelectClipRgn(const Region* region);
    int IntersectClipRect(const Rect& rect);
    int ExcludeClipRect(const Rect& rect);
    // The box around the drawable area, in logical coordinates; the region kind.
    int GetClipBox(Rect* box) const;
    bool PtVisible(int x, int y) const;

    // Returns the saved state's level (from 1), and restores one: a negative level counts
    // back from the latest.
    int SaveDC();
    bool RestoreDC(int level);

    // Lines and shapes, drawn with the pen and filled with the brush under the mix mode.
    Point MoveTo(int x, int y);
    Point GetCurrentPosition() const { return m_state.position; }
    bool LineTo(int x, int y);
    bool Polyline(const std::vector<Point>& points);
    bool Rectangle(const Rect& rect);
    bool RoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight);
    bool Ellipse(const Rect& rect);
    bool Polygon(const std::vector<Point>& points);
    uint32_t SetPixel(int x, int y, uint32_t color);
    uint32_t GetPixel(int x, int y) const;

    // Fills that take their own brush or colour.
    bool FillRect(const Rect& rect, const Brush& brush);
    void FillSolidRect(const Rect& rect, uint32_t color);
    bool FrameRect(const Rect& rect, const Brush& brush);
    bool InvertRect(const Rect& rect);
    // Regions here are in logical coordinates; the fills follow the mix mode.
    bool FillRgn(const Region& region, const Brush& brush);
    bool PaintRgn(const Region& region);
    bool FrameRgn(const Region& region, const Brush& brush, int width, int height);
    bool InvertRgn(const Region& region);
    // A dotted rectangle drawn by inversion: drawing it twice removes it.
    bool DrawFocusRect(const Rect& rect);
    // A two-colour linear gradient over a rectangle, left to right or top to bottom.
    bool GradientFillRect(const Rect& rect, uint32_t from, uint32_t to, bool vertical);
    // A 3-D edge in the system's button colours; BF_ADJUST shrinks the rectangle by it.
    bool DrawEdge(Rect* rect, unsigned edge, unsigned flags);

    // Blits. A raster operation that reads the source needs a source context.
    bool PatBlt(int x, int y, int width, int height, uint32_t rop);
    bool BitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, uint32_t rop);
    bool StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, int sw, int sh,
                    uint32_t rop);
    // Foreground operation where the monochrome mask is white, background where it is black.
    bool MaskBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, const Bitmap* mask,
                 int mx, int my, uint32_t rop4);
    // Copies the source except its pixels of the key colour.
    bool TransparentBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, int sw,
                        int sh, uint32_t keyColor);
    // Mixes the source over the destination with one alpha (0 transparent .. 255 opaque).
    bool AlphaBlend(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, int sw, int sh,
                    uint8_t constantAlpha);
    // Draws caller-held rows; returns the number of rows read, 0 on a bad format or size.
    int StretchDIBits(int x, int y, int width, int height, int sx, int sy, int sw, int sh, const uint8_t* bits,
                      size_t size, const DibFormat& format, uint32_t rop);

    // Text, in the selected font (the stock system font when none is selected) and the text colour;
    // with the opaque background mode the text's cells are first filled with the background
    // colour. On a monochrome surface the glyphs' grey edges are cut at half coverage.
    bool TextOut(int x, int y, std::u16string_view text);
    // Lays text out in a rectangle by the DT_ flags and returns its height (from the
    // rectangle's top to the text's bottom when centred or bottom-aligned). With DT_CALCRECT
    // nothing is drawn: the rectangle's right and bottom are set to fit the text. Unless
    // DT_NOCLIP is given, the text is clipped to the rectangle. '&' marks the next character as
    // a mnemonic (underlined; "&&" is one '&') unless DT_NOPREFIX is given.
    int DrawText(std::u16string_view text, Rect* rect, unsigned format);
    Size GetTextExtent(std::u16string_view text) const;
    TextMetrics GetTextMetrics() const;

private:
    const Font& ActiveFont() const;
    // Mixes rasterised text whose reference point is the logical point (x, y) into the pixels.
    void DrawGlyphs(const GlyphMask& mask, double x, double y, uint32_t colorRef);
    // Fills a text cell of the given width, turned with the font, with the background colour.
    void FillTextCell(double x, double y, double anchorX, double anchorY, int width);
    PixelBuffer* Pixels();
    const PixelBuffer* Pixels() const;
    // The drawable area in device coordinates. It is worked out again whenever the pixels
    // behind the context changed size, so a resized backing or bitmap is never overrun.
    const Region& Effective() const;
    void UpdateEffectiveClip() const;
    void MapPoint(double x, double y, double* dx, double* dy) const;
    Region MapRegion(const Region& region) const;
    uint32_t ToSurface(uint32_t colorRef) const;
    // Mixes a colour into the device pixels of a span / region under a mix mode.
    void PaintSpan(int y, int x0, int x1, uint32_t pixel, int rop2);
    void PaintRegion(const Region& deviceRegion, uint32_t pixel, int rop2);
    void PaintLine(Point from, Point to);
    Region ShapeOutline(const Region& outer, const Region& inner) const;
    bool DrawShape(const Rect& logical, int ellipseWidth, int ellipseHeight, bool ellipse);
    // The source pixel as the destination sees it (monochrome and colour converted).
    uint32_t ConvertSource(const DeviceContext& source, uint32_t pixel) const;
    // Walks the destination pixels of a (possibly mirrored) device rectangle with their
    // nearest source pixels and stores op(destination, source, column, row) in each.
    template <typename Op>
    void StretchCore(Rect dst, const DeviceContext* source, Rect src, Op&& op);

    PixelBuffer* m_target = nullptr;
    Point m_origin;
    mutable Size m_size;
    bool m_hasVisible = false;
    Region m_visible;
    mutable Region m_effective;
    mutable Size m_effectiveFor;  // the pixel size m_effective was worked out for
    DeviceContextState m_state;
    std::vector<DeviceContextState> m_saved;
    int m_logicalDpi = 96;
};

}  // namespace platform

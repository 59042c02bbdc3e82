/*
 * Copies, stretches and fills pixel rectangles between drawing surfaces. The public methods check
 * their arguments, map logical corners to device coordinates and describe the mixing of one pixel
 * as a small function. StretchCore then does the shared work: it resolves mirroring, limits the
 * walk to the clip, finds the source pixel for each destination pixel, converts its format and
 * stores the result. BitBlt and StretchDIBits reach it through StretchBlt, which hands operations
 * that need no source to PatBlt.
 */
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Serves both as the white pixel value and as the mask that drops the unused top byte of a pixel.
constexpr uint32_t kWhite = 0x00FFFFFF;

// Splits a signed extent into a start and a length, reporting whether it was mirrored. A
// negative extent counts back from its start pixel, which it includes: (x, -w) covers
// x - w + 1 .. x.
bool Unmirror(int64_t* start, int64_t* length)
{
    // A start of 10 with length -3 becomes start 8 with length 3, so pixels 8, 9 and 10 are
    // covered. The start has to be moved first, while the length is still negative.
    if (*length >= 0)
        return false;
    *start += *length + 1;
    *length = -*length;
    return true;
}

}  // namespace

// Turns a pixel as the source stores it into one this surface can hold. Going from monochrome to
// colour, set pixels take this context's background colour and clear ones its text colour. Going
// from colour to monochrome, the source's own background colour decides instead: pixels equal to
// it turn white and the rest black. Between surfaces of the same kind only the top byte is
// dropped.
uint32_t DeviceContext::ConvertSource(const DeviceContext& source, uint32_t pixel) const
{
    pixel &= kWhite;
    const bool srcMono = source.IsMonochrome();
    const bool dstMono = IsMonochrome();
    if (srcMono && !dstMono)
        return ColorRefToPixel(pixel ? m_state.bkColor : m_state.textColor);
    if (!srcMono && dstMono)
        return pixel == ColorRefToPixel(source.m_state.bkColor) ? kWhite : 0;
    return pixel;
}

// Calls op(d, s, i, j) for each visible destination pixel, where d is the current pixel, s the
// converted source pixel and i, j the offset from the left and top of the whole unclipped
// destination. Without a source, s is 0. Rectangles may be given with right below left or bottom
// below top, which means mirrored.
template <typename Op>
void DeviceContext::StretchCore(Rect dst, const DeviceContext* source, Rect src, Op&& op)
{
    int64_t dx = dst.left, dw = static_cast<int64_t>(dst.right) - dst.left;
    int64_t dy = dst.top, dh = static_cast<int64_t>(dst.bottom) - dst.top;
    int64_t sx = src.left, sw = static_cast<int64_t>(src.right) - src.left;
    int64_t sy = src.top, sh = static_cast<int64_t>(src.bottom) - src.top;
    // Only a difference in direction flips the image; two mirrored extents cancel out. Both calls
    // must run, since they also normalise the start and length used below.
    const bool flipX = Unmirror(&dx, &dw) != Unmirror(&sx, &sw);
    const bool flipY = Unmirror(&dy, &dh) != Unmirror(&sy, &sh);
    if (dw == 0 || dh == 0 || (source && (sw == 0 || sh == 0)))
        return;

    // Only destination pixels inside the visible bounds are walked.
    const Rect visible = Effective().Bounds();
    // The range is relative to the destination's left edge. With dx = -5, dw = 20 and visible
    // columns 0 to 10, i runs from 5 up to but not including 15.
    const int64_t i0 = std::max<int64_t>(0, visible.left - dx), i1 = std::min<int64_t>(dw, visible.right - dx);
    const int64_t j0 = std::max<int64_t>(0, visible.top - dy), j1 = std::min<int64_t>(dh, visible.bottom - dy);
    if (i0 >= i1 || j0 >= j1)
        return;

    // The nearest source pixel of destination step k of n over a source extent of m
    // (the products exceed 64 bits for extents near the int range).
    auto nearest = [](int64_t k, int64_t n, int64_t m, int64_t start, bool flip) {
        // Takes the source pixel under the centre of step k. Stretching 2 pixels to 4 gives 0, 0,
        // 1, 1, and shrinking 4 to 2 gives 1, 3. As k stays below n, the result stays below m.
        const int64_t step =
            static_cast<int64_t>((static_cast<__int128>(2 * k + 1) * m) / (static_cast<__int128>(2) * n));
        return start + (flip ? m - 1 - step : step);
    };

    // A source that is this context is read from a copy, so overlapping copies stay intact.
    PixelBuffer snapshot;
    const PixelBuffer* srcPixels = nullptr;
    Rect srcBounds;
    std::vector<int64_t> srcColumns;
    if (source) {
        const Point o = source->m_origin;
        srcPixels = source->Pixels();
        const Size srcSize = source->SurfaceSize();
        // The readable area is the surface cut to its pixel buffer. The intersection is done in
        // surface coordinates and then moved by the origin, so srcBounds, srcColumns and sy all
        // end up in buffer coordinates.
        srcBounds = Rect{0, 0, srcSize.cx, srcSize.cy}
                        .Intersect(Rect{-o.x, -o.y, srcPixels->width - o.x, srcPixels->height - o.y})
                        .Offset(o.x, o.y);
        if (source == this) {
            snapshot = *srcPixels;
            srcPixels = &snapshot;
        }
        // The column mapping is the same for every row, so it is worked out once and only for the
        // visible columns, hence the index i - i0.
        srcColumns.resize(static_cast<size_t>(i1 - i0));
        for (int64_t i = i0; i < i1; ++i)
            srcColumns[static_cast<size_t>(i - i0)] = nearest(i, dw, sw, sx, flipX) + o.x;
        sy += o.y;
    }
    const bool mono = IsMonochrome();
    PixelBuffer* out = Pixels();
    for (int64_t j = j0; j < j1; ++j) {
        const int y = static_cast<int>(dy + j);
        int srcY = 0;
        if (source) {
            const int64_t row = nearest(j, dh, sh, sy, flipY);
            // A row that falls outside the source leaves the destination as it was; single columns
            // are treated the same way further down.
            if (row < srcBounds.top || row >= srcBounds.bottom)
                continue;
            srcY = static_cast<int>(row);
        }
        Effective().ForEachSpan(y, static_cast<int>(dx + i0), static_cast<int>(dx + i1), [&](int a, int b) {
            // Shifting the row pointer by the origin lets line[x] be indexed with device
            // coordinates.
            uint32_t* line = out->Row(y + m_origin.y) + m_origin.x;
            for (int x = a; x < b; ++x) {
                const int64_t i = x - dx;
                uint32_t s = 0;
                if (source) {
                    const int64_t srcX = srcColumns[static_cast<size_t>(i - i0)];
                    if (srcX < srcBounds.left || srcX >= srcBounds.right)
                        continue;
                    s = ConvertSource(*source, srcPixels->At(static_cast<int>(srcX), srcY));
                }
                const uint32_t result = op(line[x] & kWhite, s, static_cast<int>(i), static_cast<int>(j));
                // A monochrome surface may hold only black or white, so whatever op returns is
                // reduced to one of them.
                line[x] = mono ? NearestBlackOrWhite(result) : (result & kWhite);
            }
        });
    }
}

// Fails for a raster operation that reads a source. One that reads the pattern while the brush is
// null succeeds without painting.
bool DeviceContext::PatBlt(int x, int y, int width, int height, uint32_t rop)
{
    const uint8_t index = Rop3Index(rop);
    if (Rop3UsesSource(index))
        return false;
    if (Rop3UsesPattern(index) && m_state.brush.IsNull())
        return true;
    const uint32_t pattern = ToSurface(m_state.brush.color);
    StretchCore(LPtoDP(Rect{x, y, x + width, y + height}), nullptr, Rect{},
                [&](uint32_t d, uint32_t, int, int) { return ApplyRop3(index, pattern, 0, d); });
    return true;
}

// The extents are equal in logical units only; if the two contexts map differently, the copy still
// scales.
bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                           uint32_t rop)
{
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, int sw,
                               int sh, uint32_t rop)
{
    const uint8_t index = Rop3Index(rop);
    const bool usesSource = Rop3UsesSource(index);
    if (usesSource && !source)
        return false;
    // This comes after the null check, so an operation that ignores the source may be called with
    // a null one.
    if (!usesSource)
        return PatBlt(x, y, width, height, rop);
    const uint32_t pattern = m_state.brush.IsNull() ? 0 : ToSurface(m_state.brush.color);
    // The two corners are mapped separately, so a negative width or height survives as a reversed
    // rectangle and StretchCore can mirror.
    const Rect dst{LPtoDP(Point{x, y}).x, LPtoDP(Point{x, y}).y, LPtoDP(Point{x + width, y + height}).x,
                   LPtoDP(Point{x + width, y + height}).y};
    const Point s0 = source->LPtoDP(Point{sx, sy});
    const Point s1 = source->LPtoDP(Point{sx + sw, sy + sh});
    StretchCore(dst, source, Rect{s0.x, s0.y, s1.x, s1.y},
                [&](uint32_t d, uint32_t s, int, int) { return ApplyRop3(index, pattern, s, d); });
    return true;
}

bool DeviceContext::MaskBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                            const Bitmap* mask, int mx, int my, uint32_t rop4)
{
    const uint8_t fore = Rop3Index(rop4);
    // The top byte of rop4 is already an operation index, used where the mask is clear. The lower
    // bits give the operation for set mask pixels, and they alone count when there is no mask.
    const uint8_t back = static_cast<uint8_t>((rop4 >> 24) & 0xFF);
    if (!mask)
        return BitBlt(x, y, width, height, source, sx, sy, rop4 & 0x00FFFFFF);
    if (width < 0 || height < 0 || mx < 0 || my < 0 || mx + width > mask->Width() || my + height > mask->Height())
        return false;
    if ((Rop3UsesSource(fore) || Rop3UsesSource(back)) && !source)
        return false;
    const uint32_t pattern = m_state.brush.IsNull() ? 0 : ToSurface(m_state.brush.color);
    const Point d0 = LPtoDP(Point{x, y});
    const Point d1 = LPtoDP(Point{x + width, y + height});
    const DeviceContext* reader = source ? source : this;
    const Point s0 = reader->LPtoDP(Point{sx, sy});
    const PixelBuffer& bits = mask->Pixels();
    // The source rectangle is given the destination's device size, so pixels are copied one to one
    // whatever scale the source context has.
    StretchCore(Rect{d0.x, d0.y, d1.x, d1.y}, reader, Rect{s0.x, s0.y, s0.x + d1.x - d0.x, s0.y + d1.y - d0.y},
                [&](uint32_t d, uint32_t s, int i, int j) {
                    // A scaled mapping makes the device area larger than the mask; beyond it the
                    // destination stays as it is.
                    if (mx + i >= bits.width || my + j >= bits.height)
                        return d;
                    const bool set = (bits.At(mx + i, my + j) & kWhite) != 0;
                    return ApplyRop3(set ? fore : back, pattern, s, d);
                });
    return true;
}

// Negative extents are refused here rather than mirrored, as they are in AlphaBlend.
bool DeviceContext::TransparentBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                                   int sw, int sh, uint32_t keyColor)
{
    if (!source || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    // The key is compared in the source's own pixels, before any conversion.
    const uint32_t key =
        source->IsMonochrome() ? NearestBlackOrWhite(ColorRefToPixel(keyColor)) : ColorRefToPixel(keyColor & kWhite);
    const uint32_t keyConverted = ConvertSource(*source, key);
    const Point d0 = LPtoDP(Point{x, y});
    const Point d1 = LPtoDP(Point{x + width, y + height});
    const Point s0 = source->LPtoDP(Point{sx, sy});
    const Point s1 = source->LPtoDP(Point{sx + sw, sy + sh});
    const bool sameKind = source->IsMonochrome() == IsMonochrome();
    StretchCore(Rect{d0.x, d0.y, d1.x, d1.y}, source, Rect{s0.x, s0.y, s1.x, s1.y},
                [&](uint32_t d, uint32_t s, int, int) {
                    const bool isKey = sameKind ? s == key : s == keyConverted;
                    return isKey ? d : s;
                });
    return true;
}

// Mixes source and destination with one alpha for the whole rectangle. The source is already in
// this surface's format when it is mixed.
bool DeviceContext::AlphaBlend(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, int sw,
                               int sh, uint8_t constantAlpha)
{
    if (!source || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    const Point d0 = LPtoDP(Point{x, y});
    const Point d1 = LPtoDP(Point{x + width, y + height});
    const Point s0 = source->LPtoDP(Point{sx, sy});
    const Point s1 = source->LPtoDP(Point{sx + sw, sy + sh});
    const uint32_t a = constantAlpha;
    StretchCore(Rect{d0.x, d0.y, d1.x, d1.y}, source, Rect{s0.x, s0.y, s1.x, s1.y},
                [&](uint32_t d, uint32_t s, int, int) {
                    uint32_t r = 0;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const uint32_t cs = (s >> shift) & 0xFF;
                        const uint32_t cd = (d >> shift) & 0xFF;
                        // Adding 127 rounds the division to the nearest value. With cs = 200, cd =
                        // 100 and a = 128 the sum is 38427, which gives 150. Alpha 255 yields
                        // exactly the source and 0 exactly the destination.
                        r |= ((cs * a + cd * (255 - a) + 127) / 255) << shift;
                    }
                    return r;
                });
    return true;
}

// Decodes the image into a temporary context and stretches from there. The bits are decoded before
// rop is examined, so undecodable data fails even if the operation needs no source.
int DeviceContext::StretchDIBits(int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                                 const uint8_t* bits, size_t size, const DibFormat& format, uint32_t rop)
{
    std::shared_ptr<Bitmap> image = Bitmap::FromDib(format, bits, size);
    if (!image)
        return 0;
    DeviceContext source;
    source.SelectBitmap(image);
    // In bottom-up rows the source rectangle is measured from the image's last row.
    const int top = format.TopDown() ? sy : format.AbsHeight() - sy - sh;
    if (!StretchBlt(x, y, width, height, &source, sx, top, sw, sh, rop))
        return 0;
    // Success reports the height of the whole image, not the number of rows copied.
    return format.AbsHeight();
}

}  // namespace platform

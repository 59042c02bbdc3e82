#include "platform/gfx/DeviceContext.h"

#include <cstdlib>

namespace platform {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

uint32_t Mono(uint32_t pixel)
{
    const int sum = static_cast<int>(pixel & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) +
                    static_cast<int>((pixel >> 16) & 0xFF);
    return sum >= 384 ? kWhite : 0;
}

// Splits a signed extent into a start and a length, reporting whether it was mirrored. A
// negative extent counts back from its start pixel, which it includes: (x, -w) covers
// x - w + 1 .. x.
bool Unmirror(int* start, int* length)
{
    if (*length >= 0)
        return false;
    *start += *length + 1;
    *length = -*length;
    return true;
}

}  // namespace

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

template <typename Op>
void DeviceContext::StretchCore(Rect dst, const DeviceContext* source, Rect src, Op&& op)
{
    int dx = dst.left, dw = dst.right - dst.left, dy = dst.top, dh = dst.bottom - dst.top;
    int sx = src.left, sw = src.right - src.left, sy = src.top, sh = src.bottom - src.top;
    const bool flipX = Unmirror(&dx, &dw) != Unmirror(&sx, &sw);
    const bool flipY = Unmirror(&dy, &dh) != Unmirror(&sy, &sh);
    if (dw == 0 || dh == 0 || (source && (sw == 0 || sh == 0)))
        return;

    // A source that is this context is read from a copy, so overlapping copies stay intact.
    PixelBuffer snapshot;
    const PixelBuffer* srcPixels = nullptr;
    Point srcOrigin;
    Rect srcBounds;
    if (source) {
        srcOrigin = source->m_origin;
        srcPixels = source->Pixels();
        srcBounds = Rect{0, 0, source->m_size.cx, source->m_size.cy}.Intersect(
            Rect{-srcOrigin.x, -srcOrigin.y, srcPixels->width - srcOrigin.x, srcPixels->height - srcOrigin.y});
        if (source == this) {
            snapshot = *srcPixels;
            srcPixels = &snapshot;
        }
    }
    const bool mono = IsMonochrome();
    PixelBuffer* out = Pixels();
    for (int j = 0; j < dh; ++j) {
        const int y = dy + j;
        int srcY = 0;
        if (source) {
            const int sj = static_cast<int>((2LL * j + 1) * sh / (2LL * dh));
            srcY = sy + (flipY ? sh - 1 - sj : sj);
            if (srcY < srcBounds.top || srcY >= srcBounds.bottom)
                continue;
        }
        m_effective.ForEachSpan(y, dx, dx + dw, [&](int a, int b) {
            uint32_t* row = out->Row(y + m_origin.y) + m_origin.x;
            for (int x = a; x < b; ++x) {
                const int i = x - dx;
                uint32_t s = 0;
                if (source) {
                    const int si = static_cast<int>((2LL * i + 1) * sw / (2LL * dw));
                    const int srcX = sx + (flipX ? sw - 1 - si : si);
                    if (srcX < srcBounds.left || srcX >= srcBounds.right)
                        continue;
                    s = ConvertSource(*source, srcPixels->At(srcX + srcOrigin.x, srcY + srcOrigin.y));
                }
                const uint32_t result = op(row[x] & kWhite, s, i, j);
                row[x] = mono ? Mono(result) : (result & kWhite);
            }
        });
    }
}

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

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                           uint32_t rop)
{
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                               int sw, int sh, uint32_t rop)
{
    const uint8_t index = Rop3Index(rop);
    const bool usesSource = Rop3UsesSource(index);
    if (usesSource && !source)
        return false;
    if (!usesSource)
        return PatBlt(x, y, width, height, rop);
    const uint32_t pattern = m_state.brush.IsNull() ? 0 : ToSurface(m_state.brush.color);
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
    StretchCore(Rect{d0.x, d0.y, d1.x, d1.y}, reader, Rect{s0.x, s0.y, s0.x + d1.x - d0.x, s0.y + d1.y - d0.y},
                [&](uint32_t d, uint32_t s, int i, int j) {
                    const bool set = (bits.At(mx + i, my + j) & kWhite) != 0;
                    return ApplyRop3(set ? fore : back, pattern, s, d);
                });
    return true;
}

bool DeviceContext::TransparentBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                                   int sw, int sh, uint32_t keyColor)
{
    if (!source || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    // The key is compared in the source's own pixels, before any conversion.
    const uint32_t key = source->IsMonochrome() ? Mono(ColorRefToPixel(keyColor)) : ColorRefToPixel(keyColor & kWhite);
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

bool DeviceContext::AlphaBlend(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                               int sw, int sh, uint8_t constantAlpha)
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
                        r |= ((cs * a + cd * (255 - a) + 127) / 255) << shift;
                    }
                    return r;
                });
    return true;
}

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
    return format.AbsHeight();
}

}  // namespace platform

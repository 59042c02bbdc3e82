/*
 * Keeps equally sized images cut from wider strips and draws them by index. Add, AddMasked and
 * Replace all go through Cut, which copies one column into bitmaps of the list's own, so the strip
 * is not needed afterwards. Whether the list has a mask is fixed by its creation flags and decides
 * both what Cut stores and how Draw blits.
 */
#include "platform/gfx/ImageList.h"

#include "platform/gfx/RasterOps.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t kTransparentMaskPixel = 0xFFFFFF;
constexpr uint32_t kOpaqueMaskPixel = 0x000000;
// Mask blit: where the mask is white the destination stays, where it is black the image is copied.
constexpr uint32_t kKeepWhereWhiteCopyWhereBlack = 0xCCAA0020;

}  // namespace

// A grow of at least 1 keeps MakeRoom from dividing by zero, and a negative initial count would
// turn into a huge size_t if it were not raised to 0.
ImageList::ImageList(int cx, int cy, uint32_t flags, int initial, int grow)
    : m_cx(cx), m_cy(cy), m_flags(flags), m_grow(std::max(grow, 1))
{
    m_images.reserve(static_cast<size_t>(std::max(initial, 0)));
}

// The size check matters beyond creation: Add divides by m_cx.
std::unique_ptr<ImageList> ImageList::Create(int cx, int cy, uint32_t flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    return std::unique_ptr<ImageList>(new ImageList(cx, cy, flags, initial, grow));
}

// Column 2 of a list 16 wide starts at strip pixel 32. The caller's mask is ignored when the list
// keeps none.
ImageList::Image ImageList::Cut(const Bitmap& strip, const Bitmap* mask, int column) const
{
    Image image;
    image.color = Bitmap::CreateColor(m_cx, m_cy);
    if (HasMask())
        image.mask = Bitmap::CreateMonochrome(m_cx, m_cy);
    const int left = column * m_cx;
    for (int y = 0; y < m_cy; ++y) {
        for (int x = 0; x < m_cx; ++x) {
            const bool inStrip = strip.Pixels().Contains(left + x, y);
            if (inStrip)
                image.color->Pixels().At(x, y) = strip.Pixels().At(left + x, y);
            if (!image.mask)
                continue;
            // Pixels the strip does not reach are transparent; without a mask the image is opaque.
            bool transparent = !inStrip;
            // Where the given mask is smaller than the strip, the pixels it does not cover stay
            // opaque.
            if (inStrip && mask && mask->Pixels().Contains(left + x, y))
                transparent = (mask->Pixels().At(left + x, y) & kTransparentMaskPixel) == kTransparentMaskPixel;
            image.mask->Pixels().At(x, y) = transparent ? kTransparentMaskPixel : kOpaqueMaskPixel;
        }
    }
    return image;
}

// Rounds the capacity up to a multiple of the grow step: 9 images with a step of 4 reserve (9 + 3)
// / 4 * 4 = 12.
void ImageList::MakeRoom(size_t needed)
{
    if (needed <= m_images.capacity())
        return;
    const size_t step = static_cast<size_t>(m_grow);
    m_images.reserve(((needed + step - 1) / step) * step);
}

int ImageList::Add(const Bitmap& strip, const Bitmap* mask)
{
    const int count = strip.Width() / m_cx;
    if (count <= 0)
        return -1;
    // Taken before the images are appended, since the old count is the index of the first new one.
    const int first = Count();
    MakeRoom(m_images.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_images.push_back(Cut(strip, mask, i));
    return first;
}

int ImageList::AddMasked(const Bitmap& strip, uint32_t maskColor)
{
    if (!HasMask())
        return Add(strip, nullptr);
    Bitmap colors(strip.Width(), strip.Height(), false);
    Bitmap mask(strip.Width(), strip.Height(), true);
    // The top byte is masked off here and in the comparison, so a strip pixel's alpha does not
    // keep it from matching the key.
    const uint32_t key = ColorRefToPixel(maskColor) & 0xFFFFFF;
    for (int y = 0; y < strip.Height(); ++y) {
        for (int x = 0; x < strip.Width(); ++x) {
            const uint32_t pixel = strip.Pixels().At(x, y);
            const bool transparent = (pixel & 0xFFFFFF) == key;
            colors.Pixels().At(x, y) = transparent ? 0 : pixel;
            mask.Pixels().At(x, y) = transparent ? kTransparentMaskPixel : kOpaqueMaskPixel;
        }
    }
    return Add(colors, &mask);
}

bool ImageList::Replace(int index, const Bitmap& strip, const Bitmap* mask)
{
    // Unlike in Remove, -1 has no special meaning here. The strip must be at least one image wide,
    // while a strip that is too short is accepted and filled up by Cut.
    if (index < 0 || index >= Count() || strip.Width() < m_cx)
        return false;
    m_images[static_cast<size_t>(index)] = Cut(strip, mask, 0);
    return true;
}

bool ImageList::Remove(int index)
{
    if (index == -1) {
        m_images.clear();
        return true;
    }
    if (index < 0 || index >= Count())
        return false;
    // The images behind the removed one move down, so indices above it that callers hold become
    // one too high.
    m_images.erase(m_images.begin() + index);
    return true;
}

uint32_t ImageList::SetBkColor(uint32_t color)
{
    const uint32_t previous = m_bkColor;
    m_bkColor = color;
    return previous;
}

bool ImageList::Draw(DeviceContext& dc, int index, int x, int y, uint32_t style) const
{
    if (index < 0 || index >= Count())
        return false;
    const Image& image = m_images[static_cast<size_t>(index)];
    DeviceContext source;
    source.SelectBitmap(image.color);
    // Without a mask the whole rectangle is copied, and neither the style nor the background
    // colour has an effect.
    if (!image.mask)
        return dc.BitBlt(x, y, m_cx, m_cy, &source, 0, 0, SRCCOPY);
    // The background has to be painted before the mask blit, which leaves it standing at the white
    // mask pixels and covers it elsewhere.
    if (!(style & ILD_TRANSPARENT) && m_bkColor != CLR_NONE)
        dc.FillSolidRect({x, y, x + m_cx, y + m_cy}, m_bkColor);
    return dc.MaskBlt(x, y, m_cx, m_cy, &source, 0, 0, image.mask.get(), 0, 0, kKeepWhereWhiteCopyWhereBlack);
}

}  // namespace platform

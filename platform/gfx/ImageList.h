#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// How an image list keeps its images.
enum ImageListFlags : uint32_t {
    ILC_MASK = 0x0001,
    ILC_COLOR = 0x0000,
    ILC_COLOR4 = 0x0004,
    ILC_COLOR8 = 0x0008,
    ILC_COLOR16 = 0x0010,
    ILC_COLOR24 = 0x0018,
    ILC_COLOR32 = 0x0020,
};

// How an image is drawn.
enum ImageListDrawStyle : uint32_t {
    ILD_NORMAL = 0x0000,
    ILD_TRANSPARENT = 0x0001,
};

// The background colour meaning "none": masked pixels let the destination show.
constexpr uint32_t CLR_NONE = 0xFFFFFFFFu;

// A row of images of one size, cut from bitmap strips. With ILC_MASK each image has a
// monochrome mask whose white pixels are transparent: drawing leaves the destination there
// (ILD_TRANSPARENT, or ILD_NORMAL while the background colour is CLR_NONE) or paints the
// background colour (ILD_NORMAL with a background colour). Without a mask images are opaque.
class ImageList {
public:
    // None for a size that is not positive. `initial` and `grow` are room hints in images.
    static std::unique_ptr<ImageList> Create(int cx, int cy, uint32_t flags, int initial, int grow);

    int Count() const { return static_cast<int>(m_images.size()); }
    Size ImageSize() const { return {m_cx, m_cy}; }
    bool HasMask() const { return (m_flags & ILC_MASK) != 0; }

    // Cuts the strip into images of the list's width (a narrower rest is dropped) and appends
    // them; the mask, when given, is cut the same way (its white pixels are transparent).
    // Returns the index of the first new image, -1 when the strip holds none.
    int Add(const Bitmap& strip, const Bitmap* mask);
    // The same, the mask made from the pixels of the key colour (COLORREF); those pixels turn
    // black in the stored image as the system's lists do. A list without ILC_MASK keeps no mask.
    int AddMasked(const Bitmap& strip, uint32_t maskColor);
    // Replaces one image with the first image of the strip.
    bool Replace(int index, const Bitmap& strip, const Bitmap* mask);
    // Removes one image, or every image for -1.
    bool Remove(int index);

    uint32_t SetBkColor(uint32_t color);
    uint32_t GetBkColor() const { return m_bkColor; }

    // Draws an image with its top left corner at the logical point (x, y).
    bool Draw(DeviceContext& dc, int index, int x, int y, uint32_t style) const;

private:
    struct Image {
        std::shared_ptr<Bitmap> color;
        std::shared_ptr<Bitmap> mask;  // none without ILC_MASK
    };

    ImageList(int cx, int cy, uint32_t flags, int initial, int grow);
    Image Cut(const Bitmap& strip, const Bitmap* mask, int column) const;
    void MakeRoom(size_t needed);

    int m_cx;
    int m_cy;
    uint32_t m_flags;
    int m_grow;
    uint32_t m_bkColor = CLR_NONE;
    std::vector<Image> m_images;
};

// The handle the list messages carry: the owner keeps the list alive.
using HIMAGELIST = ImageList*;

}  // namespace platform

/*
 * Loads slider pictures and draws them, opaque or through a mask. For a transparent picture
 * MakeMask produces a mask that is white at the key colour and blackens those pixels in the
 * picture itself. DrawSliderPart relies on both: it ANDs the mask into the destination, then ORs
 * the picture in.
 */
#include "controls/BitmapSlider/SliderPicture.h"

#include "platform/ui/Resources.h"

using namespace platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

std::shared_ptr<Bitmap> MakeMask(const std::shared_ptr<Bitmap>& image, uint32_t keyColour, Point keyPixel)
{
    DeviceContext source;
    source.SelectBitmap(image);
    if (keyColour == kKeyFromPixel)
        keyColour = source.GetPixel(keyPixel.x, keyPixel.y);
    auto mask = Bitmap::CreateMonochrome(image->Width(), image->Height());
    if (!mask)
        return nullptr;
    DeviceContext maskDc;
    maskDc.SelectBitmap(mask);
    // Copying colour to monochrome turns pixels of the source's background colour white and the
    // others black, so the key colour has to be the background colour here.
    source.SetBkColor(keyColour);
    maskDc.BitBlt(0, 0, image->Width(), image->Height(), &source, 0, 0, SRCCOPY);
    // Black out the key-coloured pixels, so that OR-ing the picture in leaves the destination.
    source.SetTextColor(kWhite);
    source.SetBkColor(kBlack);
    source.BitBlt(0, 0, image->Width(), image->Height(), &maskDc, 0, 0, SRCAND);
    return mask;
}

}  // namespace

bool LoadSliderPicture(int id, bool transparent, uint32_t keyColour, Point keyPixel, SliderPicture* out)
{
    *out = SliderPicture{};
    std::shared_ptr<Bitmap> image = LoadBitmapResource(id);
    if (!image)
        return false;
    if (transparent) {
        out->mask = MakeMask(image, keyColour, keyPixel);
        // The image is not stored yet, so after a failure Loaded() is false.
        if (!out->mask)
            return false;
    }
    out->image = std::move(image);
    return true;
}

void DrawSliderPart(DeviceContext& dc, const Rect& dest, const std::shared_ptr<Bitmap>& image,
                    const std::shared_ptr<Bitmap>& mask, Point source)
{
    if (dest.IsEmpty() || !image)
        return;
    DeviceContext imageDc;
    imageDc.SelectBitmap(image);
    if (!mask) {
        dc.BitBlt(dest.left, dest.top, dest.Width(), dest.Height(), &imageDc, source.x, source.y, SRCCOPY);
        return;
    }
    DeviceContext maskDc;
    maskDc.SelectBitmap(mask);
    // With these colours the mask is copied as it is. Under white, the destination stays and ORing
    // black changes nothing; under black, it is cleared and takes the picture's pixel. The
    // caller's colours are put back afterwards.
    const uint32_t oldText = dc.SetTextColor(kBlack);
    const uint32_t oldBack = dc.SetBkColor(kWhite);
    dc.BitBlt(dest.left, dest.top, dest.Width(), dest.Height(), &maskDc, source.x, source.y, SRCAND);
    dc.BitBlt(dest.left, dest.top, dest.Width(), dest.Height(), &imageDc, source.x, source.y, SRCPAINT);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
}

/*
 * Builds pattern-filled pictures and bare text masks for the overlay tests. A picture keeps a
 * second copy of its planes, so a test can draw through the pointers from Planes() and then ask
 * whether any byte, line padding included, has changed.
 */
#include "OverlayFixtures.h"

#include "overlay/COverlayController.h"
#include "overlay/OverlayPixelFormat.h"

#include <algorithm>

namespace overlaytest {

TestPicture::TestPicture(int code, int w, int r, int padding) : width(w), rows(r)
{
    const int planeCount = code == kOverlayYUV422 ? 3 : 1;
    const int bytesPerPixel = code == kOverlayYUV422 ? 1 : OverlayBitsPerPixel(code) / 8;
    for (int p = 0; p < planeCount; ++p) {
        // Chroma rows round up, so an odd width keeps its last column: width 721 gives 361 bytes.
        const int rowBytes = p == 0 ? width * bytesPerPixel : (width + 1) / 2;
        lineSize[p] = rowBytes + padding;
        std::vector<uint8_t> plane(static_cast<size_t>(lineSize[p]) * static_cast<size_t>(rows));
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = static_cast<uint8_t>(i * 31 + 7 + static_cast<size_t>(p) * 85);
        planes.push_back(std::move(plane));
    }
    original = planes;
}

OverlayPlanes TestPicture::Planes()
{
    OverlayPlanes picture{{nullptr, nullptr, nullptr}, {0, 0, 0}};
    for (size_t p = 0; p < planes.size(); ++p) {
        picture.data[p] = planes[p].data();
        picture.lineSize[p] = lineSize[p];
    }
    return picture;
}

int TextMask::InkCount() const
{
    return static_cast<int>(std::count(ink.begin(), ink.end(), true));
}

TextMask RenderMask(const std::u16string& text, int preset, bool flip)
{
    COverlayController controller;
    // The format is set only because Render() refuses without one. No picture is drawn on, so 16
    // by 16 need not hold the text.
    controller.SetFormat(16, 16, 16, kOverlayYUV422);
    controller.SetText(text.c_str(), flip, false);
    TextMask mask;
    if (!controller.Render(preset))
        return mask;
    mask.width = controller.MaskWidth();
    mask.height = controller.MaskHeight();
    for (int row = 0; row < mask.height; ++row)
        for (int col = 0; col < mask.width; ++col)
            mask.ink.push_back(controller.MaskInk(col, row));
    return mask;
}

}  // namespace overlaytest

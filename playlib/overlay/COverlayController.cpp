/*
 * Turns a string into a one-bit mask and writes its pixels straight into a picture. SetFormat
 * chooses the pixel writer; text, position and colours are only stored until they are used. Render
 * needs that writer and the text, and builds the mask that Draw checks against the planes and Burn
 * copies. Half of the flip is done to the mask in Render and half at drawing time, so the flip
 * must stay the same between Render and Draw.
 */
#include "overlay/COverlayController.h"

#include "overlay/CPixelYUV422.h"
#include "overlay/CTitleFont.h"
#include "overlay/OverlayPixelFormat.h"
#include "overlay/PackedPixels.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <climits>

namespace {

// SetFormat uses the result without a null test, so each code that OverlayBitsPerPixel gives a
// size must have a writer here too.
std::unique_ptr<CBasePixel> CreateWriter(int code)
{
    switch (code) {
    case kOverlayRGB8: return std::make_unique<CPixelRGB8>();
    case kOverlayRGB555: return std::make_unique<CPixelRGB555>();
    case kOverlayRGB565: return std::make_unique<CPixelRGB565>();
    case kOverlayRGB24: return std::make_unique<CPixelRGB24>();
    case kOverlayRGB32: return std::make_unique<CPixelRGB32>();
    case kOverlayYUV422: return std::make_unique<CPixelYUV422>();
    default: return nullptr;
    }
}

// The fonts of the presets: cell height, average character width and weight in "Arial".
platform::LogFont PresetFont(int preset)
{
    struct Preset {
        int height, width, weight;
    };
    static constexpr Preset presets[] = {{16, 14, 500}, {20, 18, 600}, {70, 30, 600}, {18, 18, 600}, {35, 20, 600}};
    const Preset& p = presets[preset >= 1 && preset <= 4 ? preset : 0];
    platform::LogFont font;
    font.height = p.height;
    font.width = p.width;
    font.weight = p.weight;
    font.charSet = platform::ANSI_CHARSET;
    font.faceName = u"Arial";
    return font;
}

}  // namespace

bool COverlayController::SetFormat(int width, int height, int bitsPerPixel, int code)
{
    const int bits = OverlayBitsPerPixel(code);
    // INT_MIN is refused because its negation below would overflow an int. A refusal also drops
    // the earlier writer, so Render and Draw fail until a format is accepted.
    if (bits == 0 || bits != bitsPerPixel || width <= 0 || height == 0 || height == INT_MIN) {
        m_writer.reset();
        m_format = kOverlayUnknown;
        return false;
    }
    // A repeated code keeps its writer. A new writer is given the stored colours, so colours set
    // before the format, or under an earlier one, still apply.
    if (code != m_format || !m_writer) {
        m_writer = CreateWriter(code);
        m_writer->SetForeground(m_fore);
        m_writer->SetBackground(m_back);
        m_format = code;
    }
    m_width = width;
    m_height = height < 0 ? -height : height;
    m_bottomUp = height > 0;
    return true;
}

void COverlayController::SetText(const char16_t* text, bool flip, bool background)
{
    if (text) {
        m_text = text;
        m_flip = flip;
    }
    // The outline setting is taken even when a null text leaves the rest as it was.
    m_background = background;
}

void COverlayController::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void COverlayController::SetForeground(const uint8_t colour[3])
{
    std::copy(colour, colour + 3, m_fore);
    if (m_writer)
        m_writer->SetForeground(colour);
}

void COverlayController::SetBackground(const uint8_t colour[3])
{
    std::copy(colour, colour + 3, m_back);
    if (m_writer)
        m_writer->SetBackground(colour);
}

bool COverlayController::Render(int preset)
{
    // Dropping the old mask first means that a render which fails halfway cannot leave an earlier
    // text to be drawn.
    End();
    if (!m_writer)
        return false;
    platform::DeviceContext dc;
    // Declared after the device context so that it is destroyed first: its destructor selects the
    // replaced font back into a context that still exists.
    CTitleFont font;
    font.Create(PresetFont(preset));
    font.Select(dc);
    platform::Rect box;
    // This call only measures, which gives the bitmap its size; the second DrawText draws.
    // DT_NOPREFIX keeps an ampersand as a character in both, so the two sizes agree.
    dc.DrawText(m_text, &box, platform::DT_CALCRECT | platform::DT_NOPREFIX);
    const auto bitmap = platform::Bitmap::CreateMonochrome(box.right, box.bottom);
    if (!bitmap)
        return false;
    dc.SelectBitmap(bitmap);
    // White paper and black ink make a glyph pixel a 0 bit, which is what MaskInk tests for.
    dc.PatBlt(0, 0, box.right, box.bottom, platform::WHITENESS);
    dc.SetTextColor(0x000000);
    dc.SetBkColor(0xFFFFFF);
    dc.DrawText(m_text, &box, platform::DT_NOPREFIX);

    platform::DibFormat format;
    format.width = box.right;
    format.height = box.bottom;
    format.bitsPerPixel = 1;
    m_mask = bitmap->ReadBits(format);
    if (m_mask.empty())
        return false;
    m_maskWidth = box.right;
    m_maskHeight = box.bottom;
    m_maskStride = static_cast<int>(format.Stride());
    // Reversing the rows is half of the 180 degree turn; TextInk mirrors the columns for the other
    // half. With 5 rows, 0 and 4 then 1 and 3 change places, and row 2 stays.
    if (m_flip)
        for (int top = 0, bottom = m_maskHeight - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(m_mask.begin() + top * m_maskStride, m_mask.begin() + (top + 1) * m_maskStride,
                             m_mask.begin() + bottom * m_maskStride);
    m_ready = true;
    return true;
}

void COverlayController::End()
{
    m_ready = false;
    m_mask.clear();
    m_maskWidth = m_maskHeight = m_maskStride = 0;
}

bool COverlayController::MaskInk(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_maskWidth || row >= m_maskHeight)
        return false;
    // Rows are stored bottom-up: in a mask 20 high, row 0 is stored row 19. Column 10 is then in
    // byte 1 under the bit 0x80 >> 2 = 0x20.
    const size_t stored = static_cast<size_t>(m_maskHeight - 1 - row);
    const uint8_t bits = m_mask[stored * static_cast<size_t>(m_maskStride) + static_cast<size_t>(col >> 3)];
    return (bits & (0x80 >> (col & 7))) == 0;
}

bool COverlayController::PlanesFit(const OverlayPlanes& picture) const
{
    if (m_format == kOverlayYUV422) {
        // An odd width needs one more chroma sample: at 721 the last column, 720, writes to index
        // 360, so a chroma row must hold 361.
        const int chromaWidth = m_width / 2 + (m_width & 1);
        return picture.data[0] && picture.data[1] && picture.data[2] && picture.lineSize[0] >= m_width &&
               picture.lineSize[1] >= chromaWidth && picture.lineSize[2] >= chromaWidth;
    }
    // The product is taken in 64 bits so that a huge width cannot wrap and pass. A negative line
    // size fails the comparison.
    return picture.data[0] &&
           static_cast<long long>(picture.lineSize[0]) >= static_cast<long long>(m_width) * m_writer->BytesPerPixel();
}

bool COverlayController::Draw(const OverlayPlanes& picture)
{
    // The writer is tested before PlanesFit, which dereferences it for packed formats.
    if (!m_ready || !m_writer || !PlanesFit(picture))
        return false;
    Burn(picture);
    return true;
}

void COverlayController::Burn(const OverlayPlanes& picture) const
{
    // The part of the mask's rectangle that lies inside the picture, in mask coordinates.
    const int left = static_cast<int>(std::min<long long>(m_maskWidth, std::max(0LL, -static_cast<long long>(m_x))));
    // The 64-bit negation holds even for the lowest int. At y = -5 the first five mask rows are
    // skipped; a text wholly outside gives an empty range, so the loops do nothing.
    const int top = static_cast<int>(std::min<long long>(m_maskHeight, std::max(0LL, -static_cast<long long>(m_y))));
    const int right = static_cast<int>(std::min<long long>(m_maskWidth, static_cast<long long>(m_width) - m_x));
    const int bottom = static_cast<int>(std::min<long long>(m_maskHeight, static_cast<long long>(m_height) - m_y));
    const bool packedBottomUp = m_bottomUp && m_format != kOverlayYUV422;
    auto put = [&](int col, int row, bool background) {
        // Row y counts from the top of the picture; for bottom-up storage of 240 lines, y = 223
        // becomes memory row 16.
        const int y = m_y + row;
        m_writer->Put(picture, m_x + col, packedBottomUp ? m_height - 1 - y : y, background);
    };
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) {
            if (!TextInk(col, row))
                continue;
            // The outline goes to the up to eight neighbours that are not ink themselves, so it
            // never covers a glyph pixel already written. It stays within the clipped mask
            // rectangle, so glyphs touching its edge have no outline there.
            if (m_background)
                for (int r = std::max(top, row - 1); r <= std::min(bottom - 1, row + 1); ++r)
                    for (int c = std::max(left, col - 1); c <= std::min(right - 1, col + 1); ++c)
                        if (!TextInk(c, r))
                            put(c, r, true);
            put(col, row, false);
        }
}

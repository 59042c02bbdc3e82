/*
 * Wraps a cairo ARGB32 image surface, turns what was drawn on it into pixel arrays and BMP bytes,
 * and supplies the path and text helpers that draw on a cairo context. Painters draw through the
 * context first; Opaque, Keyed or StraightArgb then flush the surface and read it through
 * Premultiplied, row by row from the top. Opaque and Keyed blend alpha away, which suits the three
 * bytes a pixel of EncodeBmp, while StraightArgb keeps alpha and undoes cairo's premultiplication.
 */
#include "res/pictures/Canvas.h"
#include "platform/core/LittleEndianBytes.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

using platform::Put16;
using platform::Put32;

constexpr int kBmpFileHeader = 14;
constexpr int kBmpInfoHeader = 40;

uint8_t Channel(uint32_t pixel, int shift)
{
    return static_cast<uint8_t>((pixel >> shift) & 0xFF);
}

// Premultiplied colour over an opaque backdrop.
uint32_t Over(uint32_t premultiplied, uint32_t backdrop)
{
    const uint32_t alpha = premultiplied >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The foreground is already scaled by its alpha, so only the backdrop is weighted:
        // 0x80808080 over 0x3F3F3F gives 128 + 63 * 127 / 255 = 159 in each channel. The clamp
        // below keeps a sum above 255 from spilling into the next channel.
        const uint32_t value = Channel(premultiplied, shift) + Channel(backdrop, shift) * (255 - alpha) / 255;
        out |= std::min<uint32_t>(value, 255) << shift;
    }
    return out;
}

}  // namespace

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface))
{
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    // The context holds its own reference to the surface, so both handles have to be released.
    // Copying is deleted in the header, which keeps two canvases from releasing the same pair.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::Fill(uint32_t rgb)
{
    cairo_save(m_cr);
    SetColor(m_cr, rgb);
    // SOURCE replaces colour and alpha instead of blending, so earlier drawing inside the current
    // clip is wiped. The save and restore keep the operator and colour from leaking into the
    // painter's next step.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

uint32_t Canvas::Premultiplied(int x, int y) const
{
    // The stride counts bytes and may exceed width * 4, so the row is found on the byte pointer
    // before the cast. The callers flush the surface first, so that pending drawing has reached
    // this memory.
    const auto* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

std::vector<uint32_t> Canvas::Opaque() const
{
    return Keyed(0x000000, 0x000000);
}

std::vector<uint32_t> Canvas::Keyed(uint32_t key, uint32_t backdrop) const
{
    cairo_surface_flush(m_surface);
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const uint32_t pixel = Premultiplied(x, y);
            // Only alpha 0 takes the key; even alpha 1 is blended with the backdrop. The key
            // colour thus stays exact and never mixes into antialiased edges.
            out.push_back((pixel >> 24) == 0 ? key : Over(pixel, backdrop));
        }
    return out;
}

std::vector<uint32_t> Canvas::StraightArgb() const
{
    cairo_surface_flush(m_surface);
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const uint32_t pixel = Premultiplied(x, y);
            const uint32_t alpha = pixel >> 24;
            uint32_t straight = alpha << 24;
            // Alpha 0 skips the loop, which avoids dividing by zero and leaves the pixel 0.
            // Otherwise the colour is scaled back up: 0x80400000 has red 64 * 255 / 128 = 127 and
            // becomes 0x807F0000.
            for (int shift = 0; alpha != 0 && shift <= 16; shift += 8)
                straight |= std::min<uint32_t>(Channel(pixel, shift) * 255 / alpha, 255) << shift;
            out.push_back(straight);
        }
    return out;
}

std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels)
{
    // BMP rows are padded to a multiple of four bytes: 11 pixels take 33 bytes and a stride of 36.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(kBmpFileHeader + kBmpInfoHeader + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kBmpFileHeader + kBmpInfoHeader + imageSize);
    Put32(out, 0);
    Put32(out, kBmpFileHeader + kBmpInfoHeader);
    Put32(out, kBmpInfoHeader);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height declares the rows bottom-up, so it has to agree with the loop below, which
    // starts at the last row.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // BMP stores blue, green, red; the top byte of the pixel is ignored.
            out.push_back(Channel(pixel, 0));
            out.push_back(Channel(pixel, 8));
            out.push_back(Channel(pixel, 16));
        }
        out.resize(out.size() + (stride - static_cast<uint32_t>(width) * 3), 0);
    }
    return out;
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, Channel(rgb, 16) / 255.0, Channel(rgb, 8) / 255.0, Channel(rgb, 0) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // Limits the radius to half the shorter side so that opposite corners cannot overlap: a 5 by
    // 12 plate asked for radius 4 gets 2.5.
    const double r = std::min(radius, std::min(width, height) / 2);
    // Without a new sub-path, cairo would join the first arc to any current point with a stray
    // line. The arcs then run clockwise from the top right, and cairo's joining lines form the
    // straight sides; filling or stroking is left to the caller.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + height - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {

// The caller owns the returned layout and must release it with g_object_unref. The layout copies
// the font description, which is why that can be freed at once.
PangoLayout* TextLayout(cairo_t* cr, const std::string& text, const std::string& font)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

double TextWidth(cairo_t* cr, const std::string& text, const std::string& font)
{
    PangoLayout* layout = TextLayout(cr, text, font);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.width;
}

double DrawText(cairo_t* cr, const std::string& text, const std::string& font, double x, double centreY,
                TextAlign align)
{
    PangoLayout* layout = TextLayout(cr, text, font);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    double left = x;
    if (align == TextAlign::Centre)
        left = x - logical.width / 2.0;
    else if (align == TextAlign::Right)
        left = x - logical.width;
    // Pango draws from the layout's top-left corner, hence half the height is subtracted. Rounding
    // puts the text on whole units: centre 12 and height 15 give 4.5, which becomes 5.
    cairo_move_to(cr, std::round(left), std::round(centreY - logical.height / 2.0));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return logical.width;
}

}  // namespace pictures

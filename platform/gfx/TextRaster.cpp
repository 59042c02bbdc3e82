/*
 * Measures and rasterises single lines of text with Pango and Cairo. Empty text is answered at
 * once; for other text MakeLayout shapes the line, and the layout is read for a width, a
 * missing-glyph count or a picture. Widths and masks go through two process-wide caches keyed by
 * LineKey, so an input that changes the result must also be part of that key. Drawing takes two
 * steps: a layout on a 1x1 surface gives the extents, then a surface of the size they call for
 * receives the glyphs.
 */
#include "platform/gfx/TextRaster.h"

#include "platform/core/Text.h"
#include "platform/gfx/TextCache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
// At one byte per pixel this limits a mask to 64 MiB.
constexpr double kMaxMaskPixels = 64.0 * 1024 * 1024;

// Pango treats line and paragraph separators as breaks; one line of text must stay one line.
std::string LineText(std::u16string_view text)
{
    std::u16string flat(text);
    for (char16_t& c : flat)
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029)
            c = u' ';
    return ToValidUtf8(flat);
}

void SetFontOptions(cairo_t* cr)
{
    // Grey-level edges only: no sub-pixel colour fringes, hinted to whole pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// The caller owns the returned layout and must release it with g_object_unref. Measuring, drawing
// and counting all build theirs here, so they shape the text under the same font options.
PangoLayout* MakeLayout(cairo_t* cr, const Font& font, std::u16string_view text, int underlineAt)
{
    SetFontOptions(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font.Description());
    const std::string utf8 = LineText(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.Request().underline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Request().strikeOut)
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    // An index outside the text, -1 included, adds no mark.
    if (underlineAt >= 0 && static_cast<size_t>(underlineAt) < text.size()) {
        const size_t at = static_cast<size_t>(underlineAt);
        // A high surrogate takes the next unit with it, so that both halves of a character are
        // underlined together.
        const size_t length = (at + 1 < text.size() && text[at] >= 0xD800 && text[at] < 0xDC00) ? 2 : 1;
        PangoAttribute* mark = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        // Pango counts attribute positions in UTF-8 bytes, while underlineAt counts UTF-16 units.
        // For a surrogate pair at index 3 after "abc", the mark runs from byte 3 to byte 7.
        mark->start_index = static_cast<guint>(ToValidUtf8(text.substr(0, at)).size());
        mark->end_index = static_cast<guint>(ToValidUtf8(text.substr(0, at + length)).size());
        // The list takes ownership of the mark, so it is not freed here.
        pango_attr_list_insert(attrs, mark);
    }
    pango_layout_set_attributes(layout, attrs);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attrs);
    return layout;
}

int LogicalWidth(PangoLayout* layout, const Font& font)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Extents come in Pango units, PANGO_SCALE (1024) to a pixel, and do not include the font's
    // horizontal scale: 10240 units at scale 1.5 give 15 pixels.
    return static_cast<int>(std::lround(logical.width / static_cast<double>(PANGO_SCALE) * font.HorizontalScale()));
}

// The key of a text drawn or measured with a font: the numbers that place it, the font
// request (its length first, as it varies) and the text.
std::string LineKey(const Font& font, std::u16string_view text, double anchorX, double anchorY, int underlineAt)
{
    const std::string request = FontRequestKey(font.Request());
    const size_t requestSize = request.size();
    std::string key;
    for (const double value : {anchorX, anchorY})
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    key.append(reinterpret_cast<const char*>(&underlineAt), sizeof(underlineAt));
    key.append(reinterpret_cast<const char*>(&requestSize), sizeof(requestSize));
    key += request;
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    return key;
}

int MeasureUncached(const Font& font, std::u16string_view text)
{
    // Nothing is drawn on this surface; it exists because a layout needs a Cairo context to be
    // made for.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = MakeLayout(cr, font, text, -1);
    const int width = LogicalWidth(layout, font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return width;
}

// Sizes the mask from the layout's extents, draws the turned line into it and copies the coverage
// out. Each return path has to release the layout and the probe pair itself.
GlyphMask RasterizeUncached(const Font& font, std::u16string_view text, double anchorX, double anchorY, int underlineAt)
{
    GlyphMask mask;
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* probeCr = cairo_create(probe);
    PangoLayout* layout = MakeLayout(probeCr, font, text, underlineAt);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const double xs = font.HorizontalScale();
    // The line's baseline goes to the font's ascent, whichever fallback fonts the line uses.
    const double shiftY = font.Metrics().ascent - pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);

    // The area to rasterise: the ink and the cell, in unturned text coordinates, turned.
    const double x0 = std::min(0.0, ink.x * xs) - anchorX - 1;
    // Ink can reach past the advance width, as a slanted last letter does, so the larger of the
    // two counts. The extra pixel on each side leaves room for smoothed edges.
    const double x1 = std::max(logical.width * xs, (ink.x + ink.width) * xs) - anchorX + 1;
    const double y0 = std::min(0.0, ink.y + shiftY) - anchorY - 1;
    const double y1 = std::max<double>(font.Metrics().height, ink.y + ink.height + shiftY) - anchorY + 1;
    // Escapement is in tenths of a degree, counter-clockwise, but Cairo's y axis points down and
    // its positive angles turn clockwise, hence the minus. 900 becomes -90 degrees: the point (10,
    // 0) lands on (0, -10) and the text runs upwards.
    const double angle = -font.Request().escapement / 10.0 * kPi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    // The upright box around the four turned corners holds the whole turned area.
    for (double px : {x0, x1})
        for (double py : {y0, y1}) {
            const double rx = px * c - py * s, ry = px * s + py * c;
            minX = std::min(minX, rx);
            maxX = std::max(maxX, rx);
            minY = std::min(minY, ry);
            maxY = std::max(maxY, ry);
        }
    // A line too large to hold in memory (a huge text in a huge font) draws nothing.
    if ((maxX - minX) * (maxY - minY) > kMaxMaskPixels) {
        g_object_unref(layout);
        cairo_destroy(probeCr);
        cairo_surface_destroy(probe);
        return mask;
    }
    // Rounding outwards keeps partly covered border pixels: minX -3.2 and maxX 20.1 give left -4
    // and width 25.
    mask.left = static_cast<int>(std::floor(minX));
    mask.top = static_cast<int>(std::floor(minY));
    mask.width = static_cast<int>(std::ceil(maxX)) - mask.left;
    mask.height = static_cast<int>(std::ceil(maxY)) - mask.top;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, mask.width, mask.height);
    cairo_t* cr = cairo_create(surface);
    SetFontOptions(cr);
    // Cairo applies the latest transformation to a point first. A text point is therefore moved so
    // that the anchor is the origin, then turned, then shifted into the mask; another order would
    // turn the line around the wrong point.
    cairo_translate(cr, -mask.left, -mask.top);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -anchorX, -anchorY);
    // The layout learns the transformation before the horizontal scale: told of the scale,
    // Pango fits its hinted advances to it and the line comes out hardly wider than unscaled.
    pango_cairo_update_layout(cr, layout);
    // Only x is stretched, so shiftY below still counts in unscaled pixels.
    cairo_scale(cr, xs, 1.0);
    cairo_move_to(cr, 0, shiftY);
    pango_cairo_show_layout(cr, layout);
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);

    // If the surface could not be made, the mask keeps its size and stays fully transparent.
    mask.coverage.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), 0);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo pads its rows to a multiple of four bytes while the mask has no padding: a width
        // of 25 has a stride of 28. Hence the copy row by row.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < mask.height; ++y)
            std::copy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                      data + static_cast<size_t>(y) * static_cast<size_t>(stride) + mask.width,
                      mask.coverage.begin() + static_cast<size_t>(y) * static_cast<size_t>(mask.width));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(layout);
    cairo_destroy(probeCr);
    cairo_surface_destroy(probe);
    return mask;
}

}  // namespace

int MeasureLine(const Font& font, std::u16string_view text)
{
    if (text.empty())
        return 0;
    static TextCache<int> widths(1024);
    // Anchors and underline do not affect the width, so fixed values stand in the key and a text
    // has one entry per font request.
    return widths.Get(LineKey(font, text, 0, 0, -1), [&] { return MeasureUncached(font, text); });
}

GlyphMask RasterizeLine(const Font& font, std::u16string_view text, double anchorX, double anchorY, int underlineAt)
{
    if (text.empty())
        return GlyphMask();
    // Masks are shared, not copied, between the cache and its callers.
    static TextCache<std::shared_ptr<const GlyphMask>> masks(256);
    // The cache runs this outside its lock. Two threads missing the same key may both rasterise;
    // the first mask stored is kept, and each thread uses its own.
    const auto mask = masks.Get(LineKey(font, text, anchorX, anchorY, underlineAt), [&] {
        return std::make_shared<const GlyphMask>(RasterizeUncached(font, text, anchorX, anchorY, underlineAt));
    });
    // The pixels are copied here, outside the cache's lock, so a caller may change its mask
    // without touching the kept one.
    return *mask;
}

// Shapes the text anew on each call, as the result is not cached.
int CountMissingGlyphs(const Font& font, std::u16string_view text)
{
    if (text.empty())
        return 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = MakeLayout(cr, font, text, -1);
    const int missing = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return missing;
}

}  // namespace platform

/*
 * Turns a font request into a Pango description and whole-pixel metrics. Create goes through a
 * shared cache and leaves the building to Make, which resolves the face name to a family list,
 * settles the em size, and measures the result. A request by cell height needs two measurements:
 * one at a reference size to find the em, one at the final size for the metrics.
 */
#include "platform/gfx/Font.h"

#include "platform/core/Text.h"
#include "platform/gfx/TextCache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kCjkJapanese = "Noto Sans CJK JP";
constexpr int kDefaultEm = 12;
constexpr double kMaxEm = 4096.0;

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for the negative values that UTF-8
    // bytes have where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct FaceMapping {
    const char* face;  // lower case, UTF-8
    const char* family;
};

// Faces are compared for equality after Lower, so a name entered here with an ASCII capital would
// not match.
const FaceMapping kFaces[] = {
    {"arial", kSans},
    {"ms shell dlg", kSans},
    {"ms shell dlg 2", kSans},
    {"microsoft sans serif", kSans},
    {"ms sans serif", kSans},
    {"tahoma", kSans},
    {"segoe ui", kSans},
    {"verdana", kSans},
    {"system", kSans},
    {"courier new", "Liberation Mono"},
    {"times new roman", "Liberation Serif"},
    {"メイリオ", kCjkJapanese},
    {"meiryo", kCjkJapanese},
    {"meiryo ui", kCjkJapanese},
    {"ms ui gothic", kCjkJapanese},
    {"ms gothic", kCjkJapanese},
    {"ms pgothic", kCjkJapanese},
    {"ｍｓ ゴシック", kCjkJapanese},
    {"ｍｓ ｐゴシック", kCjkJapanese},
    {"ms mincho", kCjkJapanese},
    {"yu gothic", kCjkJapanese},
    {"游ゴシック", kCjkJapanese},
    {"simsun", "Noto Sans CJK SC"},
    {"宋体", "Noto Sans CJK SC"},
    {"microsoft yahei", "Noto Sans CJK SC"},
    {"微软雅黑", "Noto Sans CJK SC"},
    {"simhei", "Noto Sans CJK SC"},
    {"mingliu", "Noto Sans CJK TC"},
    {"pmingliu", "Noto Sans CJK TC"},
    {"新細明體", "Noto Sans CJK TC"},
    {"microsoft jhenghei", "Noto Sans CJK TC"},
    {"gulim", "Noto Sans CJK KR"},
    {"굴림", "Noto Sans CJK KR"},
    {"malgun gothic", "Noto Sans CJK KR"},
    {"맑은 고딕", "Noto Sans CJK KR"},
};

// Null means that the character set does not call for a CJK family; FontFamilyFor then uses the
// sans family.
const char* CjkFamilyForCharset(uint8_t charSet)
{
    switch (charSet) {
    case SHIFTJIS_CHARSET: return kCjkJapanese;
    case GB2312_CHARSET: return "Noto Sans CJK SC";
    case CHINESEBIG5_CHARSET: return "Noto Sans CJK TC";
    case HANGUL_CHARSET: return "Noto Sans CJK KR";
    default: return nullptr;
    }
}

// Pango metrics of a description at its current size, in pixels.
struct RawMetrics {
    double ascent, descent, charWidth;
};

// The description must already carry its size, since the metrics are those of that size. The
// context lives only for this call.
RawMetrics Measure(const PangoFontDescription* description)
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    // Pango copies the options into the context, so they can be destroyed right after.
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
    RawMetrics raw{};
    // Pango reports integers in units of 1/PANGO_SCALE; dividing as double keeps the fraction for
    // the rounding in Make.
    raw.ascent = pango_font_metrics_get_ascent(metrics) / static_cast<double>(PANGO_SCALE);
    raw.descent = pango_font_metrics_get_descent(metrics) / static_cast<double>(PANGO_SCALE);
    raw.charWidth = pango_font_metrics_get_approximate_char_width(metrics) / static_cast<double>(PANGO_SCALE);
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    return raw;
}

}  // namespace

std::string FontFamilyFor(const std::u16string& faceName, uint8_t charSet)
{
    const std::string face = Lower(ToUtf8(faceName));
    // A listed face decides alone; the character set counts only for empty and unlisted names. An
    // unlisted "Foo" with ANSI_CHARSET gives "Foo,Liberation Sans,Noto Sans CJK JP".
    for (const FaceMapping& m : kFaces)
        if (face == m.face)
            return m.family;
    const char* cjk = CjkFamilyForCharset(charSet);
    if (face.empty())
        return cjk ? cjk : kSans;
    // An unknown face is asked for by name; what it lacks falls back to our two families.
    return ToUtf8(faceName) + "," + (cjk ? cjk : kSans) + "," + kCjkJapanese;
}

std::shared_ptr<Font> Font::Create(const LogFont& request)
{
    // Fonts are immutable, and a window paints with the same few fonts over and over: making
    // one measures it through Pango, so equal requests share one font.
    static TextCache<std::shared_ptr<Font>> fonts(64);
    return fonts.Get(FontRequestKey(request), [&request] { return Make(request); });
}

std::shared_ptr<Font> Font::Make(const LogFont& request)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    font->m_request = request;
    const std::string primary = FontFamilyFor(request.faceName, request.charSet);
    // Only the first name of a list is reported as the family; without a comma, find gives npos
    // and the whole string is kept.
    font->m_family = primary.substr(0, primary.find(','));
    // Glyphs missing from the chosen family (CJK text in a Latin face) come from Noto Sans CJK.
    const std::string families =
        primary.find(kCjkJapanese) == std::string::npos ? primary + "," + kCjkJapanese : primary;

    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    // FW_DONTCARE and negative weights become normal; others are held to 100 .. 1000, so 50
    // becomes 100.
    const int weight = request.weight <= 0 ? FW_NORMAL : std::clamp(request.weight, 100, 1000);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description, request.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    // A cell height is turned into the em height that gives it.
    double em = kDefaultEm;
    if (request.height < 0)
        em = -static_cast<double>(request.height);
    else if (request.height > 0) {
        // The cell is measured at an em of 100 pixels and scaled in proportion. If that cell is
        // 115 pixels high, a requested height of 23 gives an em of 23 * 100 / 115 = 20.
        pango_font_description_set_absolute_size(description, 100.0 * PANGO_SCALE);
        const RawMetrics ref = Measure(description);
        const double cell = ref.ascent + ref.descent;
        em = cell > 0 ? request.height * 100.0 / cell : request.height;
    }
    // Beyond a few thousand pixels a glyph is larger than any screen; capping the size keeps
    // a wild request from asking the rasteriser for gigabytes.
    em = std::clamp(em, 1.0, kMaxEm);
    // An absolute size is in device units, so Pango does not scale it by a resolution as it would
    // a point size.
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    // The font owns the description from here on and frees it in its destructor; the local pointer
    // only borrows it.
    font->m_description = description;

    const RawMetrics raw = Measure(description);
    TextMetrics& tm = font->m_metrics;
    // The ascent rounds up, but the small allowance keeps noise from adding a pixel: 15.004 stays
    // 15, while 15.2 becomes 16.
    tm.ascent = static_cast<int>(std::ceil(raw.ascent - 0.01));
    tm.descent = static_cast<int>(std::lround(raw.descent));
    // A requested cell height is reported exactly, and the descent takes up the difference: height
    // 20 with ascent 16 gives descent 4, whatever was measured.
    tm.height = request.height > 0 ? request.height : tm.ascent + tm.descent;
    if (request.height > 0)
        tm.descent = tm.height - tm.ascent;
    // What the cell has beyond the em, not below zero: height 23 with an em of 20 gives 3.
    tm.internalLeading = std::max(0, tm.height - static_cast<int>(std::lround(em)));
    tm.externalLeading = 0;
    // Half an em stands in when no character width is reported, which also keeps the division
    // below from dividing by zero.
    const double natural = raw.charWidth > 0 ? raw.charWidth : em / 2;
    // The sign of the width is ignored. A width of 10 or -10 over a natural 8 gives a scale of
    // 1.25, and the average width below comes out as 10.
    font->m_xScale = request.width != 0 ? std::abs(request.width) / natural : 1.0;
    tm.aveCharWidth = static_cast<int>(std::lround(natural * font->m_xScale));
    tm.maxCharWidth = static_cast<int>(std::lround(em * font->m_xScale));
    // This is the weight after defaulting and clamping, which can differ from the one in
    // Request().
    tm.weight = weight;
    tm.italic = request.italic;
    tm.underlined = request.underline;
    tm.struckOut = request.strikeOut;
    return font;
}

std::shared_ptr<Font> Font::CreatePointFont(int tenthsOfPoint, const std::u16string& faceName, int dpi, int weight)
{
    // The height is negative to ask for an em height, not a cell height: 90 tenths at 96 dpi give
    // 90 * 96 / 720 = 12, so -12.
    LogFont request;
    // Point size to pixels, rounded as the system does: -(tenths * dpi / 720).
    request.height = -static_cast<int>(std::lround(tenthsOfPoint * static_cast<double>(dpi) / 720.0));
    request.weight = weight;
    request.faceName = faceName;
    return Create(request);
}

Font::~Font()
{
    if (m_description)
        pango_font_description_free(m_description);
}

}  // namespace platform

/*
 * Measures, breaks and draws text in the selected font. TextOut places one line around an anchor
 * set by the alignment flags, while DrawText lays out lines inside a rectangle, with wrapping,
 * mnemonic marks and ellipsis. Both paint the background cell first when the mode is opaque, then
 * rasterise the line to a coverage mask that DrawGlyphs maps and blends into the surface. Layout
 * is done in logical units, and mapping to device pixels happens only while painting.
 */
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/StockFonts.h"
#include "platform/gfx/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The width belongs to the current text, so whoever changes the text must measure it again;
// alignment and background rely on it.
struct TextLine {
    std::u16string text;
    int mnemonic = -1;  // index of the underlined character within the line, or -1
    int width = 0;
};

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

// Removes mnemonic marks: "&x" underlines x, "&&" is a plain '&'.
std::u16string StripPrefixes(std::u16string_view text, int* mnemonic)
{
    std::u16string shown;
    *mnemonic = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            shown += text[i];
            continue;
        }
        // The doubled mark is tested first, or its second half would count as a mnemonic. "Fish &&
        // &Chips" becomes "Fish & Chips" with index 7, counted in the shown text. A later mark
        // replaces an earlier one, and a single '&' at the very end is dropped.
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            shown += u'&';
            ++i;
        } else if (i + 1 < text.size()) {
            *mnemonic = static_cast<int>(shown.size());
        }
    }
    return shown;
}

// Ideographs, kana and full-width forms may be broken between, as their scripts are written
// without spaces.
bool IsCjk(char16_t c)
{
    // Looks at one UTF-16 unit, so characters stored as surrogate pairs are not matched.
    return (c >= 0x2E80 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFFF0);
}

// Closing marks stay with the character before them.
bool NoBreakBefore(char16_t c)
{
    static constexpr std::u16string_view marks = u"、。，．・：；？！）」』】〕ー…,.:;?!)]}";
    return marks.find(c) != std::u16string_view::npos;
}

// Whether a line may begin at position k of a paragraph.
bool BreakBefore(std::u16string_view p, size_t k)
{
    // Refusing a break before a space keeps spaces at the end of the earlier line, where they are
    // trimmed. In "ab cd" only position 3 qualifies.
    if (k == 0 || k >= p.size() || p[k] == u' ')
        return false;
    if (p[k - 1] == u' ')
        return true;
    return !NoBreakBefore(p[k]) && (IsCjk(p[k - 1]) || IsCjk(p[k]));
}

std::u16string TrimRight(std::u16string_view s)
{
    size_t end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    return std::u16string(s.substr(0, end));
}

// Greedy line filling at spaces and between CJK characters; a word wider than the limit keeps
// a line of its own. A negative limit keeps the paragraph as one line.
void WrapParagraph(const Font& font, std::u16string_view para, size_t base, int limit, int mnemonic,
                   std::vector<TextLine>* lines)
{
    // Both mnemonic and base count from the start of the whole text, while start counts within the
    // paragraph. With base 10, start 4 and mnemonic 16, the line gets index 2; an index outside
    // the line becomes -1.
    auto push = [&](size_t start, std::u16string text) {
        TextLine line;
        line.width = MeasureLine(font, text);
        const int at = mnemonic - static_cast<int>(base + start);
        line.mnemonic = at >= 0 && at < static_cast<int>(text.size()) ? at : -1;
        // The text is moved only now because its width and size were needed above.
        line.text = std::move(text);
        lines->push_back(std::move(line));
    };
    // An empty paragraph still yields a line, so blank lines take up height.
    if (para.empty() || limit < 0) {
        push(0, std::u16string(para));
        return;
    }
    size_t pos = 0;
    while (pos < para.size()) {
        // Extends the line one break opportunity at a time. If each character is 10 wide and the
        // limit is 50, "ab cde f" becomes "ab" and "cde f", as "ab cde" would need 60.
        size_t end = pos;
        while (end < para.size()) {
            size_t next = end + 1;
            while (next < para.size() && !BreakBefore(para, next))
                ++next;
            const int width = MeasureLine(font, TrimRight(para.substr(pos, next - pos)));
            // The first piece is accepted even if too wide, so each turn of the outer loop
            // consumes text and the loop ends.
            if (width > limit && end > pos)
                break;
            end = next;
            if (width > limit)
                break;
        }
        push(pos, TrimRight(para.substr(pos, end - pos)));
        pos = end;
        while (pos < para.size() && para[pos] == u' ')
            ++pos;
    }
}

// Shortens a line to the longest start that fits with "..." after it.
void AddEllipsis(const Font& font, int limit, TextLine* line)
{
    const std::u16string dots = u"...";
    // Binary search over the number of characters kept, which relies on a longer start not being
    // narrower. If nothing fits, lo stays 0 and the dots stand alone, even when they are wider
    // than the limit.
    size_t lo = 0, hi = line->text.size();
    while (lo < hi) {
        // Rounding up matters: with lo = 4 and hi = 5, rounding down would test 4 forever.
        const size_t mid = (lo + hi + 1) / 2;
        if (MeasureLine(font, line->text.substr(0, mid) + dots) <= limit)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Cutting after the first half of a surrogate pair would leave a broken character, so that
    // half goes too.
    if (lo > 0 && IsHighSurrogate(line->text[lo - 1]))
        --lo;
    line->text = line->text.substr(0, lo) + dots;
    if (line->mnemonic >= static_cast<int>(lo))
        line->mnemonic = -1;
    line->width = MeasureLine(font, line->text);
}

}  // namespace

const Font& DeviceContext::ActiveFont() const
{
    // A context that was given no font draws with the system font, as a fresh one does.
    static const std::shared_ptr<Font> fallback = GetStockFont(SYSTEM_FONT);
    return m_state.font ? *m_state.font : *fallback;
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    return ActiveFont().Metrics();
}

// Counts '&' like other characters, unlike DrawText, and reports the font's line height even for
// empty text.
Size DeviceContext::GetTextExtent(std::u16string_view text) const
{
    const Font& font = ActiveFont();
    return {MeasureLine(font, text), font.Metrics().height};
}

void DeviceContext::DrawGlyphs(const GlyphMask& mask, double x, double y, uint32_t colorRef)
{
    const uint32_t color = ColorRefToPixel(colorRef & 0x00FFFFFF);
    const bool mono = IsMonochrome();
    const uint32_t monoInk = ToSurface(colorRef);
    PixelBuffer* pixels = Pixels();
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i) {
            const uint32_t a =
                mask.coverage[static_cast<size_t>(j) * static_cast<size_t>(mask.width) + static_cast<size_t>(i)];
            // Monochrome surfaces cannot blend, so a pixel is inked from about half coverage
            // upwards and skipped below.
            if (a == 0 || (mono && a < 128))
                continue;
            double fx, fy;
            // The centre of the mask pixel is mapped and then floored. With an unscaled mapping, x
            // = 10, mask.left = 1 and i = 2 give 13.5 and thus column 13.
            MapPoint(x + mask.left + i + 0.5, y + mask.top + j + 0.5, &fx, &fy);
            const int dx = static_cast<int>(std::floor(fx)), dy = static_cast<int>(std::floor(fy));
            if (!Effective().Contains(dx, dy))
                continue;
            uint32_t& p = pixels->At(dx + m_origin.x, dy + m_origin.y);
            if (mono) {
                p = monoInk;
                continue;
            }
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t cs = (color >> shift) & 0xFF, cd = (p >> shift) & 0xFF;
                out |= ((cs * a + cd * (255 - a) + 127) / 255) << shift;
            }
            p = out;
        }
}

// Paints the line's box in the background colour, turned about the anchor point, which lands on
// (x, y).
void DeviceContext::FillTextCell(double x, double y, double anchorX, double anchorY, int width)
{
    const Font& font = ActiveFont();
    // Escapement is in tenths of a degree, counterclockwise, while y grows downwards, hence the
    // minus sign. A value of 900 makes the text run straight up.
    const double angle = -font.Request().escapement / 10.0 * kPi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double height = font.Metrics().height;
    std::vector<Point> corners;
    // The corners go round the box in order; any other order would make the outline cross itself.
    for (const auto& corner : {std::pair<double, double>{0, 0}, {width, 0}, {width, height}, {0, height}}) {
        const double tx = corner.first - anchorX, ty = corner.second - anchorY;
        double dx, dy;
        MapPoint(x + tx * c - ty * s, y + tx * s + ty * c, &dx, &dy);
        corners.push_back({static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))});
    }
    const Rect visible = Effective().Bounds();
    PaintRegion(Region::FromPolygon(corners, ALTERNATE, &visible), ToSurface(m_state.bkColor), R2_COPYPEN);
}

bool DeviceContext::TextOut(int x, int y, std::u16string_view text)
{
    const Font& font = ActiveFont();
    const TextMetrics& tm = font.Metrics();
    const unsigned align = m_state.textAlign;
    const bool updatePosition = (align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the passed coordinates are ignored in favour of the current position.
    if (updatePosition) {
        x = m_state.position.x;
        y = m_state.position.y;
    }
    const int width = MeasureLine(font, text);
    double anchorX = 0, anchorY = 0;
    // TA_CENTER includes the TA_RIGHT bit, so the full value must be tested first. The same holds
    // for TA_BASELINE and TA_BOTTOM.
    if ((align & TA_CENTER) == TA_CENTER)
        anchorX = width / 2;
    else if (align & TA_RIGHT)
        anchorX = width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        anchorY = tm.ascent;
    else if (align & TA_BOTTOM)
        anchorY = tm.height;
    if (m_state.bkMode == OPAQUE && width > 0)
        FillTextCell(x, y, anchorX, anchorY, width);
    DrawGlyphs(RasterizeLine(font, text, anchorX, anchorY), x, y, m_state.textColor);
    if (updatePosition) {
        // The position moves to the free end of the text: right by its width, or left if
        // right-aligned. Centred text leaves it alone.
        if ((align & TA_CENTER) != TA_CENTER)
            m_state.position.x += (align & TA_RIGHT) ? -width : width;
    }
    return true;
}

// Returns the distance from the top of the rectangle to the bottom of the last line, or 0 without
// a rectangle.
int DeviceContext::DrawText(std::u16string_view text, Rect* rect, unsigned format)
{
    if (!rect)
        return 0;
    const Font& font = ActiveFont();
    const TextMetrics& tm = font.Metrics();
    int mnemonic = -1;
    const std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(text) : StripPrefixes(text, &mnemonic);
    const int limit = rect->Width();

    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        TextLine line;
        line.text = shown;
        line.mnemonic = mnemonic;
        line.width = MeasureLine(font, shown);
        lines.push_back(std::move(line));
    } else {
        size_t start = 0;
        // A text ending in a line break gets one more, empty line, since the loop runs again for
        // what follows the break.
        while (true) {
            size_t end = shown.find_first_of(u"\r\n", start);
            const size_t stop = end == std::u16string::npos ? shown.size() : end;
            const std::u16string_view para = std::u16string_view(shown).substr(start, stop - start);
            // A negative limit would switch wrapping off, so a reversed rectangle is treated as
            // having width 0.
            WrapParagraph(font, para, start, (format & DT_WORDBREAK) ? std::max(0, limit) : -1, mnemonic, &lines);
            if (end == std::u16string::npos)
                break;
            if (shown[end] == u'\r' && end + 1 < shown.size() && shown[end + 1] == u'\n')
                ++end;
            start = end + 1;
        }
    }

    const int total = static_cast<int>(lines.size()) * tm.height;
    // Only measures: left and top stay, right and bottom are set, and nothing is drawn. It comes
    // before the ellipsis step, so the full line widths count.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    if (format & DT_END_ELLIPSIS)
        for (TextLine& line : lines)
            if (line.width > limit)
                AddEllipsis(font, limit, &line);

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // In a rectangle 40 high, a line of height 16 starts 12 below the top. Several lines
        // always start at the top.
        if (format & DT_VCENTER)
            top = rect->top + (rect->Height() - tm.height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - tm.height;
    }

    const bool clip = !(format & DT_NOCLIP);
    const bool hadClip = m_state.hasClip;
    const Region savedClip = m_state.clip;
    // Narrows the clip held in the state, so a return added before the restore below would leave
    // it narrowed.
    if (clip)
        IntersectClipRect(*rect);
    int y = top;
    for (const TextLine& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (limit - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        if (m_state.bkMode == OPAQUE && line.width > 0)
            FillTextCell(x, y, 0, 0, line.width);
        DrawGlyphs(RasterizeLine(font, line.text, 0, 0, line.mnemonic), x, y, m_state.textColor);
        y += tm.height;
    }
    if (clip) {
        m_state.hasClip = hadClip;
        m_state.clip = savedClip;
        // The two fields were written directly, so the effective clip has to be rebuilt from them.
        UpdateEffectiveClip();
    }
    return top - rect->top + total;
}

}  // namespace platform

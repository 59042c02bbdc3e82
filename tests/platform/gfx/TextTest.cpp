#include "GfxFixtures.h"

#include "platform/gfx/StockFonts.h"
#include "platform/gfx/TextRaster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using gfxtest::ColorSurface;

namespace {

std::shared_ptr<Font> MakeFont(int height, const std::u16string& face, int width = 0, int weight = FW_NORMAL,
                               int escapement = 0)
{
    LogFont request;
    request.height = height;
    request.width = width;
    request.weight = weight;
    request.escapement = escapement;
    request.faceName = face;
    return Font::Create(request);
}

// Pixels that differ from the background, and the box around them.
struct Ink {
    std::vector<bool> map;
    int count = 0;
    Rect box;
};

Ink InkOf(const PixelBuffer& pixels, uint32_t background)
{
    Ink ink;
    ink.map.assign(pixels.pixels.size(), false);
    bool any = false;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) == background)
                continue;
            ink.map[static_cast<size_t>(y * pixels.width + x)] = true;
            ++ink.count;
            const Rect dot{x, y, x + 1, y + 1};
            ink.box = any ? ink.box.Union(dot) : dot;
            any = true;
        }
    return ink;
}

Ink DrawInk(const std::shared_ptr<Font>& font, const std::u16string& text, int width = 300, int height = 60)
{
    ColorSurface s(width, height);
    s.dc.SelectFont(font);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.TextOut(4, 4, text);
    return InkOf(s.Pixels(), ColorRefToPixel(0xFFFFFF));
}

TEST(Text, LatinAndJapaneseTextsRenderWithRealGlyphs)
{
    struct Case {
        std::u16string face;
        std::u16string text, other;
        const char* family;
    };
    const Case cases[] = {
        {u"Arial", u"Speed 120 km/h", u"Drive 345 mi/h", "Liberation Sans"},
        {u"MS Shell Dlg", u"Open", u"Exit", "Liberation Sans"},
        {u"メイリオ", u"読み取り速度：", u"書き込み速度：", "Noto Sans CJK JP"},
        {u"Arial", u"読み取り速度：", u"ディスクの容量", "Liberation Sans"},  // CJK glyphs from the fallback
        {u"MS UI Gothic", u"读取速度", u"写入速度", "Noto Sans CJK JP"},
    };
    for (const Case& c : cases) {
        const auto font = MakeFont(-16, c.face);
        EXPECT_EQ(font->Family(), c.family);
        EXPECT_EQ(CountMissingGlyphs(*font, c.text), 0) << "glyphs missing for " << font->Family();
        const Ink a = DrawInk(font, c.text);
        const Ink b = DrawInk(font, c.other);
        EXPECT_GT(a.count, 40);
        EXPECT_NE(a.map, b.map);
    }
}

TEST(Text, FontHeightsFollowTheirSign)
{
    const auto charHeight = MakeFont(-16, u"Arial");
    const TextMetrics& tm = charHeight->Metrics();
    EXPECT_EQ(tm.height - tm.internalLeading, 16);
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);

    const auto cellHeight = MakeFont(20, u"Arial");
    EXPECT_EQ(cellHeight->Metrics().height, 20);
    EXPECT_LT(cellHeight->Metrics().height - cellHeight->Metrics().internalLeading, 20);

    // A width request scales the glyphs across.
    ColorSurface s(10, 10);
    s.dc.SelectFont(MakeFont(70, u"Arial", 30, FW_SEMIBOLD));
    const int wide = s.dc.GetTextExtent(u"2020/01/01").cx;
    s.dc.SelectFont(MakeFont(70, u"Arial", 15, FW_SEMIBOLD));
    const int narrow = s.dc.GetTextExtent(u"2020/01/01").cx;
    EXPECT_NEAR(wide, 2 * narrow, 4);
    EXPECT_EQ(s.dc.GetTextMetrics().aveCharWidth, 15);

    // Drawn, a scaled line is as wide as it measures, narrow and wide scales alike.
    for (const int width : {0, 7, 14, 28}) {
        const auto font = MakeFont(16, u"Arial", width, 500);
        const std::u16string text = u"0000000000";
        ColorSurface line(500, 30);
        line.dc.SelectFont(font);
        const int extent = line.dc.GetTextExtent(text).cx;
        const Ink ink = DrawInk(font, text, 500, 30);
        EXPECT_NEAR(ink.box.right - 4, extent, 3) << "width " << width;
    }

    // A point font at 96 dpi: 10.5 pt is 14 pixels.
    EXPECT_EQ(Font::CreatePointFont(105, u"メイリオ")->Request().height, -14);
}

TEST(Text, MonochromeMaskHoldsInkOnlyInsideTheCalculatedRectangle)
{
    // The overlay's way: measure on an empty rectangle, draw black on white into a 1-bit
    // bitmap, read the bits back bottom-up.
    DeviceContext dc;
    dc.SelectFont(MakeFont(16, u"Arial", 14, 500));
    Rect calc{0, 0, 0, 0};
    dc.DrawText(u"2020/01/01 12:00:00", &calc, DT_CALCRECT);
    ASSERT_GT(calc.right, 100);
    ASSERT_EQ(calc.bottom, 16);

    const int margin = 12;
    DibFormat format;
    format.width = calc.right + 2 * margin;
    format.height = calc.bottom + 2 * margin;  // bottom-up
    format.bitsPerPixel = 1;
    const std::vector<uint8_t> blank(format.ImageSize(), 0xFF);
    auto mask = Bitmap::FromDib(format, blank.data(), blank.size());
    ASSERT_TRUE(mask && mask->IsMonochrome());
    dc.SelectBitmap(mask);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFFFFFu);
    dc.SetTextColor(0x000000);
    dc.SetBkColor(0xFFFFFF);
    Rect place = calc.Offset(margin, margin);
    dc.DrawText(u"2020/01/01 12:00:00", &place, DT_NOCLIP);

    const std::vector<uint8_t> bits = mask->ReadBits(format);
    const size_t stride = ((static_cast<size_t>(mask->Width()) + 31) >> 3) & ~static_cast<size_t>(3);
    ASSERT_EQ(bits.size(), stride * static_cast<size_t>(mask->Height()));
    int ink = 0;
    for (int y = 0; y < mask->Height(); ++y)
        for (int x = 0; x < mask->Width(); ++x) {
            const uint8_t byte =
                bits[static_cast<size_t>(mask->Height() - 1 - y) * stride + static_cast<size_t>(x >> 3)];
            const bool glyph = ((byte >> (7 - (x & 7))) & 1) == 0;
            EXPECT_EQ(glyph, dc.GetPixel(x, y) == 0u);
            if (!glyph)
                continue;
            ++ink;
            EXPECT_TRUE(place.Contains(x, y)) << "ink outside the calculated rectangle at " << x << "," << y;
        }
    EXPECT_GT(ink, 100);
}

TEST(Text, DrawTextPlacesLinesByItsFlags)
{
    const auto font = MakeFont(-14, u"Arial");
    const Rect box{10, 10, 210, 70};
    struct Case {
        unsigned format;
        const char* what;
        bool (*check)(const Rect& ink, const Rect& box);
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, "left top",
         [](const Rect& i, const Rect& b) { return i.left - b.left < 4 && i.top - b.top < 6; }},
        {DT_RIGHT | DT_SINGLELINE, "right",
         [](const Rect& i, const Rect& b) { return b.right - i.right < 4 && b.right >= i.right; }},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centre",
         [](const Rect& i, const Rect& b) {
             return std::abs((i.left + i.right) - (b.left + b.right)) < 6 &&
                    std::abs((i.top + i.bottom) - (b.top + b.bottom)) < 8;
         }},
        {DT_BOTTOM | DT_SINGLELINE, "bottom", [](const Rect& i, const Rect& b) { return b.bottom - i.bottom < 6; }},
    };
    for (const Case& c : cases) {
        ColorSurface s(220, 80);
        s.dc.SelectFont(font);
        s.dc.SetBkMode(TRANSPARENT);
        Rect r = box;
        s.dc.DrawText(u"Longtude", &r, c.format);
        const Ink ink = InkOf(s.Pixels(), ColorRefToPixel(0xFFFFFF));
        ASSERT_GT(ink.count, 0) << c.what;
        EXPECT_TRUE(c.check(ink.box, box)) << c.what << ": ink " << ink.box.left << "," << ink.box.top << " - "
                                           << ink.box.right << "," << ink.box.bottom;
    }
}

TEST(Text, WordBreakEllipsisAndPrefixes)
{
    ColorSurface s(400, 200);
    s.dc.SelectFont(MakeFont(-14, u"Arial"));
    const int line = s.dc.GetTextMetrics().height;
    const std::u16string sentence = u"check the capacity of the disk please";

    Rect wrapped{0, 0, 90, 0};
    EXPECT_GT(s.dc.DrawText(sentence, &wrapped, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    EXPECT_LE(wrapped.right, 90);
    Rect single{0, 0, 90, 0};
    EXPECT_EQ(s.dc.DrawText(sentence, &single, DT_CALCRECT), line);
    EXPECT_GT(single.right, 90);
    // Japanese has no spaces: lines break between its characters, never before a closing mark.
    const std::u16string japanese = u"ディスクの容量を確認してください。書き込み速度：";
    for (int limit : {60, 100, 150}) {
        Rect jp{0, 0, limit, 0};
        const int height = s.dc.DrawText(japanese, &jp, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_GT(height, line) << limit;
        EXPECT_LE(jp.right, limit);
    }
    // "あいう" fills the width exactly; the full stop may not start the next line, so "う"
    // goes down with it and the first line is narrower than the width.
    const int fits = s.dc.GetTextExtent(u"あいう").cx;
    Rect kinsoku{0, 0, fits, 0};
    EXPECT_EQ(s.dc.DrawText(u"あいう。", &kinsoku, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    EXPECT_LT(kinsoku.right, fits);
    Rect twoLines{0, 0, 0, 0};
    EXPECT_EQ(s.dc.DrawText(u"one\r\ntwo", &twoLines, DT_CALCRECT), 2 * line);

    // An end ellipsis keeps the ink inside the rectangle even when it is not clipped.
    for (unsigned extra : {0u, static_cast<unsigned>(DT_END_ELLIPSIS)}) {
        ColorSurface t(400, 40);
        t.dc.SelectFont(MakeFont(-14, u"Arial"));
        Rect r{0, 0, 90, 20};
        t.dc.DrawText(sentence, &r, DT_SINGLELINE | DT_NOCLIP | extra);
        const Ink ink = InkOf(t.Pixels(), ColorRefToPixel(0xFFFFFF));
        EXPECT_EQ(ink.box.right <= 90, extra != 0);
    }
    // Clipping keeps text inside the rectangle.
    ColorSurface clipped(400, 40);
    clipped.dc.SelectFont(MakeFont(-14, u"Arial"));
    Rect r{0, 0, 90, 20};
    clipped.dc.DrawText(sentence, &r, DT_SINGLELINE);
    EXPECT_LE(InkOf(clipped.Pixels(), ColorRefToPixel(0xFFFFFF)).box.right, 90);

    // '&' marks a mnemonic unless told otherwise.
    Rect prefixed{0, 0, 0, 0}, plain{0, 0, 0, 0};
    s.dc.DrawText(u"&File", &prefixed, DT_CALCRECT | DT_SINGLELINE);
    s.dc.DrawText(u"&File", &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefixed.right, s.dc.GetTextExtent(u"File").cx);
    EXPECT_EQ(plain.right, s.dc.GetTextExtent(u"&File").cx);
}

TEST(Text, BackgroundModeAndTextAlignment)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        ColorSurface s(200, 40);
        s.dc.SelectFont(MakeFont(-14, u"Arial"));
        s.dc.SetBkMode(mode);
        s.dc.SetBkColor(0x3F3F3F);
        s.dc.SetTextColor(0xFFFFFF);
        s.dc.TextOut(10, 10, u"12:00:00");
        // A pixel of the text's cell that no glyph touches: just left of the first digit's ink.
        const Size extent = s.dc.GetTextExtent(u"12:00:00");
        EXPECT_EQ(s.dc.GetPixel(10, 10), mode == OPAQUE ? 0x3F3F3Fu : 0xFFFFFFu);
        EXPECT_EQ(s.dc.GetPixel(10 + extent.cx + 1, 10), 0xFFFFFFu);
    }
    // The alignment says which point of the text's cell the given point is.
    const auto font = MakeFont(-14, u"Arial");
    const TextMetrics tm = font->Metrics();
    struct Case {
        unsigned align;
        bool (*check)(const Rect& ink, int x, int y, const TextMetrics& tm);
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP,
         [](const Rect& i, int x, int y, const TextMetrics&) { return i.left >= x && i.left < x + 3 && i.top >= y; }},
        {TA_RIGHT, [](const Rect& i, int x, int, const TextMetrics&) { return i.right <= x + 1 && i.right > x - 4; }},
        {TA_CENTER,
         [](const Rect& i, int x, int, const TextMetrics&) { return std::abs(i.left + i.right - 2 * x) < 6; }},
        {TA_BOTTOM, [](const Rect& i, int, int y, const TextMetrics&) { return i.bottom <= y && i.bottom > y - 6; }},
        {TA_BASELINE,
         [](const Rect& i, int, int y, const TextMetrics& m) {
             return i.bottom <= y + m.descent && i.top >= y - m.ascent;  // straddles the point
         }},
    };
    for (const Case& c : cases) {
        ColorSurface s(200, 60);
        s.dc.SelectFont(font);
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextAlign(c.align);
        s.dc.TextOut(100, 30, u"km/h");
        const Ink ink = InkOf(s.Pixels(), ColorRefToPixel(0xFFFFFF));
        ASSERT_GT(ink.count, 0);
        EXPECT_TRUE(c.check(ink.box, 100, 30, tm)) << "align " << c.align << ": " << ink.box.left << "," << ink.box.top
                                                   << " - " << ink.box.right << "," << ink.box.bottom;
    }

    // With TA_UPDATECP texts follow each other from the current position.
    ColorSurface joined(200, 40), whole(200, 40);
    for (ColorSurface* s : {&joined, &whole}) {
        s->dc.SelectFont(font);
        s->dc.SetBkMode(TRANSPARENT);
    }
    joined.dc.SetTextAlign(TA_UPDATECP);
    joined.dc.MoveTo(5, 5);
    joined.dc.TextOut(0, 0, u"12");
    joined.dc.TextOut(0, 0, u"34");
    EXPECT_EQ(joined.dc.GetCurrentPosition().x,
              5 + joined.dc.GetTextExtent(u"12").cx + joined.dc.GetTextExtent(u"34").cx);
    whole.dc.TextOut(5, 5, u"1234");
    EXPECT_EQ(InkOf(joined.Pixels(), 0xFFFFFF).map, InkOf(whole.Pixels(), 0xFFFFFF).map);

    // An opaque DrawText fills its lines' cells with the background colour.
    ColorSurface opaque(200, 40);
    opaque.dc.SelectFont(font);
    opaque.dc.SetBkColor(0x0000FF);
    Rect r{10, 5, 190, 35};
    opaque.dc.DrawText(u"speed", &r, DT_SINGLELINE | DT_LEFT | DT_TOP);
    EXPECT_EQ(opaque.dc.GetPixel(10, 5), 0x0000FFu);
    EXPECT_EQ(opaque.dc.GetPixel(10, 5 + tm.height), 0xFFFFFFu);
    EXPECT_EQ(opaque.dc.GetPixel(10 + opaque.dc.GetTextExtent(u"speed").cx, 5), 0xFFFFFFu);
}

TEST(Text, HalfTurnedTextMirrorsTheUprightText)
{
    const auto font = MakeFont(-16, u"Arial", 0, FW_BOLD);
    ColorSurface upright(160, 50);
    upright.dc.SelectFont(font);
    upright.dc.SetBkMode(TRANSPARENT);
    upright.dc.TextOut(20, 10, u"X2 1/2");

    // The world transform turns the whole picture about its centre, as the on-screen texts
    // do over an upside-down video.
    ColorSurface turned(160, 50);
    turned.dc.SelectFont(font);
    turned.dc.SetBkMode(TRANSPARENT);
    EXPECT_FALSE(turned.dc.SetWorldTransform({-1, 0, 0, -1, 160, 50}));  // needs the advanced mode
    turned.dc.SetGraphicsMode(GM_ADVANCED);
    ASSERT_TRUE(turned.dc.SetWorldTransform({-1, 0, 0, -1, 160, 50}));
    turned.dc.TextOut(20, 10, u"X2 1/2");
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(turned.Pixels().At(x, y), upright.Pixels().At(159 - x, 49 - y)) << x << "," << y;

    // An escapement of 1800 turns the text about its own starting point: ink lies up and left.
    ColorSurface escaped(160, 60);
    escaped.dc.SelectFont(MakeFont(-16, u"Arial", 0, FW_BOLD, 1800));
    escaped.dc.SetBkMode(TRANSPARENT);
    escaped.dc.TextOut(120, 40, u"X2 1/2");
    const Ink ink = InkOf(escaped.Pixels(), ColorRefToPixel(0xFFFFFF));
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(ink.box.right, 121);
    EXPECT_LE(ink.box.bottom, 41);
}

}  // namespace

namespace {

TEST(Text, ThreadsDrawingTextAtOnceGetTheSamePixels)
{
    // The play thread paints on-screen texts while the UI thread paints its controls; both
    // share fonts.
    const auto font = MakeFont(-16, u"Arial", 0, FW_BOLD);
    const std::u16string text = u"file save ok 読み取り速度";
    auto render = [&] {
        ColorSurface s(320, 40);
        s.dc.SelectFont(font);
        s.dc.SetTextColor(0x00FF00);
        s.dc.TextOut(2, 2, text);
        return s.Pixels().pixels;
    };
    const std::vector<uint32_t> expected = render();
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                if (render() != expected)
                    ++mismatches;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace

namespace {

TEST(Text, FaceNamesMapToInstalledFamilies)
{
    struct Case {
        std::u16string face;
        uint8_t charSet;
        std::string family;
    };
    const Case cases[] = {
        {u"Arial", DEFAULT_CHARSET, "Liberation Sans"},
        {u"ARIAL", DEFAULT_CHARSET, "Liberation Sans"},
        {u"MS Shell Dlg 2", DEFAULT_CHARSET, "Liberation Sans"},
        {u"Microsoft Sans Serif", DEFAULT_CHARSET, "Liberation Sans"},
        {u"メイリオ", SHIFTJIS_CHARSET, "Noto Sans CJK JP"},
        {u"MS UI Gothic", DEFAULT_CHARSET, "Noto Sans CJK JP"},
        {u"", SHIFTJIS_CHARSET, "Noto Sans CJK JP"},
        {u"", GB2312_CHARSET, "Noto Sans CJK SC"},
        {u"", DEFAULT_CHARSET, "Liberation Sans"},
        {u"No Such Face", DEFAULT_CHARSET, "No Such Face,Liberation Sans,Noto Sans CJK JP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontFamilyFor(c.face, c.charSet), c.family);

    // A face that is not installed still draws, in the fallback family.
    const auto unknown = MakeFont(-16, u"No Such Face");
    EXPECT_EQ(CountMissingGlyphs(*unknown, u"Ondra Viewer"), 0);
    EXPECT_GT(DrawInk(unknown, u"Ondra Viewer").count, 40);
}

TEST(Text, PointFontsTakeTheirWeight)
{
    // The snapshot notice: 19.6 pt at 96 dpi is 26 pixels.
    const auto notice = Font::CreatePointFont(196, u"Arial", 96, FW_NORMAL);
    EXPECT_EQ(notice->Request().height, -26);
    const auto label = Font::CreatePointFont(168, u"Arial", 96, FW_BOLD);
    EXPECT_EQ(label->Metrics().weight, FW_BOLD);
    // Bold glyphs carry more ink than regular ones of the same size.
    const auto regular = Font::CreatePointFont(168, u"Arial", 96, FW_NORMAL);
    EXPECT_GT(DrawInk(label, u"X1/2").count, DrawInk(regular, u"X1/2").count);
}

}  // namespace

namespace {

TEST(Text, StockFontsAreSharedAndOnlyForFontIds)
{
    for (int id : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT,
                   DEFAULT_GUI_FONT}) {
        const auto font = GetStockFont(id);
        ASSERT_TRUE(font) << id;
        EXPECT_EQ(font, GetStockFont(id));
        EXPECT_GT(DrawInk(font, u"Sel All").count, 20) << id;
    }
    EXPECT_FALSE(GetStockFont(15));  // the stock palette, not a font
    EXPECT_FALSE(GetStockFont(-1));
    EXPECT_FALSE(GetStockFont(99));
    // A context without a selected font draws with the system font.
    ColorSurface s(10, 10);
    EXPECT_EQ(s.dc.GetTextMetrics().height, GetStockFont(SYSTEM_FONT)->Metrics().height);
    EXPECT_EQ(s.dc.GetTextMetrics().weight, FW_BOLD);
}

}  // namespace

namespace {

TEST(Text, FallbackGlyphsDoNotMoveTheBaseline)
{
    // Japanese glyphs in a Latin face come from a taller font; the Latin text beside them
    // stays exactly where it is without them.
    const auto font = MakeFont(-16, u"Arial");
    ColorSurface latin(200, 40), mixed(200, 40);
    for (ColorSurface* s : {&latin, &mixed}) {
        s->dc.SelectFont(font);
        s->dc.SetBkMode(TRANSPARENT);
    }
    latin.dc.TextOut(4, 10, u"gjp");
    mixed.dc.TextOut(4, 10, u"gjp読み");
    const int width = latin.dc.GetTextExtent(u"gjp").cx;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 4 + width - 1; ++x)
            ASSERT_EQ(mixed.Pixels().At(x, y), latin.Pixels().At(x, y)) << x << "," << y;
}

}  // namespace

namespace {

TEST(Text, WildFontRequestsStayDrawable)
{
    // A huge height is capped; a huge text in it is refused rather than rasterised into
    // gigabytes; a zero-sized font still has one pixel of height.
    ColorSurface s(64, 64);
    s.dc.SelectFont(MakeFont(-2000000000, u"Arial"));
    EXPECT_LE(s.dc.GetTextMetrics().height, 8192);
    EXPECT_TRUE(s.dc.TextOut(0, 0, std::u16string(200, u'W')));
    s.dc.SelectFont(MakeFont(-1, u"Arial", -5));
    EXPECT_GE(s.dc.GetTextMetrics().height, 1);
    EXPECT_TRUE(s.dc.TextOut(0, 0, u"tiny"));
}

}  // namespace

namespace {

TEST(Text, UnderlineAndItalicChangeTheInk)
{
    LogFont request;
    request.height = -20;
    request.faceName = u"Arial";
    const Ink plain = DrawInk(Font::Create(request), u"Ondra");
    request.underline = true;
    const Ink underlined = DrawInk(Font::Create(request), u"Ondra");
    request.underline = false;
    request.italic = true;
    const Ink italic = DrawInk(Font::Create(request), u"Ondra");
    EXPECT_GT(underlined.count, plain.count);
    EXPECT_GT(underlined.box.bottom, plain.box.bottom);  // the line lies below the letters
    EXPECT_NE(italic.map, plain.map);

    // A mnemonic underlines only its letter: less ink than a fully underlined word.
    ColorSurface s(300, 60);
    request.italic = false;
    s.dc.SelectFont(Font::Create(request));
    s.dc.SetBkMode(TRANSPARENT);
    Rect r{4, 4, 300, 60};
    s.dc.DrawText(u"&Ondra", &r, DT_SINGLELINE);
    const Ink mnemonic = InkOf(s.Pixels(), ColorRefToPixel(0xFFFFFF));
    EXPECT_GT(mnemonic.count, plain.count);
    EXPECT_LT(mnemonic.count, underlined.count);
}

}  // namespace

TEST(Text, RepeatedTextAndFontsAreMadeOnceAndStayTheirOwn)
{
    LogFont request;
    request.height = -18;
    request.faceName = u"Arial";
    const std::shared_ptr<Font> font = Font::Create(request);
    EXPECT_EQ(Font::Create(request), font) << "an equal request shares the font";
    LogFont bold = request;
    bold.weight = FW_BOLD;
    EXPECT_NE(Font::Create(bold), font);

    // Masks kept for one text, font and anchor are never handed out for another.
    const GlyphMask first = RasterizeLine(*font, u"12:34:56", 0, 0);
    const GlyphMask other = RasterizeLine(*font, u"12:34:57", 0, 0);
    const GlyphMask moved = RasterizeLine(*font, u"12:34:56", 3, 0);
    const GlyphMask heavier = RasterizeLine(*Font::Create(bold), u"12:34:56", 0, 0);
    const GlyphMask again = RasterizeLine(*font, u"12:34:56", 0, 0);
    EXPECT_EQ(again.coverage, first.coverage);
    EXPECT_EQ(again.left, first.left);
    EXPECT_NE(other.coverage, first.coverage);
    EXPECT_NE(moved.left, first.left);
    EXPECT_NE(heavier.coverage, first.coverage);
    EXPECT_EQ(MeasureLine(*font, u"12:34:56"), MeasureLine(*font, u"12:34:56"));
    EXPECT_LT(MeasureLine(*font, u"1"), MeasureLine(*font, u"12:34:56"));
}

/*
 * Compares the mask the controller renders with the same text drawn straight through the device
 * context, and checks flipping and the cases where nothing is rendered. The comparison is pixel by
 * pixel without tolerance, so the font values in kPresets must match those the controller uses for
 * each preset.
 */
#include "OverlayFixtures.h"

#include "overlay/COverlayController.h"
#include "overlay/OverlayPixelFormat.h"

#include "platform/gfx/DeviceContext.h"

#include <gtest/gtest.h>

using namespace overlaytest;

namespace {

const std::u16string kStamp = u"2020/01/01  12:00:00";

// The height does double duty: CanvasInk() builds the reference font from it, and
// PresetsChooseTheFontSize expects the mask to have just as many rows.
struct PresetCase {
    int preset;
    int height, width, weight;  // the preset's font in "Arial"
};

// 0 stands for every value outside 1..4, as the callers pass it.
const PresetCase kPresets[] = {
    {0, 16, 14, 500}, {1, 20, 18, 600}, {2, 70, 30, 600}, {3, 18, 18, 600}, {4, 35, 20, 600}, {9, 16, 14, 500},
};

// The text drawn black on white by the drawing layer's own text output into a monochrome
// canvas that leaves room around it: what the mask must hold, glyph for glyph.
std::vector<bool> CanvasInk(const PresetCase& preset, int margin, int width, int height)
{
    platform::LogFont font;
    font.height = preset.height;
    font.width = preset.width;
    font.weight = preset.weight;
    font.charSet = platform::ANSI_CHARSET;
    font.faceName = u"Arial";
    platform::DeviceContext dc;
    auto canvas = platform::Bitmap::CreateMonochrome(width, height);
    dc.SelectBitmap(canvas);
    dc.PatBlt(0, 0, width, height, platform::WHITENESS);
    dc.SelectFont(platform::Font::Create(font));
    // A transparent background leaves the white from PatBlt standing between the strokes. The fill
    // has to come before the text, or it would wipe it out.
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(0x000000);
    dc.TextOut(margin, margin, kStamp);
    std::vector<bool> ink;
    // Only the three colour bytes are compared, so the top byte has no say in what counts as ink.
    for (uint32_t pixel : canvas->Pixels().pixels)
        ink.push_back((pixel & 0xFFFFFF) == 0);
    return ink;
}

TEST(OverlayMask, HoldsTheWholeTextInsideItsCalculatedRectangle)
{
    for (const PresetCase& preset : kPresets) {
        SCOPED_TRACE(preset.preset);
        const TextMask mask = RenderMask(kStamp, preset.preset);
        ASSERT_GT(mask.width, 0);
        ASSERT_GT(mask.InkCount(), 0);
        const int margin = 8;
        // The extra 40 columns and 20 rows catch text that runs past the mask's right or lower
        // edge; on a tighter canvas it would be cut off and go uncounted.
        const int width = mask.width + 2 * margin + 40, height = mask.height + 2 * margin + 20;
        const std::vector<bool> canvas = CanvasInk(preset, margin, width, height);
        int outside = 0, differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool ink = canvas[static_cast<size_t>(y * width + x)];
                const int col = x - margin, row = y - margin;
                // Canvas point (8, 8) is mask point (0, 0), since the text was drawn at the
                // margin.
                if (col < 0 || row < 0 || col >= mask.width || row >= mask.height)
                    outside += ink;
                else
                    differing += ink != mask.At(col, row);
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(differing, 0);
    }
}

TEST(OverlayMask, PresetsChooseTheFontSize)
{
    // Cell heights 16, 20, 70, 18 and 35 for presets 0 to 4: one line of text is as high.
    for (const PresetCase& preset : kPresets)
        EXPECT_EQ(RenderMask(kStamp, preset.preset).height, preset.height) << preset.preset;
    EXPECT_GT(RenderMask(kStamp, 2).width, RenderMask(kStamp, 4).width);
    EXPECT_GT(RenderMask(kStamp, 1).width, RenderMask(kStamp, 0).width);
}

TEST(OverlayMask, FlipStoresTheRowsUpsideDown)
{
    const TextMask upright = RenderMask(kStamp, 0, false);
    const TextMask flipped = RenderMask(kStamp, 0, true);
    ASSERT_EQ(flipped.width, upright.width);
    ASSERT_EQ(flipped.height, upright.height);
    int differing = 0;
    // With 16 rows, flipped row 0 must equal upright row 15, and row 15 must equal row 0.
    for (int row = 0; row < upright.height; ++row)
        for (int col = 0; col < upright.width; ++col)
            differing += flipped.At(col, row) != upright.At(col, upright.height - 1 - row);
    EXPECT_EQ(differing, 0);
}

TEST(OverlayMask, NothingIsRenderedWithoutAWriterOrAText)
{
    COverlayController noFormat;
    noFormat.SetText(kStamp.c_str(), false, false);
    EXPECT_FALSE(noFormat.Render(0));

    COverlayController noText;
    ASSERT_TRUE(noText.SetFormat(64, 16, 32, kOverlayRGB32));
    EXPECT_FALSE(noText.Render(0));
    noText.SetText(u"", false, false);
    EXPECT_FALSE(noText.Render(0));

    // A null text keeps the one set before, and its flip.
    COverlayController kept;
    ASSERT_TRUE(kept.SetFormat(64, 16, 32, kOverlayRGB32));
    kept.SetText(u"12:00", false, false);
    // The flip passed here is true. Had it been taken, the rows would come out upside down and
    // differ from the upright mask below.
    kept.SetText(nullptr, true, false);
    ASSERT_TRUE(kept.Render(0));
    const TextMask expected = RenderMask(u"12:00", 0, false);
    ASSERT_EQ(kept.MaskWidth(), expected.width);
    int differing = 0;
    for (int row = 0; row < expected.height; ++row)
        for (int col = 0; col < expected.width; ++col)
            differing += kept.MaskInk(col, row) != expected.At(col, row);
    EXPECT_EQ(differing, 0);
    kept.End();
    EXPECT_FALSE(kept.Ready());
    // After End() a lookup answers false, even at a position that lay inside the mask.
    EXPECT_FALSE(kept.MaskInk(0, 0));
}

}  // namespace

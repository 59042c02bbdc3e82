/*
 * Paints the on-screen texts onto a grey picture in a headless window and judges them by the
 * pixels that changed. Each Paint starts from fresh grey, so texts from an earlier call never
 * count, while the controller's settings carry over from one call to the next within a test.
 * FindInk's boxes exclude their right and bottom edges, as the position checks assume.
 */
#include "CtrlFixtures.h"

using ctrltest::FindInk;
using ctrltest::Ink;

namespace {

class OsdPaintTest : public ctrltest::PictureTest {
protected:
    // Stays zeroed, so that differences between paints come from the label, the size or the
    // controller's settings alone.
    _frame_t m_frame{};
};

}  // namespace

TEST_F(OsdPaintTest, SpeedLabelsStandAtTheTopRightInGreenWithABlackOutline)
{
    int narrowest = 1 << 20;
    int widest = 0;
    for (int32_t label = 2; label <= 9; ++label) {
        auto dc = Paint(m_frame, label);
        const Ink green = FindInk(dc->Dc(), IsGreen);
        ASSERT_GT(green.count, 20) << label;
        EXPECT_GE(green.box.left, 640 - 60) << label;
        // The text starts at 640 - 60 = 580; the 4 pixels allow for the blank margin left of a
        // glyph.
        EXPECT_LE(green.box.left, 640 - 60 + 4) << label;
        EXPECT_GE(green.box.top, 16) << label;
        EXPECT_LE(green.box.bottom, 16 + 30) << label;
        const Ink black = FindInk(dc->Dc(), [](uint32_t p) { return p == 0; });
        EXPECT_GT(black.count, green.count / 4) << "outline of label " << label;
        EXPECT_EQ(black.box.left, green.box.left - 1) << label;
        narrowest = std::min(narrowest, green.box.Width());
        widest = std::max(widest, green.box.Width());
    }
    // "X2" and "X1/5" are not the same text.
    EXPECT_GT(widest, narrowest + 10);
}

TEST_F(OsdPaintTest, NoLabelIsDrawnForNormalSpeedOrUnknownValues)
{
    for (int32_t label : {1, 0, -3, 10, 99}) {
        auto dc = Paint(m_frame, label);
        EXPECT_EQ(FindInk(dc->Dc(), IsChanged).count, 0) << label;
    }
}

TEST_F(OsdPaintTest, SmallPicturesAndTheLeftHalfMoveTheLabel)
{
    const int normalTop = FindInk(Paint(m_frame, 9)->Dc(), IsGreen).box.top;
    const int smallTop = FindInk(Paint(m_frame, 9, 320, 240)->Dc(), IsGreen).box.top;
    // Both paints use the same label, so the blank rows above its glyphs cancel out and the
    // difference is the move of the text itself.
    EXPECT_EQ(normalTop - smallTop, 12);

    m_ctrl.SetChannel(1);
    const Ink half = FindInk(Paint(m_frame, 9)->Dc(), IsGreen);
    // The text now ends its row at half the width: it starts from 320 - 60 = 260 although Paint
    // still passes 640.
    EXPECT_GE(half.box.left, 320 - 60);
    EXPECT_LT(half.box.right, 320);
}

TEST_F(OsdPaintTest, CallersTextIsDrawnInItsColourWithItsOutline)
{
    const char16_t text[] = u"REC 12:00";
    m_ctrl.SetOsdText(100, 200, text, 9, 0x0000FF, 2, true);
    auto dc = Paint(m_frame, 1);
    // Colours keep red in the low byte, so 0x0000FF is pure red.
    const Ink red = FindInk(dc->Dc(), [](uint32_t p) { return p == 0x0000FF; });
    ASSERT_GT(red.count, 50);
    EXPECT_GE(red.box.left, 100);
    EXPECT_LE(red.box.left, 104);
    EXPECT_GE(red.box.top, 200);
    EXPECT_LE(red.box.bottom, 235);
    const Ink black = FindInk(dc->Dc(), [](uint32_t p) { return p == 0; });
    EXPECT_EQ(black.box.left, red.box.left - 2);
    EXPECT_EQ(black.box.right, red.box.right + 2);
    EXPECT_EQ(black.box.top, red.box.top - 2);

    m_ctrl.SetOsdText(100, 200, text, 9, 0x0000FF, 2, false);
    // Speed label 1 draws nothing, so a hidden text has to leave the picture wholly grey.
    EXPECT_EQ(FindInk(Paint(m_frame, 1)->Dc(), IsChanged).count, 0);
}

TEST_F(OsdPaintTest, RotationTurnsTheTextsAboutThePicturesCentre)
{
    const char16_t text[] = u"REC";
    m_ctrl.SetOsdText(100, 200, text, 3, 0x0000FF, 1, true);
    const Ink upright = FindInk(Paint(m_frame, 1)->Dc(), IsChanged);
    m_ctrl.SetRotation(1);
    auto dc = Paint(m_frame, 1);
    const Ink turned = FindInk(dc->Dc(), IsChanged);
    ASSERT_GT(turned.count, 0);
    EXPECT_EQ(turned.count, upright.count);
    // A half turn maps x to 640 - x and swaps the edges: a left edge at 100 becomes a right edge
    // at 540. One pixel is allowed for rounding.
    EXPECT_NEAR(turned.box.left, 640 - upright.box.right, 1);
    EXPECT_NEAR(turned.box.right, 640 - upright.box.left, 1);
    EXPECT_NEAR(turned.box.top, 480 - upright.box.bottom, 1);
    EXPECT_NEAR(turned.box.bottom, 480 - upright.box.top, 1);

    // The surface's context is handed back as it came.
    EXPECT_EQ(dc->Dc().GetGraphicsMode(), platform::GM_COMPATIBLE);
    EXPECT_EQ(dc->Dc().GetBkMode(), platform::OPAQUE);
    EXPECT_EQ(dc->Dc().CurrentFont(), nullptr);
}

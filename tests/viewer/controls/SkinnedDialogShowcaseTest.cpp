#include "ShowcaseFixture.h"
#include "SkinPictures.h"
#include "platform/ui/UiFixtures.h"

#include "controls/VxSkin/SkinStrip.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace showcase;

namespace {

class ShowcaseTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterShowcase();
        ASSERT_TRUE(dialog.Create());
        SetWindowPos(dialog.Handle(), nullptr, kPlace.x, kPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Drain();
        ASSERT_TRUE(ComposeWindow(dialog.Handle(), &picture));
    }
    void TearDown() override
    {
        DestroyWindow(dialog.Handle());
        HeadlessTest::TearDown();
    }

    static void Drain()
    {
        uitest::PumpUntil([] {
            MSG msg;
            return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
    // Where a child's client point lies in the dialog's picture.
    Point InDialog(int id, Point point) const
    {
        MapWindowPoints(dialog.Item(id), dialog.Handle(), &point, 1);
        return point;
    }
    // The dialog's pixel as a COLORREF.
    uint32_t At(Point point) const { return PixelToColorRef(picture.At(point.x, point.y)) & 0xFFFFFF; }
    // True when the control shows frame `frame` of its strip, pixel for pixel.
    bool ShowsFrame(int id, int stripId, int frame) const
    {
        const auto strip = LoadBitmapResource(stripId);
        const Size size = SkinFrameSize(strip.get(), false);
        const Point origin = InDialog(id, {0, 0});
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if ((strip->Pixels().At(frame * size.cx + x, y) & 0xFFFFFF) !=
                    (picture.At(origin.x + x, origin.y + y) & 0xFFFFFF))
                    return false;
        return true;
    }

    ShowcaseDialog dialog;
    PixelBuffer picture;
};

// The window is the skin's size with its corners rounded off, painted from the skin picture.
TEST_F(ShowcaseTest, TheWindowIsTheRoundedSkin)
{
    Rect window;
    GetWindowRect(dialog.Handle(), &window);
    EXPECT_EQ(window.Width(), kWidth);
    EXPECT_EQ(window.Height(), kHeight);
    Region outline;
    ASSERT_NE(GetWindowRgn(dialog.Handle(), &outline), REGION_ERROR);
    for (const Point corner :
         {Point{0, 0}, Point{kWidth - 1, 0}, Point{0, kHeight - 1}, Point{kWidth - 1, kHeight - 1}})
        EXPECT_FALSE(outline.Contains(corner.x, corner.y)) << corner.x << "," << corner.y;
    EXPECT_TRUE(outline.Contains(kCorner, 0));
    EXPECT_TRUE(outline.Contains(kWidth / 2, kHeight / 2));
    // The title bar and the body beside the video come straight from the skin's top-left quarter.
    const auto skin = LoadBitmapResource(148);
    ASSERT_TRUE(skin);
    for (const Point point : {Point{300, 14}, Point{4, 200}})
        EXPECT_EQ(picture.At(point.x, point.y) & 0xFFFFFF, skin->Pixels().At(point.x, point.y) & 0xFFFFFF);
}

// Each skinned control shows in its place: the buttons' frames, the sliders' thumbs, the half
// bar, the graded header and the video frame the library draws.
TEST_F(ShowcaseTest, EachSkinnedPartShowsInThePicture)
{
    for (size_t index = 0; index + 1 < kButtonStrips.size(); ++index)
        EXPECT_TRUE(ShowsFrame(kFirstButtonId + static_cast<int>(index), kButtonStrips[index], kFrameNormal))
            << kButtonStrips[index];
    EXPECT_TRUE(
        ShowsFrame(kFirstButtonId + static_cast<int>(kButtonStrips.size()) - 1, kButtonStrips.back(), kFrameDisabled));

    // The position thumb (accent blue ring, white middle) stands at the middle of the track.
    const auto* position = Control::Get<CBitmapSlider>(dialog.Item(kPositionId));
    const int centre = position->Pos2Pixel(position->GetPos());
    EXPECT_EQ(At(InDialog(kPositionId, {centre, 5})), 0xFFFFFFu);
    const uint32_t ring = At(InDialog(kPositionId, {centre - 4, 5}));
    EXPECT_GT(ring >> 16 & 0xFF, 2 * (ring & 0xFF)) << "the thumb's blue ring";

    // "50%" over a bar whose left half is in the bar colour, the right half in the track's.
    Rect bar;
    GetClientRect(dialog.Item(kProgressId), &bar);
    EXPECT_EQ(At(InDialog(kProgressId, {2, 2})), 0xFF8B3Du);
    EXPECT_EQ(At(InDialog(kProgressId, {bar.Width() / 2 - 2, 2})), 0xFF8B3Du);
    EXPECT_EQ(At(InDialog(kProgressId, {bar.Width() / 2 + 2, 2})), 0x262626u);
    EXPECT_EQ(Control::Get<CTextProgressCtrl>(dialog.Item(kProgressId))->ShownText(), u"50%");

    // The header is graded from its top colour to its bottom one.
    const HWND header = dialog.List().Header().Handle();
    Point top{60, 2};
    Point bottom{60, 22};
    MapWindowPoints(header, dialog.Handle(), &top, 1);
    MapWindowPoints(header, dialog.Handle(), &bottom, 1);
    EXPECT_EQ(At(top), 0xA69A9Au);
    EXPECT_EQ(At(bottom), 0x6C6767u);
    EXPECT_EQ(dialog.List().List()->GetItemCount(), 2);
    EXPECT_TRUE(dialog.List().List()->GetCheck(0));
    EXPECT_TRUE(IsWindowVisible(dialog.Item(CStaticCheck::kCheckBoxId)));

    // The pane is filled by the library's refresh: sky at the top, road at the bottom middle.
    Rect pane;
    GetClientRect(dialog.Item(kPaneId), &pane);
    const uint32_t sky = At(InDialog(kPaneId, {pane.Width() / 4, pane.Height() / 3}));
    const uint32_t road = At(InDialog(kPaneId, {pane.Width() / 3, pane.Height() - 40}));
    EXPECT_GT(sky >> 16 & 0xFF, sky & 0xFF) << "blue over red in the sky";
    EXPECT_EQ(road, Rgb(0x4A, 0x4C, 0x50));

    EXPECT_TRUE(WritePngFile(PictureOnDesk(dialog.Handle()), skintest::PngPath("skinned-dialog-headless")));
}

}  // namespace

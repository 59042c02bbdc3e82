// The pictures read as the windows draw them: strips change visibly from frame to frame,
// see-through pictures carry their key colour where the background must show, and the buttons
// and knobs blend into the skin they sit on.
#include "PictureFixtures.h"

#include <set>

namespace {

const int kStrips[] = {149, 151, 152, 153, 154, 155, 159, 160, 161, 162, 177, 178, 179, 189, 195, 196, 198,
                       202, 203, 204, 224, 225, 226, 246, 256, 257, 258, 280, 281, 292, 293, 304, 1005};

int DifferingPixels(const platform::Bitmap& strip, int a, int b)
{
    const int width = strip.Width() / 4;
    int count = 0;
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = 0; x < width; ++x)
            count += FramePixel(strip, 4, a, x, y) != FramePixel(strip, 4, b, x, y);
    return count;
}

TEST(PictureLookTest, EveryFrameOfAStripLooksDifferent)
{
    // Hover and pressed must be seen at a glance: a tenth of the frame at least changes against
    // the normal frame, and pressed differs as much from hover. Disabled greys the symbol.
    const struct {
        int a;
        int b;
        int tenthsOfTheFrame;
        int pixels;
    } pairs[] = {{0, 1, 1, 0}, {0, 2, 1, 0}, {1, 2, 1, 0}, {0, 3, 0, 12}};
    for (int id : kStrips) {
        const auto strip = Picture(id);
        ASSERT_TRUE(strip) << id;
        const int area = strip->Width() / 4 * strip->Height();
        for (const auto& pair : pairs)
            EXPECT_GE(DifferingPixels(*strip, pair.a, pair.b), area * pair.tenthsOfTheFrame / 10 + pair.pixels)
                << id << ": frames " << pair.a << " and " << pair.b;
    }
}

TEST(PictureLookTest, SwappedStripsShowDifferentSymbols)
{
    // One button swaps these strips by state: play and pause, repeat off and on, enlarge and shrink.
    const std::pair<int, int> swaps[] = {{152, 153}, {257, 258}, {280, 281}, {202, 203}};
    for (const auto& [first, second] : swaps) {
        const auto a = Picture(first);
        const auto b = Picture(second);
        ASSERT_TRUE(a && b);
        int differing = 0;
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width() / 4; ++x)
                differing += FramePixel(*a, 4, 0, x, y) != FramePixel(*b, 4, 0, x, y);
        EXPECT_GT(differing, 10) << first << " and " << second;
    }
}

// The mask of a picture drawn through its key pixel's colour: true where it shows through.
std::vector<bool> KeyMask(const platform::Bitmap& bitmap, uint32_t key)
{
    std::vector<bool> mask;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            mask.push_back(PixelAt(bitmap, x, y) == key);
    return mask;
}

TEST(PictureLookTest, SeeThroughPicturesCarryTheirKeyAroundAnOpaqueMiddle)
{
    // The sliders take the key from pixel (0, 0); the graph's markers and the splash use fixed
    // colours (0x281414 and black as COLORREF, grey 0x808080).
    const struct {
        int id;
        uint32_t key;  // 0xRRGGBB; the top-left pixel's colour when 0xFFFFFFFF
    } cases[] = {{190, 0xFFFFFFFF}, {191, 0xFFFFFFFF}, {347, 0xFFFFFFFF}, {348, 0xFFFFFFFF},
                 {295, 0x141428},   {306, 0x000000},   {205, 0x808080}};
    for (const auto& c : cases) {
        const auto bitmap = Picture(c.id);
        ASSERT_TRUE(bitmap) << c.id;
        const uint32_t key = c.key == 0xFFFFFFFF ? PixelAt(*bitmap, 0, 0) : c.key;
        EXPECT_EQ(PixelAt(*bitmap, 0, 0), key) << c.id << ": the corner shows through";
        EXPECT_NE(PixelAt(*bitmap, bitmap->Width() / 2, bitmap->Height() / 2), key) << c.id << ": the middle is drawn";
    }
}

TEST(PictureLookTest, ActivePicturesShareTheirNormalOnesMask)
{
    // The slider draws the active channel through the normal channel's mask and the other way
    // round, and the active thumb through the normal thumb's mask.
    for (const auto& [normal, active] : {std::pair{190, 191}, std::pair{347, 348}}) {
        const auto a = Picture(normal);
        const auto b = Picture(active);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(KeyMask(*a, PixelAt(*a, 0, 0)), KeyMask(*b, PixelAt(*b, 0, 0))) << normal;
    }
}

TEST(PictureLookTest, BackgroundStretchesWithoutSeams)
{
    // Wider or taller windows than the picture stretch a tenth of it, taken just inside the
    // corners, across the middle: that strip must be even along the stretch.
    const auto background = Picture(148);
    ASSERT_TRUE(background);
    const int w = background->Width();
    const int h = background->Height();
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w / 2 + w / 10; ++x)
            ASSERT_EQ(PixelAt(*background, x, y), PixelAt(*background, w / 2, y)) << x << ", " << y;
    for (int x = 0; x < w; ++x)
        for (int y = h / 2; y < h / 2 + h / 10; ++y)
            ASSERT_EQ(PixelAt(*background, x, y), PixelAt(*background, x, h / 2)) << x << ", " << y;
    EXPECT_EQ(PixelAt(*background, w / 2, h / 2), 0x3F3F3Fu) << "the body colour";
}

TEST(PictureLookTest, ButtonsAndKnobsBlendIntoTheSkin)
{
    // A frame's top-left corner is the colour of the background where the layout puts it: the bottom
    // rows 40 pixels above the body's bottom edge, the title buttons at y = 1 from the right
    // edge, the view-size buttons 16 pixels above the video, the volume knob 35 pixels above
    // the bottom edge (it is copied whole, not through a mask).
    const auto background = Picture(148);
    ASSERT_TRUE(background);
    const int w = background->Width();
    const int h = background->Height();
    const struct {
        int id;
        int x;
        int y;
    } places[] = {{153, 16, h - 40}, {162, 471, h - 40},     {151, w - 50, 1},      {280, w - 75, 1},
                  {177, 612, 16},    {192, w - 130, h - 35}, {194, w - 130, h - 35}};
    for (const auto& place : places) {
        const auto strip = Picture(place.id);
        ASSERT_TRUE(strip) << place.id;
        EXPECT_EQ(PixelAt(*strip, 0, 0), PixelAt(*background, place.x, place.y)) << place.id;
    }
}

}  // namespace

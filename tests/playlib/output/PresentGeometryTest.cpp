/*
 * Checks the arithmetic that places a picture on the display, using tables of inputs and exact
 * results. It covers the destination in a window or on a full screen, the part of the scaled
 * picture to take for each channel mode, the size a decoded picture is scaled to, and the colour
 * values for conversion. Nothing is drawn, so a failure points to a calculation.
 */
#include "output/ColourValues.h"
#include "output/PictureFit.h"
#include "output/PresentGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace platform {

// GoogleTest finds PrintTo through the argument's namespace, so it has to stand in platform beside
// Rect for failures to show the coordinates.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

void PrintTo(const Size& s, std::ostream* os)
{
    *os << s.cx << "x" << s.cy;
}

}  // namespace platform

namespace {

using platform::Rect;
using platform::Size;

struct WindowedCase {
    const char* name;
    Rect window;
    uint8_t code;
    Rect expected;
};

TEST(PresentGeometryTest, WindowedDestinationFollowsTheResolution)
{
    // In the first case 800 columns at 16:9 need 450 lines, and half of the 150 left over gives a
    // top of 75. The 720x480 case keeps its size but starts at 5, so it ends five columns past the
    // window. The 720x240 case is drawn 480 lines high, with its top at (600 - 480) / 2 = 60.
    const WindowedCase cases[] = {
        {"16:9 letterboxed in 800x600", {0, 0, 800, 600}, kRes1280x720, {0, 75, 800, 525}},
        {"16:9 pillarboxed in 1000x400", {0, 0, 1000, 400}, kRes1920x1080, {148, 0, 852, 400}},
        {"3:2 at its size shifted right", {0, 0, 720, 480}, kRes720x480, {5, 0, 725, 480}},
        {"4:3 in a large window keeps 630x480", {0, 0, 1000, 700}, kRes640x480, {185, 110, 815, 590}},
        {"4:3 in a wide window of 480 lines", {0, 0, 1000, 480}, kRes640x480, {185, 0, 815, 480}},
        {"3:2 half height in a large window", {0, 0, 800, 600}, kRes720x240, {40, 60, 760, 540}},
        {"5:4 in a small window", {0, 0, 500, 500}, kRes720x576, {0, 50, 500, 450}},
        {"640x360 in a large window", {0, 0, 900, 500}, kRes640x360, {130, 70, 770, 430}},
        {"two-camera uses the whole window", {0, 0, 800, 600}, kRes1440x240, {0, 0, 800, 600}},
        {"an unknown size uses the whole window", {0, 0, 800, 600}, kResOther, {0, 0, 800, 600}},
        {"screen coordinates are kept", {100, 50, 900, 650}, kRes1280x720, {100, 125, 900, 575}},
    };
    for (const WindowedCase& c : cases)
        EXPECT_EQ(FitWindowed(c.window, c.code), c.expected) << c.name;
}

TEST(PresentGeometryTest, CameraBoxIsFourThirdsWidenedByThree)
{
    // 800 x 600 is 4:3 already: the box only grows by three pixels each side.
    EXPECT_EQ(CameraBox({0, 0, 800, 600}), (Rect{-3, 0, 803, 600}));
    // 1000 x 480: 640 columns plus three each side, centred.
    EXPECT_EQ(CameraBox({0, 0, 1000, 480}), (Rect{177, 0, 823, 480}));
}

struct SourceCase {
    const char* name;
    Size scaled;
    Rect destination;
    uint8_t code;
    int32_t mode;
    Rect expected;
};

TEST(PresentGeometryTest, SourceRectangleByChannelMode)
{
    // Right and bottom are exclusive. With 800 columns the left camera ends at 399 and the right
    // one starts at 401, so columns 399 and 400 at the seam are shown in neither. The 1596x898
    // destinations split 1,280 columns evenly at 640 instead, with nothing left out.
    const SourceCase cases[] = {
        {"two-camera left half minus its last column",
         {800, 240},
         {0, 0, 646, 480},
         kRes1440x240,
         kChannelLeft,
         {0, 0, 399, 240}},
        {"two-camera right half", {800, 240}, {0, 0, 646, 480}, kRes1440x240, kChannelRight, {401, 0, 800, 240}},
        {"1080p left half at the picture's height",
         {800, 450},
         {0, 0, 606, 450},
         kRes1920x1080,
         kChannelLeft,
         {0, 0, 399, 450}},
        {"whole picture of the destination's size",
         {800, 450},
         {0, 75, 800, 525},
         kRes1280x720,
         kChannelWhole,
         {0, 0, 800, 450}},
        {"half height stretched from 240 lines",
         {720, 240},
         {40, 60, 760, 540},
         kRes720x240,
         kChannelWhole,
         {0, 0, 720, 240}},
        {"PAL half height from 288 lines",
         {720, 288},
         {40, 60, 760, 540},
         kRes720x288,
         kChannelWhole,
         {0, 0, 720, 288}},
        {"a destination above 1280x720 takes the scaled picture",
         {1280, 720},
         {2, 2, 1598, 900},
         kRes1280x720,
         kChannelWhole,
         {0, 0, 1280, 720}},
        {"large destination, left half", {1280, 720}, {2, 2, 1598, 900}, kRes1280x720, kChannelLeft, {0, 0, 640, 720}},
        {"large destination, right half",
         {1280, 720},
         {2, 2, 1598, 900},
         kRes1280x720,
         kChannelRight,
         {640, 0, 1280, 720}},
    };
    for (const SourceCase& c : cases)
        EXPECT_EQ(SourceRect(c.scaled, c.destination, c.code, c.mode), c.expected) << c.name;
}

struct FullScreenCase {
    const char* name;
    Size screen;
    uint8_t code;
    int32_t mode;
    uint8_t ratio;
    Rect expected;
};

TEST(PresentGeometryTest, FullScreenKeepsTheAspectWithRatioZero)
{
    // This window is the result only when the picture is stretched; the cases that keep the aspect
    // are centred on the screen itself.
    const Rect window{2, 2, 1022, 766};
    // 1280x480 is 8:3, so 1,024 columns need 384 lines and start at (768 - 384) / 2 = 192. A
    // single camera of 1440x240 is treated as 4:3: 1,080 lines give 1,440 columns, starting at
    // 240.
    const FullScreenCase cases[] = {
        {"two-camera on 1024x768", {1024, 768}, kRes1280x480, kChannelWhole, 0, {0, 192, 1024, 576}},
        {"two-camera on 1280x1024", {1280, 1024}, kRes1280x480, kChannelWhole, 0, {0, 272, 1280, 752}},
        {"16:9 on 4:3", {1024, 768}, kRes1280x720, kChannelWhole, 0, {0, 96, 1024, 672}},
        {"4:3 on 16:9", {1920, 1080}, kRes640x480, kChannelWhole, 0, {240, 0, 1680, 1080}},
        {"one camera on 16:9", {1920, 1080}, kRes1440x240, kChannelLeft, 0, {240, 0, 1680, 1080}},
        {"stretch with ratio 1", {1024, 768}, kRes1280x720, kChannelWhole, 1, {2, 2, 1022, 766}},
        {"other sizes stretch", {1024, 768}, kRes720x480, kChannelWhole, 0, {2, 2, 1022, 766}},
    };
    for (const FullScreenCase& c : cases)
        EXPECT_EQ(FitFullScreen(c.screen, window, c.code, c.mode, c.ratio), c.expected) << c.name;
}

TEST(PresentGeometryTest, FullScreenIsTheScreenLessItsBorder)
{
    // Full screen here is four pixels less than the screen in both directions, so a window of
    // exactly the screen's size does not count.
    EXPECT_TRUE(IsFullScreen({1276, 1020}, {1280, 1024}));
    EXPECT_FALSE(IsFullScreen({1280, 1024}, {1280, 1024}));
    EXPECT_FALSE(IsFullScreen({1276, 1000}, {1280, 1024}));
}

struct FitCase {
    const char* name;
    PictureFitInput input;
    Rect picture;
    Size scaled;
};

PictureFitInput Windowed(Rect window, Size decoded)
{
    PictureFitInput input;
    input.picture = window;
    input.decoded = decoded;
    input.screen = {1280, 1024};
    input.surface = {1280, 1024};
    return input;
}

TEST(PresentGeometryTest, ScaledSizeFitsTheWindowAndNeverEnlarges)
{
    PictureFitInput tinySurface = Windowed({0, 0, 1920, 1080}, {1920, 1080});
    // The surface limits width and height separately, so 1920x1080 becomes 1024x768 and the aspect
    // is not kept; the picture rectangle is unaffected.
    tinySurface.surface = {1024, 768};
    PictureFitInput fullScreenWide = Windowed({0, 0, 1280, 720}, {1280, 720});
    fullScreenWide.fullScreen = true;
    fullScreenWide.screen = {1024, 768};
    fullScreenWide.surface = {1024, 768};
    fullScreenWide.ratio = 0;
    PictureFitInput fullScreenHalf = Windowed({0, 0, 720, 240}, {720, 240});
    fullScreenHalf.fullScreen = true;
    // The picture rectangle and the scaled size may differ: 720x240 is shown 532 lines high but
    // stays at 240. 1440x240 in 500x300 is capped to 500 columns, while its 240 lines already fit.
    // On the 1,024-column screen the full-screen width is 1,024 - 4 = 1,020.
    const FitCase cases[] = {
        {"1280x720 in 800x600", Windowed({0, 0, 800, 600}, {1280, 720}), {0, 75, 800, 525}, {800, 450}},
        {"640x480 in 1000x480 is centred, not scaled",
         Windowed({0, 0, 1000, 480}, {640, 480}),
         {180, 0, 820, 480},
         {640, 480}},
        {"720x240 in 800x600 keeps its lines", Windowed({0, 0, 800, 600}, {720, 240}), {0, 34, 800, 566}, {720, 240}},
        {"other sizes are capped only", Windowed({0, 0, 500, 300}, {1440, 240}), {0, 0, 500, 300}, {500, 240}},
        {"the scaled size is clamped to the surface", tinySurface, {0, 0, 1920, 1080}, {1024, 768}},
        {"full screen 16:9 larger than the screen keeps its aspect", fullScreenWide, {0, 0, 1020, 572}, {1020, 572}},
        {"full screen half height stays at its size", fullScreenHalf, {180, 0, 540, 240}, {720, 240}},
    };
    for (const FitCase& c : cases) {
        const PictureFit fit = FitPicture(c.input);
        EXPECT_EQ(fit.picture, c.picture) << c.name;
        EXPECT_EQ(fit.scaled, c.scaled) << c.name;
    }
}

TEST(PresentGeometryTest, ColourValuesKeepTheNeutralDefaultsAndNeverOverflow)
{
    // The controller's defaults give the conversion's neutral values.
    EXPECT_EQ(ConversionBrightness(0), 0);
    // 65,536 * 65,536 is 2^32, which is 0 in 32 bits, so this input adds nothing to the base of
    // 65,536.
    EXPECT_EQ(ConversionContrast(65536), 65536);
    EXPECT_EQ(ConversionSaturation(65536), 65536);
    // Percentages as the colour export gives them.
    EXPECT_EQ(ConversionBrightness(10), 6554);
    EXPECT_EQ(ConversionContrast(0), 65536);
    // Contrast and saturation are percentages added to a base of 65,536, so -50 takes off half.
    // Brightness has no base: 10 gives 6,553.6, rounded to 6,554.
    EXPECT_EQ(ConversionContrast(-50), 32768);
    EXPECT_EQ(ConversionSaturation(100), 131072);
    // The extremes wrap as 32-bit arithmetic does, without undefined overflow.
    EXPECT_EQ(ConversionContrast(INT_MAX), ConversionContrast(INT_MAX - 65536));
    // -2^31 * 65,536 is a multiple of 2^32, so its low 32 bits are 0.
    EXPECT_EQ(ConversionBrightness(INT_MIN), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestPicture.h"

namespace {

constexpr int kFps = 5;
constexpr int kFrames = 3 * kFps;
// The clock's text, at the top, is a twelfth of the picture high, at least 8 pixels; its band is
// twice that.
constexpr int kClockLines = 12;
constexpr int kSmallestClock = 8;

// Whether two pictures of one size have the same pixels in the rows [top, bottom).
bool SameRows(const platform::PixelBuffer& a, const platform::PixelBuffer& b, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y))
                return false;
        }
    }
    return true;
}

// Two recordings of the same settings made one after the other (as `ondra-card record` makes
// them, ten seconds apart) differ in every frame, by the clock in the picture's corner; the
// frame number stays where it is drawn, the same in both, and a recording drawn again is drawn
// pixel for pixel as before.
TEST(TestPicture, RecordingsStartingAtOtherMomentsDifferInEveryFrameOnlyByTheirClock)
{
    const RecordingStart first{2026, 1, 1, 12, 0, 0};
    const RecordingStart next{2026, 1, 1, 12, 0, 10};
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{64, 48}, Size{640, 480}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TestPicture a(size.width, size.height, first);
        TestPicture b(size.width, size.height, next);
        TestPicture again(size.width, size.height, first);
        // The clock's band, at the top, and the frame number's, around the middle.
        const int clockBottom = 2 * std::max(kSmallestClock, size.height / kClockLines);
        const int numberTop = size.height * 3 / 8;
        const int numberBottom = size.height * 5 / 8;
        for (int frame = 0; frame < kFrames; ++frame) {
            SCOPED_TRACE(frame);
            const platform::PixelBuffer pictureA = a.Draw(frame, kFps);
            const platform::PixelBuffer& pictureB = b.Draw(frame, kFps);
            EXPECT_FALSE(SameRows(pictureA, pictureB, 0, clockBottom)) << "the clocks differ";
            EXPECT_TRUE(SameRows(pictureA, pictureB, clockBottom, size.height))
                << "the rest of the picture is the same";
            EXPECT_FALSE(SameRows(pictureA, TestPicture(size.width, size.height, first).Draw(frame + 1, kFps),
                                  numberTop, numberBottom))
                << "the frame number stands in the middle";
            EXPECT_EQ(again.Draw(frame, kFps).pixels, pictureA.pixels);
        }
    }
}

}  // namespace

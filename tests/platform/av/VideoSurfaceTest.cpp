/*
 * Checks a 32-bit video surface from three sides: the memory and pitch a lock hands out, which
 * thread may lock while a lock is held, and whether fills and device-context drawing land in the
 * pixels that Pixels() reads. Each successful lock is paired with an Unlock on the thread that
 * took it.
 */
#include "platform/av/VideoSurface.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using platform::VideoSurface;

TEST(VideoSurfaceTest, LockHandsOutRowsOfThirtyTwoBitPixels)
{
    VideoSurface surface(1920, 1080);
    uint8_t* memory = nullptr;
    int pitch = 0;
    // A lock answers with the bit depth, 32 here, or -1 when refused; the pitch counts bytes, so
    // 1920 pixels give 7680.
    ASSERT_EQ(surface.Lock(&memory, &pitch), 32);
    EXPECT_EQ(pitch, 1920 * 4);
    // Blue, green, red, unused: the last pixel of the second row is pure red.
    memory[pitch + 1919 * 4 + 2] = 0xFF;
    surface.Unlock();
    EXPECT_EQ(surface.Pixels().At(1919, 1), 0x00FF0000u);

    VideoSurface empty(0, 0);
    EXPECT_EQ(empty.Lock(&memory, &pitch), -1);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(pitch, 0);
    // A refused lock holds nothing: another thread may lock at once.
    EXPECT_EQ(std::async(std::launch::async, [&] { return empty.TryLock(nullptr, nullptr); }).get(), -1);
}

TEST(VideoSurfaceTest, TryLockFailsWhileAnotherThreadHoldsTheSurface)
{
    VideoSurface surface(64, 32);
    ASSERT_EQ(surface.Lock(nullptr, nullptr), 32);
    auto tryFromElsewhere = [&] {
        const int bits = surface.TryLock(nullptr, nullptr);
        if (bits > 0)
            surface.Unlock();
        return bits;
    };
    EXPECT_EQ(std::async(std::launch::async, tryFromElsewhere).get(), -1);
    EXPECT_EQ(surface.TryLock(nullptr, nullptr), 32) << "the holder may lock again";
    surface.Unlock();
    // One unlock for each of the two locks, before the other thread tries again.
    surface.Unlock();
    EXPECT_EQ(std::async(std::launch::async, tryFromElsewhere).get(), 32);
}

TEST(VideoSurfaceTest, FillAndDeviceContextDrawOnThePixels)
{
    VideoSurface surface(40, 30);
    surface.Fill(0xFF123456);  // the unused top byte is dropped
    EXPECT_EQ(surface.Pixels().At(39, 29), 0x00123456u);

    auto dc = surface.CreateDC();
    ASSERT_TRUE(dc);
    dc->SetPixel(5, 6, platform::Rgb(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(surface.Pixels().At(5, 6), 0x00AABBCCu);
    EXPECT_EQ(dc->GetPixel(5, 6), platform::Rgb(0xAA, 0xBB, 0xCC));
}

}  // namespace

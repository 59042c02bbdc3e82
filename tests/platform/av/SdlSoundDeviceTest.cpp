#include "platform/av/SdlSoundDevice.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using platform::PcmFormat;
using platform::SoundLock;
using platform::SoundResult;

// SDL takes its driver from the environment when its audio starts; the guard sets it for one
// test and puts back what was there.
class AudioDriverGuard {
public:
    explicit AudioDriverGuard(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            m_old = old;
        if (driver)
            setenv("SDL_AUDIODRIVER", driver, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    ~AudioDriverGuard()
    {
        if (m_old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

TEST(SdlSoundDeviceTest, OpensWhereTheMachineHasSoundAndItsCursorMoves)
{
    AudioDriverGuard guard(nullptr);
    auto device = platform::SdlSoundDevice::Open();
    if (!device)
        GTEST_SKIP() << "no sound output on this machine";
    EXPECT_FALSE(device->IsNull());
    SoundResult result;
    auto buffer = device->CreateBuffer(PcmFormat{1, 8080, 16}, 16160 * 60, &result);
    ASSERT_EQ(result, SoundResult::Ok);
    ASSERT_EQ(buffer->SetVolume(platform::kVolumeMin), SoundResult::Ok);
    buffer->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_GT(play, 0u);
}

TEST(SdlSoundDeviceTest, TheProcessFallsBackToTheNullDeviceWhereNoOutputOpens)
{
    AudioDriverGuard guard("no-such-driver");
    EXPECT_EQ(platform::SdlSoundDevice::Open(), nullptr);
    auto device = platform::OpenSoundDevice();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->IsNull());
}

// The device opened while the program builds its window is the one the player is handed, and
// no second device is opened beside it while it is held.
TEST(SdlSoundDeviceTest, TheDeviceOpenedEarlyIsTheOneHandedOutNext)
{
    AudioDriverGuard guard("dummy");
    if (!platform::SdlSoundDevice::Open())
        GTEST_SKIP() << "SDL has no dummy audio driver";
    platform::OpenSoundDeviceEarly();
    const auto device = platform::OpenSoundDevice();
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->IsNull());
    platform::OpenSoundDeviceEarly();
    EXPECT_EQ(platform::OpenSoundDevice(), device);
}

// SDL's disk driver writes what the output plays into a file, at the output's pace: there the
// conversion from the buffer's rate and channels and the volume can be checked sample by
// sample.
TEST(SdlSoundDeviceTest, ConvertsAndScalesTheRingIntoTheOutput)
{
    testsupport::TempDir dir;
    const std::string file = dir.Path() + "/out.raw";
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioDriverGuard guard("disk");
    std::vector<int16_t> played;
    uint32_t cursor = 0;
    {
        auto device = platform::SdlSoundDevice::Open();
        if (!device)
            GTEST_SKIP() << "SDL has no disk audio driver";
        ASSERT_EQ(device->Spec().format, AUDIO_S16SYS);
        EXPECT_EQ(device->Spec().channels, 2);

        SoundResult result;
        auto buffer = device->CreateBuffer(PcmFormat{1, 8080, 16}, 16160, &result);
        ASSERT_EQ(result, SoundResult::Ok);
        SoundLock lock;
        ASSERT_EQ(buffer->Lock(0, 16160, &lock), SoundResult::Ok);
        auto* samples = reinterpret_cast<int16_t*>(lock.first);
        std::fill(samples, samples + 16160 / 2, static_cast<int16_t>(8000));
        ASSERT_EQ(buffer->Unlock(lock), SoundResult::Ok);
        ASSERT_EQ(buffer->SetVolume(-600), SoundResult::Ok);  // about half
        buffer->Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        buffer->GetCurrentPosition(&cursor, nullptr);
        buffer->Stop();
        buffer.reset();
        device.reset();

        std::ifstream in(file, std::ios::binary);
        int16_t sample;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            played.push_back(sample);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_GT(played.size(), 4800u) << "at least a twentieth of a second was played";
    // Past the resampler's first samples the level is steady at 8,000 x 10^(-6/20).
    size_t steady = 0;
    for (size_t i = played.size() / 2; i < played.size() - 512; ++i)
        steady += std::abs(played[i] - 4010) <= 40;
    EXPECT_GE(steady, (played.size() / 2 - 512) * 9 / 10);
    EXPECT_GT(cursor, 0u);
}

}  // namespace

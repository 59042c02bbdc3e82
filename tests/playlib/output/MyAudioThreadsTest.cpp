#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "output/CMyAudio.h"
#include "AudioFixtures.h"

namespace {

using namespace audiotest;

// The play-mode thread feeds while the player's events stop the output, the controller sets
// the volume and a new recording changes the format; whatever the interleaving, the writer
// stays on whole seconds inside the ring and the ring in use is never freed under a writer.
TEST(MyAudioThreadsTest, WritersStoppersAndFormatChangesShareTheOutput)
{
    UseNullSoundDevice();
    CMyAudio audio;
    ASSERT_TRUE(audio.Create(nullptr));
    std::atomic<bool> done{false};
    std::atomic<int> refused{0};

    auto writer = [&](uint32_t seed) {
        auto second = AdpcmChunk(kAdpcmSecond, seed);
        auto twoSeconds = AdpcmChunk(2 * kAdpcmSecond, seed + 1);
        for (int i = 0; i < 300; ++i) {
            int32_t latency = 0;
            auto& chunk = i % 7 == 0 ? twoSeconds : second;
            if (audio.Feed(AudioRecord(chunk), &latency) != 0)
                ++refused;
            EXPECT_GE(latency, 0);
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(writer, 1);
    threads.emplace_back(writer, 2);
    threads.emplace_back([&] {
        while (!done.load()) {
            audio.Stop();
            std::this_thread::yield();
        }
    });
    threads.emplace_back([&] {
        for (int32_t level = 0; !done.load(); level = (level + 1) % 11)
            audio.SetVolume(level * 200 - 2000);
    });
    threads.emplace_back([&] {
        for (int i = 0; !done.load(); ++i) {
            audio.Open(kWaveFormatImaAdpcm, 1, i % 2 ? 11025 : 8080, 4);
            std::this_thread::yield();
        }
    });
    threads[0].join();
    threads[1].join();
    done = true;
    for (size_t i = 2; i < threads.size(); ++i)
        threads[i].join();

    EXPECT_EQ(refused.load(), 0);
    const uint32_t chunk = audio.ChunkSize();
    const uint32_t write = audio.WritePosition();
    EXPECT_EQ(write % chunk, 0u);
    EXPECT_LE(write + chunk, chunk * CMyAudio::kChunkCount);
    const int32_t volume = audio.Volume();
    EXPECT_TRUE(volume >= -2000 && volume <= 0 && volume % 200 == 0) << volume;
}

}  // namespace

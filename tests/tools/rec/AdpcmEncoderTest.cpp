/*
 * Checks the IMA ADPCM encoder by sending its output back through the library's own decoder and
 * comparing the result with the source. Two tests encode whole seconds of a generated tone and use
 * the tone's exact samples as the reference, once for the sound as a whole and once at the block
 * edges. The last one feeds blocks straight to the encoder with signals at the limits of 16 bits.
 * The helpers turn blocks into samples and samples into a frequency, so nothing here depends on
 * the encoder's inner state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "recording/ImaAdpcm.h"
#include "AdpcmEncoder.h"
#include "ToneSound.h"

namespace {

// Decodes with the library's decoder, as the player does.
std::vector<int16_t> Decode(const std::vector<uint8_t>& adpcm)
{
    // The buffer is sized from whole blocks. The decoder returns bytes, so half of that is the
    // number of 16-bit samples kept.
    std::vector<int16_t> pcm(adpcm.size() / kAdpcmBlockAlign * kAdpcmSamplesPerBlock);
    const int bytes = DecodeAdpcmAudio(adpcm.data(), pcm.data(), static_cast<int>(adpcm.size()), kAdpcmBlockAlign);
    pcm.resize(static_cast<size_t>(bytes) / 2);
    return pcm;
}

// Frequency from the rising zero crossings.
double Frequency(const std::vector<int16_t>& pcm, int rate)
{
    // A rise from negative to zero or above counts once a period, so 750 crossings in 3 s read as
    // 250 Hz.
    int crossings = 0;
    for (size_t i = 1; i < pcm.size(); ++i)
        if (pcm[i - 1] < 0 && pcm[i] >= 0)
            ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(pcm.size());
}

TEST(AdpcmEncoder, ToneComesBackAtItsFrequencyThroughTheLibrarysDecoder)
{
    for (double frequency : {250.0, 440.0, 1000.0}) {
        SCOPED_TRACE(frequency);
        ToneSound tone(frequency, 8000);
        std::vector<uint8_t> adpcm;
        for (int second = 0; second < 3; ++second) {
            const std::vector<uint8_t> chunk = tone.NextSecond();
            ASSERT_EQ(chunk.size(), static_cast<size_t>(AdpcmBytesPerSecond(kRecorderSampleRate)));
            adpcm.insert(adpcm.end(), chunk.begin(), chunk.end());
        }
        const std::vector<int16_t> pcm = Decode(adpcm);
        // This holds only while a second is a whole number of blocks: a 256-byte mono block has 4
        // header bytes and 252 * 2 + 1 = 505 samples, and 8080 Hz needs exactly 16 of them.
        ASSERT_EQ(pcm.size(), static_cast<size_t>(3 * kRecorderSampleRate));
        EXPECT_NEAR(Frequency(pcm, kRecorderSampleRate), frequency, 1.0);
        // Four bits a sample follow the tone closely from the very first sample on.
        double squares = 0;
        for (size_t n = 0; n < pcm.size(); ++n)
            squares += std::pow(pcm[n] - tone.Sample(static_cast<int64_t>(n)), 2);
        const double rms = std::sqrt(squares / static_cast<double>(pcm.size()));
        // A faster tone moves further between samples, so the 4-bit differences follow it less
        // closely and the 1000 Hz case gets the wider limit.
        EXPECT_LT(rms, frequency > 500 ? 600 : 250);
    }
}

TEST(AdpcmEncoder, BlocksStartOnTheExactSampleWithoutAJump)
{
    ToneSound tone(440.0, 12000);
    const std::vector<uint8_t> adpcm = tone.NextSecond();
    const std::vector<int16_t> pcm = Decode(adpcm);
    int largestStep = 0;
    for (int n = 1; n < kRecorderSampleRate; ++n)
        largestStep = std::max(largestStep, std::abs(tone.Sample(n) - tone.Sample(n - 1)));
    for (int b = 0; b < kRecorderSampleRate / kAdpcmSamplesPerBlock; ++b) {
        SCOPED_TRACE(b);
        const int first = b * kAdpcmSamplesPerBlock;
        EXPECT_EQ(pcm[static_cast<size_t>(first)], tone.Sample(first));
        EXPECT_EQ(adpcm[static_cast<size_t>(b) * kAdpcmBlockAlign + 3], 0) << "reserved byte";
        // An IMA block header is the first sample in two bytes, the step index, then a reserved
        // byte. The step table has 89 entries, so 88 is the last valid index.
        EXPECT_LE(adpcm[static_cast<size_t>(b) * kAdpcmBlockAlign + 2], 88) << "step index";
        // A click would be a step at the block edge beyond what the tone itself takes.
        if (b > 0) {
            EXPECT_LE(std::abs(pcm[static_cast<size_t>(first)] - pcm[static_cast<size_t>(first) - 1]),
                      largestStep * 5 / 4);
        }
    }
}

TEST(AdpcmEncoder, ExtremesStayInRange)
{
    struct Case {
        const char* name;
        int16_t (*sample)(int n);
    };
    // The square flips between the extremes every 10 samples, and the single step comes at sample
    // 200, inside the first block.
    const Case cases[] = {
        {"silence", [](int) -> int16_t { return 0; }},
        {"full-scale square", [](int n) -> int16_t { return (n / 10) % 2 ? 32767 : -32768; }},
        {"one step to the top", [](int n) -> int16_t { return n < 200 ? -32768 : 32767; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One encoder takes both blocks in order, as in a continuous recording.
        AdpcmEncoder encoder;
        std::vector<uint8_t> adpcm(2 * kAdpcmBlockAlign);
        int16_t samples[kAdpcmSamplesPerBlock];
        for (int b = 0; b < 2; ++b) {
            for (int i = 0; i < kAdpcmSamplesPerBlock; ++i)
                samples[i] = c.sample(b * kAdpcmSamplesPerBlock + i);
            encoder.EncodeBlock(samples, adpcm.data() + b * kAdpcmBlockAlign);
        }
        const std::vector<int16_t> pcm = Decode(adpcm);
        // Neither wrap-around nor drift: the decoded sound ends where the source ends.
        EXPECT_NEAR(pcm.back(), c.sample(2 * kAdpcmSamplesPerBlock - 1), 4096);
        // The tolerance above would let a faint hum through, so silence has to come back as exact
        // zeros.
        if (std::string(c.name) == "silence") {
            for (int16_t s : pcm)
                ASSERT_EQ(s, 0);
        }
    }
}

}  // namespace

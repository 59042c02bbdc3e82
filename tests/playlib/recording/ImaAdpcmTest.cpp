/*
 * Checks DecodeAdpcmAudio on hand-made blocks, on odd sizes and bad arguments, and on a two-second
 * tone. Block builds one block from a header and a body, and Decode runs the decoder and trims the
 * buffer to the byte count it returns. For the tone, ToneEncoder makes the blocks, and the decoded
 * samples are compared with the source by frequency, by noise and at the block edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "recording/ImaAdpcm.h"

namespace {

// The 4-byte header carries the first sample and each later byte carries two: 1 + 2 * (align - 4),
// which is 505 for 256 bytes.
constexpr int kSamplesPerBlock = 2 * kAdpcmBlockAlign - 7;

std::vector<int16_t> Decode(const std::vector<uint8_t>& data, int blockAlign = kAdpcmBlockAlign)
{
    // The fill is not zero, so samples that the decoder counts but does not write can't pass for
    // silence.
    std::vector<int16_t> pcm(data.size() * 2 + 8, 0x5555);
    const int bytes = DecodeAdpcmAudio(data.data(), pcm.data(), static_cast<int>(data.size()), blockAlign);
    pcm.resize(bytes / 2);
    return pcm;
}

// The predictor is stored low byte first, so -32768 becomes 00 80. The body may have at most align
// - 4 bytes, since the copy does not check its length.
std::vector<uint8_t> Block(int16_t predictor, uint8_t index, std::vector<uint8_t> body = {})
{
    std::vector<uint8_t> block(kAdpcmBlockAlign, 0);
    block[0] = static_cast<uint8_t>(predictor);
    block[1] = static_cast<uint8_t>(static_cast<uint16_t>(predictor) >> 8);
    block[2] = index;
    std::copy(body.begin(), body.end(), block.begin() + 4);
    return block;
}

// A plain IMA ADPCM encoder, written from the standard independently of the decoder, so that
// a tone can go through the decoder the way the recorder's sound does.
class ToneEncoder {
public:
    std::vector<uint8_t> Encode(const std::vector<int16_t>& pcm)
    {
        std::vector<uint8_t> out;
        // A tail shorter than a block is dropped. The predictor restarts at each block's first
        // sample, while the index runs on from the block before and is stored in the header.
        for (size_t start = 0; start + kSamplesPerBlock <= pcm.size(); start += kSamplesPerBlock) {
            m_predictor = pcm[start];
            const std::vector<uint8_t> header = Block(pcm[start], static_cast<uint8_t>(m_index));
            out.insert(out.end(), header.begin(), header.begin() + 4);
            // The sample count of a block is odd, so those after the header pair up exactly; the
            // earlier of a pair takes the low nibble.
            for (int i = 1; i < kSamplesPerBlock; i += 2) {
                const unsigned low = Nibble(pcm[start + i]);
                const unsigned high = Nibble(pcm[start + i + 1]);
                out.push_back(static_cast<uint8_t>(low | high << 4));
            }
        }
        return out;
    }

private:
    // Subtracts step, step / 2 and step / 4 where they fit, then moves predictor and index as a
    // decoder would, so that errors don't build up. From 0 at index 0, sample 11 takes 7, 3 and 1:
    // nibble 7, predictor 11, index 8.
    unsigned Nibble(int sample)
    {
        static const int steps[89] = {
            7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
            31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
            130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
            544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
            2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
            9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
        static const int adjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
        int step = steps[m_index];
        int diff = sample - m_predictor;
        unsigned nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        // An eighth of the step is part of the move whatever the bits are, so even nibble 0 at
        // step 16 moves the predictor by 2.
        int delta = step >> 3;
        for (unsigned bit = 4; bit; bit >>= 1, step >>= 1) {
            if (diff >= step) {
                nibble |= bit;
                diff -= step;
                delta += step;
            }
        }
        m_predictor = std::clamp(nibble & 8 ? m_predictor - delta : m_predictor + delta, -32768, 32767);
        m_index = std::clamp(m_index + adjust[nibble & 7], 0, 88);
        return nibble;
    }

    int m_predictor = 0;
    int m_index = 0;
};

// Upward zero crossings, placed between samples by linear interpolation.
std::vector<double> RisingCrossings(const std::vector<int16_t>& pcm)
{
    std::vector<double> at;
    // The divisor is above zero, as the samples differ in sign. With -3 at 9 and 9 at 10, the
    // crossing is at 9 + 3 / 12 = 9.25.
    for (size_t i = 1; i < pcm.size(); ++i)
        if (pcm[i - 1] < 0 && pcm[i] >= 0)
            at.push_back(static_cast<double>(i - 1) + double(-pcm[i - 1]) / double(pcm[i] - pcm[i - 1]));
    return at;
}

}  // namespace

TEST(ImaAdpcm, KnownBlocksDecodeToTheirSamples)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        std::vector<int16_t> first;
    };
    // The low nibble comes first: 7 at step 7 adds 7 + 3 + 1 = 11 and lifts the index to 8, where
    // nibble 0 adds 16 / 8 = 2. In the last two cases the move of 11 would leave the 16-bit range
    // and is clamped.
    const std::vector<Case> cases = {
        {"silence", Block(0, 0), {0, 0, 0, 0, 0, 0}},
        {"nibble 7 then 0", Block(0, 0, {0x07}), {0, 11, 13}},
        {"top stays at the top", Block(32767, 0, {0x07}), {32767, 32767}},
        {"bottom stays at the bottom", Block(-32768, 0, {0x0F}), {-32768, -32768}},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> pcm = Decode(c.block);
        ASSERT_EQ(pcm.size(), 505u) << c.name;
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), pcm.begin())) << c.name;
    }
    const std::vector<int16_t> silence = Decode(Block(0, 0));
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));
}

TEST(ImaAdpcm, DecodesWholeBlocksOnlyAndReportsTheBytesWritten)
{
    std::vector<uint8_t> data(8192, 0x11);
    std::vector<uint8_t> out(40000, 0xAB);
    // 4100 bytes are 16 blocks and 4 bytes over: 16 * 505 samples * 2 bytes = 16160. The guard
    // byte must be checked before the 8192-byte call overwrites it.
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), 4100, kAdpcmBlockAlign), 16160);
    EXPECT_EQ(out[16160], 0xAB) << "the 4 bytes after the last whole block must not be decoded";
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), 8192, kAdpcmBlockAlign), 32320);
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), 255, kAdpcmBlockAlign), 0);

    // Block aligns that cannot hold a header, and missing buffers, decode nothing.
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), 4100, 3), 0);
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), 4100, 0), 0);
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), -1, kAdpcmBlockAlign), 0);
    EXPECT_EQ(DecodeAdpcmAudio(nullptr, out.data(), 4100, kAdpcmBlockAlign), 0);
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), nullptr, 4100, kAdpcmBlockAlign), 0);
    // The smallest block is its header alone: one sample.
    EXPECT_EQ(DecodeAdpcmAudio(data.data(), out.data(), 8, 4), 4);
}

TEST(ImaAdpcm, StepIndexPastTheTableIsTakenAsTheLastStep)
{
    // Nibbles 15 and 7 in turn swing the output between -32768 and 28668 and hold the index at 88,
    // so a different step would show.
    const std::vector<uint8_t> body(252, 0x7F);
    const std::vector<int16_t> reference = Decode(Block(-30000, 88, body));
    for (int index : {89, 120, 255})
        EXPECT_EQ(Decode(Block(-30000, static_cast<uint8_t>(index), body)), reference) << index;
}

TEST(ImaAdpcm, ToneComesBackAtItsFrequencyWithoutClicksAtBlockEdges)
{
    constexpr double kRate = 8080.0;
    constexpr double kFrequency = 440.0;
    constexpr double kAmplitude = 12000.0;
    std::vector<int16_t> tone(kSamplesPerBlock * 32);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * M_PI * kFrequency * double(i) / kRate)));

    const std::vector<uint8_t> adpcm = ToneEncoder().Encode(tone);
    ASSERT_EQ(adpcm.size(), 32u * kAdpcmBlockAlign);
    const std::vector<int16_t> pcm = Decode(adpcm);
    ASSERT_EQ(pcm.size(), tone.size());

    const std::vector<double> crossings = RisingCrossings(pcm);
    ASSERT_GT(crossings.size(), 100u);
    // The span from first to last crossing holds one period fewer than there are crossings.
    const double periods = double(crossings.size() - 1);
    const double frequency = periods * kRate / (crossings.back() - crossings.front());
    EXPECT_NEAR(frequency, kFrequency, 0.5);

    double noise = 0, signal = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        noise += std::pow(double(pcm[i]) - tone[i], 2);
        signal += std::pow(double(tone[i]), 2);
    }
    EXPECT_GT(10 * std::log10(signal / noise), 20.0) << "signal to noise in dB";

    // At each block edge the decoded step must follow the tone's own step: a decoder that
    // loses its place at an edge jumps by thousands.
    for (size_t edge = kSamplesPerBlock; edge < pcm.size(); edge += kSamplesPerBlock) {
        // The tone itself moves by up to about 4,100 between samples, so the two steps are
        // compared with each other and not with a fixed limit.
        const int decodedStep = pcm[edge] - pcm[edge - 1];
        const int toneStep = tone[edge] - tone[edge - 1];
        EXPECT_LE(std::abs(decodedStep - toneStep), 600) << "at sample " << edge;
    }
}

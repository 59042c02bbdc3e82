/*
 * Decodes IMA ADPCM sound to 16-bit samples, block by block. Each block starts afresh from its
 * 4-byte header, which holds the first sample and the step index, so damage in one block does not
 * spread to the next.
 */
#include "AVICtx/ImaAdpcm.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kMaxStepIndex = 88;

// Indexed by the whole code; the sign bit makes no difference. Small codes shrink the step, large
// ones grow it quickly.
constexpr int kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kStepSize[] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
static_assert(sizeof kStepSize / sizeof kStepSize[0] == kMaxStepIndex + 1);

struct AdpcmState {
    int predictor;
    int index;

    // Bit 3 is the sign, the lower bits add the step, its half and its quarter to a base of an
    // eighth. From predictor 0 and index 0 (step 7), code 7 gives 0 + 7 + 3 + 1 = 11 and moves the
    // index to 8.
    int16_t Decode(unsigned nibble)
    {
        const int step = kStepSize[index];
        int diff = step >> 3;
        if (nibble & 4)
            diff += step;
        if (nibble & 2)
            diff += step >> 1;
        if (nibble & 1)
            diff += step >> 2;
        predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + kIndexAdjust[nibble], 0, kMaxStepIndex);
        return static_cast<int16_t>(predictor);
    }
};

void PutSample(uint8_t*& out, int16_t sample)
{
    std::memcpy(out, &sample, sizeof sample);
    out += sizeof sample;
}

}  // namespace

int DecodeAdpcmAudio(const void* input, void* output, int length, int blockAlign)
{
    if (!input || !output || length <= 0 || blockAlign < 4)
        return 0;
    // One sample from the header and two from each later byte: blockAlign 256 gives 1 + 2 * 252 =
    // 505 samples, or 1010 bytes.
    const int64_t bytesPerBlock = (2 * static_cast<int64_t>(blockAlign) - 7) * 2;
    // An incomplete last block is dropped, and the count is capped so that the returned byte total
    // fits an int. The output must have room for that total.
    const int64_t blocks = std::min<int64_t>(length / blockAlign, INT_MAX / bytesPerBlock);

    const uint8_t* in = static_cast<const uint8_t*>(input);
    uint8_t* out = static_cast<uint8_t*>(output);
    for (int64_t b = 0; b < blocks; ++b, in += blockAlign) {
        // A step index past the table is outside the format; it is taken as the last entry so
        // that a damaged header never reads outside the table.
        AdpcmState state{static_cast<int16_t>(in[0] | in[1] << 8), std::min<int>(in[2], kMaxStepIndex)};
        PutSample(out, static_cast<int16_t>(state.predictor));
        for (int i = 4; i < blockAlign; ++i) {
            // The low half of a byte is the earlier sample.
            PutSample(out, state.Decode(in[i] & 0x0F));
            PutSample(out, state.Decode(in[i] >> 4));
        }
    }
    return static_cast<int>(blocks * bytesPerBlock);
}

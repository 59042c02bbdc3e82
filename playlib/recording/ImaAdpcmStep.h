#pragma once

#include <algorithm>
#include <cstdint>

// One step of the IMA ADPCM scheme: the state that a nibble moves and the sample it gives.
// The decoder runs it on every nibble; an encoder runs it on the nibble it picked, so that it
// tracks exactly the samples a decoder will produce.
constexpr int kImaMaxStepIndex = 88;

constexpr int kImaIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kImaStepSize[] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
static_assert(sizeof kImaStepSize / sizeof kImaStepSize[0] == kImaMaxStepIndex + 1);

// The difference a step size gives for the three magnitude bits of a nibble, summed from the
// step's shifts as the scheme defines it. The decoder looks it up rather than branching on each
// bit: a recording's nibbles follow no pattern that the processor could predict.
struct ImaStepDiffTable {
    int diff[kImaMaxStepIndex + 1][8];
};

constexpr ImaStepDiffTable MakeImaStepDiffTable()
{
    ImaStepDiffTable table{};
    for (int index = 0; index <= kImaMaxStepIndex; ++index) {
        const int step = kImaStepSize[index];
        for (unsigned bits = 0; bits < 8; ++bits)
            table.diff[index][bits] =
                (step >> 3) + (bits & 4 ? step : 0) + (bits & 2 ? step >> 1 : 0) + (bits & 1 ? step >> 2 : 0);
    }
    return table;
}

inline constexpr ImaStepDiffTable kImaStepDiff = MakeImaStepDiffTable();

struct ImaAdpcmState {
    int predictor;  // -32768..32767
    int index;      // 0..kImaMaxStepIndex

    int16_t Decode(unsigned nibble)
    {
        const int diff = kImaStepDiff.diff[index][nibble & 7];
        predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + kImaIndexAdjust[nibble], 0, kImaMaxStepIndex);
        return static_cast<int16_t>(predictor);
    }
};

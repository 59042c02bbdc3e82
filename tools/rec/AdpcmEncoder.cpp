#include "AdpcmEncoder.h"

#include <cstdlib>

#include "recording/ImaAdpcm.h"
#include "recording/ImaAdpcmStep.h"

static_assert(2 * kAdpcmBlockAlign - 7 == kAdpcmSamplesPerBlock, "samples of a block");

namespace {

// The nibble that brings the decoder closest to the sample: magnitude bits from the largest,
// as the step's fractions add up, and the sign in bit 3.
unsigned PickNibble(const ImaAdpcmState& state, int sample)
{
    int diff = sample - state.predictor;
    unsigned nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    int step = kImaStepSize[state.index];
    if (diff >= step) {
        nibble |= 4;
        diff -= step;
    }
    step >>= 1;
    if (diff >= step) {
        nibble |= 2;
        diff -= step;
    }
    step >>= 1;
    if (diff >= step)
        nibble |= 1;
    return nibble;
}

// Encodes the block from a starting step index; the squared error of the samples a decoder
// will give, and the step index reached.
double EncodeFrom(const int16_t* samples, uint8_t* block, int index, int* endIndex)
{
    ImaAdpcmState state{samples[0], index};
    block[0] = static_cast<uint8_t>(samples[0] & 0xFF);
    block[1] = static_cast<uint8_t>((samples[0] >> 8) & 0xFF);
    block[2] = static_cast<uint8_t>(index);
    block[3] = 0;
    double error = 0;
    for (int i = 0; i < kAdpcmBlockAlign - 4; ++i) {
        uint8_t byte = 0;
        for (int half = 0; half < 2; ++half) {
            const int sample = samples[1 + 2 * i + half];
            const unsigned nibble = PickNibble(state, sample);
            const double miss = state.Decode(nibble) - sample;
            error += miss * miss;
            byte = static_cast<uint8_t>(byte | nibble << (4 * half));
        }
        block[4 + i] = byte;
    }
    *endIndex = state.index;
    return error;
}

}  // namespace

void AdpcmEncoder::EncodeBlock(const int16_t* samples, uint8_t* block)
{
    if (!m_started) {
        // No earlier block tells the step size: the first block starts from the step index
        // that follows its sound best, so the sound does not begin with a settling noise.
        double best = -1;
        for (int index = 0; index <= kImaMaxStepIndex; ++index) {
            uint8_t trial[kAdpcmBlockAlign];
            int end = 0;
            const double error = EncodeFrom(samples, trial, index, &end);
            if (best < 0 || error < best) {
                best = error;
                m_index = index;
            }
        }
        m_started = true;
    }
    EncodeFrom(samples, block, m_index, &m_index);
}

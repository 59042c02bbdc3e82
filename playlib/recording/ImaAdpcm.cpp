/*
 * Decodes blocks of IMA ADPCM sound to 16-bit PCM and checks block headers for damage. Each block
 * seeds a fresh ImaAdpcmState from its header, and each nibble then moves that state and yields
 * one sample.
 */
#include "recording/ImaAdpcm.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "recording/ImaAdpcmStep.h"

namespace {

void PutSample(uint8_t*& out, int16_t sample)
{
    // Copied bytewise, since the output pointer need not be aligned for 16-bit access.
    std::memcpy(out, &sample, sizeof sample);
    out += sizeof sample;
}

}  // namespace

int DecodeAdpcmAudio(const void* input, void* output, int length, int blockAlign)
{
    if (!input || !output || length <= 0 || blockAlign < 4)
        return 0;
    const int64_t bytesPerBlock = (2 * static_cast<int64_t>(blockAlign) - 7) * 2;
    // The block count is also limited so that the returned byte count fits an int. A block of 256
    // bytes gives 505 samples, or 1010 bytes.
    const int64_t blocks = std::min<int64_t>(length / blockAlign, INT_MAX / bytesPerBlock);

    const uint8_t* in = static_cast<const uint8_t*>(input);
    uint8_t* out = static_cast<uint8_t*>(output);
    for (int64_t b = 0; b < blocks; ++b, in += blockAlign) {
        // A step index past the table is outside the format; it is taken as the last entry so
        // that a damaged header never reads outside the table.
        ImaAdpcmState state{static_cast<int16_t>(in[0] | in[1] << 8), std::min<int>(in[2], kImaMaxStepIndex)};
        // The header's own sample is the block's first output, ahead of any nibble.
        PutSample(out, static_cast<int16_t>(state.predictor));
        for (int i = 4; i < blockAlign; ++i) {
            PutSample(out, state.Decode(in[i] & 0x0F));
            PutSample(out, state.Decode(in[i] >> 4));
        }
    }
    return static_cast<int>(blocks * bytesPerBlock);
}

bool AdpcmBlocksIntact(const void* input, int length, int blockAlign)
{
    // With nothing to check the answer is true, as it is for input shorter than one block.
    if (!input || length <= 0 || blockAlign < 4)
        return true;
    const uint8_t* in = static_cast<const uint8_t*>(input);
    for (int at = 0; at + blockAlign <= length; at += blockAlign)
        if (in[at + 2] > kImaMaxStepIndex)
            return false;
    return true;
}

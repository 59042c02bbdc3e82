#pragma once

#include <cstdint>

// The recorder's sound: IMA ADPCM, mono, 8,080 samples per second in blocks of 256 bytes, one
// second (16 blocks, 4,096 bytes) per audio chunk. A sound of another rate keeps one second per
// chunk, so its rate is a whole number of blocks per second, up to the longest chunk the
// recorder's format allows (32 blocks, 8,192 bytes: 16,160 samples per second).
constexpr int kRecorderSampleRate = 8080;
constexpr int kAdpcmSamplesPerBlock = 505;  // 2 x 256 - 7
constexpr int kLongestSoundRate = 32 * kAdpcmSamplesPerBlock;
static_assert(kRecorderSampleRate % kAdpcmSamplesPerBlock == 0, "whole blocks per second");

// The bytes of one second's chunk at a rate of whole blocks per second.
constexpr int AdpcmBytesPerSecond(int sampleRate)
{
    return sampleRate / kAdpcmSamplesPerBlock * 256;
}

// Encodes 16-bit samples into IMA ADPCM blocks of 256 bytes as the recorder writes them: each
// block header holds the block's first sample exactly and the step index reached so far, and
// every nibble is chosen by running the decoder's own step, so the library's decoder gives
// back exactly the samples this encoder aimed at. The step index carries from block to block,
// so the sound has no jump where a block begins.
class AdpcmEncoder {
public:
    // samples: kAdpcmSamplesPerBlock of them; block: 256 bytes.
    void EncodeBlock(const int16_t* samples, uint8_t* block);

private:
    int m_index = 0;
    bool m_started = false;
};

/*
 * Computes each sample from its absolute number, not from a running phase, so chunks join without
 * a jump.
 */
#include "ToneSound.h"

#include <cmath>

int16_t ToneSound::Sample(int64_t n) const
{
    const double phase = 2.0 * M_PI * m_frequency * static_cast<double>(n) / m_sampleRate;
    return static_cast<int16_t>(std::lround(m_amplitude * std::sin(phase)));
}

std::vector<uint8_t> ToneSound::NextSecond()
{
    std::vector<uint8_t> chunk(static_cast<size_t>(AdpcmBytesPerSecond(m_sampleRate)));
    int16_t samples[kAdpcmSamplesPerBlock];
    // At 8,080 samples per second, second 2 starts at sample 16,160 and fills 16 blocks of 505
    // samples, 256 bytes each.
    int64_t n = m_second * m_sampleRate;
    for (int b = 0; b < m_sampleRate / kAdpcmSamplesPerBlock; ++b) {
        for (int16_t& sample : samples)
            sample = Sample(n++);
        m_encoder.EncodeBlock(samples, chunk.data() + static_cast<size_t>(b) * 256);
    }
    ++m_second;
    return chunk;
}

#include "ToneSound.h"

#include <cmath>

int16_t ToneSound::Sample(int64_t n) const
{
    const double phase = 2.0 * M_PI * m_frequency * static_cast<double>(n) / kRecorderSampleRate;
    return static_cast<int16_t>(std::lround(m_amplitude * std::sin(phase)));
}

std::vector<uint8_t> ToneSound::NextSecond()
{
    std::vector<uint8_t> chunk(kAdpcmBytesPerSecond);
    int16_t samples[kAdpcmSamplesPerBlock];
    int64_t n = m_second * kRecorderSampleRate;
    for (int b = 0; b < kAdpcmBlocksPerSecond; ++b) {
        for (int16_t& sample : samples)
            sample = Sample(n++);
        m_encoder.EncodeBlock(samples, chunk.data() + static_cast<size_t>(b) * 256);
    }
    ++m_second;
    return chunk;
}

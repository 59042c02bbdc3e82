#pragma once

#include <cstdint>
#include <vector>

#include "AdpcmEncoder.h"

// The sound of a test recording: a steady sine tone, encoded second by second into the
// recorder's IMA ADPCM chunks. The tone runs on across chunks without a break.
class ToneSound {
public:
    explicit ToneSound(double frequency = 440.0, int amplitude = 8000) : m_frequency(frequency), m_amplitude(amplitude)
    {
    }

    // The tone's sample n from the start of the recording.
    int16_t Sample(int64_t n) const;
    // The audio chunk of second s: kAdpcmBytesPerSecond bytes. Seconds are taken in order.
    std::vector<uint8_t> NextSecond();

private:
    double m_frequency;
    int m_amplitude;
    int64_t m_second = 0;
    AdpcmEncoder m_encoder;
};

#pragma once

#include <cstdint>
#include <vector>

#include "AdpcmEncoder.h"

// The tone every test recording carries.
constexpr double kToneFrequency = 440.0;
constexpr int kToneAmplitude = 8000;

// The sound of a test recording: a steady sine tone, encoded second by second into the
// recorder's IMA ADPCM chunks. The tone runs on across chunks without a break.
class ToneSound {
public:
    // sampleRate: whole blocks per second (AdpcmEncoder.h).
    explicit ToneSound(double frequency = kToneFrequency, int amplitude = kToneAmplitude,
                       int sampleRate = kRecorderSampleRate)
        : m_frequency(frequency), m_amplitude(amplitude), m_sampleRate(sampleRate)
    {
    }

    // The tone's sample n from the start of the recording.
    int16_t Sample(int64_t n) const;
    // The audio chunk of second s: AdpcmBytesPerSecond(sample rate) bytes. Seconds are taken
    // in order.
    std::vector<uint8_t> NextSecond();

private:
    double m_frequency;
    int m_amplitude;
    int m_sampleRate;
    int64_t m_second = 0;
    AdpcmEncoder m_encoder;
};

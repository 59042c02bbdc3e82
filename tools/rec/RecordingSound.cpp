/*
 * Checks the sound format first, then appends one chunk after another to a single vector. A
 * refused format returns before samples, channels or sampleRate are touched.
 */
#include "RecordingSound.h"

#include <cstring>

#include "recording/ImaAdpcm.h"

bool DecodeRecordingSound(MediaDecoderInstance& decoder, std::vector<int16_t>* samples, int* channels, int* sampleRate,
                          std::string* error)
{
    const AviWaveFormat* wave = decoder.GetWaveFormat();
    if (!wave || !decoder.GetAudioFormat()) {
        *error = "the recording has no sound";
        return false;
    }
    const bool adpcm = wave->formatTag == kWaveFormatImaAdpcm;
    const bool pcm16 =
        (wave->formatTag == kWaveFormatPcm || wave->formatTag == kWaveFormatPcmAlt) && wave->bitsPerSample == 16;
    // ADPCM is taken as mono only, and a block under 4 bytes would make the sample count below
    // negative: 2 * 3 - 7 = -1.
    if ((!adpcm && !pcm16) || (adpcm && (wave->channels != 1 || wave->blockAlign < 4))) {
        *error = "the recording's sound format (tag " + std::to_string(wave->formatTag) + ") is not decoded";
        return false;
    }
    *channels = wave->channels;
    *sampleRate = static_cast<int>(wave->samplesPerSec);
    samples->clear();
    audio_buf_t* chunk = nullptr;
    std::vector<int16_t> decoded;
    while (decoder.ReadAudioFrame(&chunk)) {
        if (chunk->size <= 0)
            continue;
        if (adpcm) {
            const int blocks = chunk->size / wave->blockAlign;
            // A 256-byte block gives 505 samples: one from its 4-byte header and two from each of
            // the other 252 bytes. Bytes beyond the last whole block are not counted.
            decoded.resize(static_cast<size_t>(blocks) * (2 * wave->blockAlign - 7));
            const int bytes = DecodeAdpcmAudio(chunk->data, decoded.data(), chunk->size, wave->blockAlign);
            samples->insert(samples->end(), decoded.begin(), decoded.begin() + bytes / 2);
        } else {
            const size_t count = static_cast<size_t>(chunk->size) / 2;
            const size_t at = samples->size();
            samples->resize(at + count);
            std::memcpy(samples->data() + at, chunk->data, count * 2);
        }
    }
    // The same chunk pointer goes into every read, so it is released once, after the loop.
    if (chunk)
        decoder.FreeAudioFrame(chunk);
    return true;
}

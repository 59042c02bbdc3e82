/*
 * Supplies one ring's sound to the device's mix. On each mix, bytes from the play cursor on are
 * pushed through an SDL audio stream, which converts them to the output's rate and channels, and
 * the result is added at the buffer's volume. Cursor moves, starts and stops merely raise a flag
 * that the next mix acts on.
 */
#include "platform/av/SdlSoundBuffer.h"

#include "platform/av/SdlSoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

SdlSoundBuffer::SdlSoundBuffer(std::shared_ptr<SdlSoundDevice> device, const PcmFormat& format, uint32_t bytes)
    : SoundBuffer(format, bytes), m_device(std::move(device))
{
    const SDL_AudioSpec& out = m_device->Spec();
    m_outChannels = out.channels;
    m_outRate = out.freq;
    m_stream =
        SDL_NewAudioStream(format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(format.channels),
                           static_cast<int>(format.samplesPerSec), out.format, out.channels, out.freq);
    // One output period in source frames, rounded up: 1024 output frames at 48000 Hz from an 8080
    // Hz source give 172 + 1 = 173 frames, 346 bytes in 16-bit mono.
    const uint64_t periodFrames =
        static_cast<uint64_t>(out.samples) * format.samplesPerSec / static_cast<uint64_t>(out.freq) + 1;
    m_lead = static_cast<uint32_t>(std::min<uint64_t>(periodFrames * format.BlockAlign(), bytes));
}

SdlSoundBuffer::~SdlSoundBuffer()
{
    // Detaching waits out a running mix, so the stream is no longer in use when it is freed.
    m_device->Detach(this);
    if (m_stream)
        SDL_FreeAudioStream(m_stream);
}

void SdlSoundBuffer::Take(uint32_t bytes)
{
    m_taken.resize(bytes);
    uint32_t done = 0;
    while (done < bytes) {
        // A take may cross the ring's end: with 1000 bytes and the cursor at 900, 346 bytes are
        // copied as 100 and 246.
        const uint32_t part = std::min(bytes - done, Size() - m_play);
        std::memcpy(m_taken.data() + done, m_ring.data() + m_play, part);
        done += part;
        m_play = (m_play + part) % Size();
    }
    SDL_AudioStreamPut(m_stream, m_taken.data(), static_cast<int>(bytes));
}

void SdlSoundBuffer::MixInto(int32_t* mix, int frames)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Comes before the playing test, so that converted sound from the old position is dropped even
    // when the buffer has stopped.
    if (m_flush) {
        SDL_AudioStreamClear(m_stream);
        m_flush = false;
    }
    if (!m_playing)
        return;
    const int wanted = frames * m_outChannels * static_cast<int>(sizeof(int16_t));
    const uint64_t sourceFrames = static_cast<uint64_t>(frames) * m_format.samplesPerSec / m_outRate + 1;
    const uint32_t step = static_cast<uint32_t>(sourceFrames * m_format.BlockAlign());
    // The resampler holds some sound back at first; a few more takes fill it.
    for (int tries = 0; tries < 8 && SDL_AudioStreamAvailable(m_stream) < wanted; ++tries)
        Take(step);
    m_converted.resize(static_cast<size_t>(wanted) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(m_stream, m_converted.data(), wanted);
    if (got <= 0)
        return;
    const float gain = VolumeGain(m_volume);
    const size_t samples = static_cast<size_t>(got) / sizeof(int16_t);
    for (size_t i = 0; i < samples; ++i)
        mix[i] += static_cast<int32_t>(std::lrintf(m_converted[i] * gain));
}

}  // namespace platform

/*
 * Opens one SDL output and mixes the attached buffers into it. SDL's audio thread enters through
 * the callback, which sums the buffers in 32-bit integers and clamps the total to 16 bits. The
 * list of buffers is shared with the threads that create and free them, so it is changed under the
 * SDL device lock, which SDL also holds during the callback.
 */
#include "platform/av/SdlSoundDevice.h"

#include "platform/av/AlsaMessages.h"
#include "platform/av/SdlSoundBuffer.h"
#include "platform/core/Trace.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

std::shared_ptr<SdlSoundDevice> SdlSoundDevice::Open()
{
    RouteAlsaMessagesToTrace();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Trace("SDL audio: %s\n", SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<SdlSoundDevice> device(new SdlSoundDevice);
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlSoundDevice::Callback;
    wanted.userdata = device.get();
    // Rate, channels and period may differ from those wanted, so later code reads the obtained
    // spec. A format change is not allowed: mixing relies on 16-bit samples.
    device->m_id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &device->m_spec,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                           SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device->m_id == 0) {
        Trace("SDL audio: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused, which leaves time to size the accumulator before the first mix.
    device->m_mix.resize(static_cast<size_t>(device->m_spec.samples) * device->m_spec.channels);
    SDL_PauseAudioDevice(device->m_id, 0);
    return device;
}

void SdlSoundDevice::ForgetThreadData()
{
    SDL_TLSCleanup();
}

SdlSoundDevice::~SdlSoundDevice()
{
    // Closing ends the callbacks, which reach this object through userdata, before its members are
    // destroyed.
    SDL_CloseAudioDevice(m_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> SdlSoundDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes, SoundResult* result)
{
    SoundResult checked = CheckBufferRequest(format, bytes);
    std::unique_ptr<SdlSoundBuffer> buffer;
    if (checked == SoundResult::Ok) {
        try {
            // The buffer's shared pointer keeps the device open for as long as the buffer lives.
            buffer = std::make_unique<SdlSoundBuffer>(shared_from_this(), format, bytes);
            if (!buffer->Converts()) {
                // The destructor detaches a buffer that was not attached yet; the removal then
                // finds nothing.
                buffer.reset();
                checked = SoundResult::BadFormat;
            }
        } catch (const std::bad_alloc&) {
            checked = SoundResult::OutOfMemory;
        }
    }
    if (result)
        *result = checked;
    // Attached once fully built and accepted, because the audio thread may mix it at once.
    if (buffer)
        Attach(buffer.get());
    return buffer;
}

void SdlSoundDevice::Attach(SdlSoundBuffer* buffer)
{
    SDL_LockAudioDevice(m_id);
    m_buffers.push_back(buffer);
    SDL_UnlockAudioDevice(m_id);
}

void SdlSoundDevice::Detach(SdlSoundBuffer* buffer)
{
    // The callback holds this lock while it takes a buffer's mutex, so a caller must not hold that
    // mutex here, or the two threads could deadlock.
    SDL_LockAudioDevice(m_id);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
    SDL_UnlockAudioDevice(m_id);
}

void SdlSoundDevice::Callback(void* device, Uint8* stream, int length)
{
    static_cast<SdlSoundDevice*>(device)->Mix(stream, length);
}

void SdlSoundDevice::Mix(Uint8* stream, int length)
{
    const size_t samples = static_cast<size_t>(length) / sizeof(int16_t);
    if (m_mix.size() < samples)
        m_mix.resize(samples);
    std::fill(m_mix.begin(), m_mix.begin() + static_cast<ptrdiff_t>(samples), 0);
    const int frames = static_cast<int>(samples / m_spec.channels);
    for (SdlSoundBuffer* buffer : m_buffers)
        buffer->MixInto(m_mix.data(), frames);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    // Clamping waits for the full sum: 30000 + 10000 - 20000 stays 20000, while 40000 becomes
    // 32767.
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(m_mix[i], -32768, 32767));
}

}  // namespace platform

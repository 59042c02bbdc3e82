#pragma once

#include "platform/av/SoundDevice.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace platform {

class SdlSoundBuffer;

// SDL2 audio output (PulseAudio, PipeWire or ALSA, whichever SDL finds). One output stream
// of 16-bit samples; each playing buffer is converted to the stream's rate and channels and
// mixed in at its volume on SDL's audio thread.
class SdlSoundDevice : public SoundDevice, public std::enable_shared_from_this<SdlSoundDevice> {
public:
    // None when SDL finds no output that opens.
    static std::shared_ptr<SdlSoundDevice> Open();
    // SDL keeps data of its own (its error text) for every thread that calls it: a thread that
    // opened the device and ends lets that go first.
    static void ForgetThreadData();
    ~SdlSoundDevice() override;

    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, SoundResult* result) override;
    bool IsNull() const override { return false; }

    // The format the output obtained.
    const SDL_AudioSpec& Spec() const { return m_spec; }
    // Buffers join the mix when made and leave it before they are freed; after Detach the
    // audio thread no longer touches the buffer.
    void Attach(SdlSoundBuffer* buffer);
    void Detach(SdlSoundBuffer* buffer);

private:
    SdlSoundDevice() = default;
    static void Callback(void* device, Uint8* stream, int length);
    void Mix(Uint8* stream, int length);

    SDL_AudioDeviceID m_id = 0;
    SDL_AudioSpec m_spec{};
    std::vector<SdlSoundBuffer*> m_buffers;  // guarded by the SDL device lock
    std::vector<int32_t> m_mix;              // used on the audio thread only
};

}  // namespace platform

#pragma once

#include "platform/av/SoundBuffer.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace platform {

class SdlSoundDevice;

// A buffer of the SDL2 device. The audio thread takes sound from the play cursor on, as much
// as the output needs, so the play cursor is what the output has taken; a converter brings
// the sound to the output's rate and channels.
class SdlSoundBuffer : public SoundBuffer {
public:
    SdlSoundBuffer(std::shared_ptr<SdlSoundDevice> device, const PcmFormat& format, uint32_t bytes);
    ~SdlSoundBuffer() override;

    // False when SDL has no conversion from this format to the output's.
    bool Converts() const { return m_stream != nullptr; }
    // On the audio thread: adds `frames` output frames of this buffer, at its volume, to `mix`.
    void MixInto(int32_t* mix, int frames);

protected:
    void CursorRestarted() override { m_flush = true; }
    uint32_t WriteLead() const override { return m_lead; }

private:
    void Take(uint32_t bytes);

    std::shared_ptr<SdlSoundDevice> m_device;
    SDL_AudioStream* m_stream = nullptr;
    uint32_t m_lead = 0;
    int m_outChannels = 0;
    int m_outRate = 0;
    bool m_flush = false;              // guarded by m_mutex
    std::vector<uint8_t> m_taken;      // audio thread only
    std::vector<int16_t> m_converted;  // audio thread only
};

}  // namespace platform

#pragma once

#include "platform/av/PcmFormat.h"
#include "platform/av/SoundBuffer.h"

#include <memory>

namespace platform {

// Where sound buffers play. Buffers keep their device alive.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // A silent ring of `bytes` bytes (a whole number of sample frames, up to
    // kSoundBufferMaxBytes) for the format; none with the reason in `result`.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, SoundResult* result) = 0;
    // True for the device that plays nothing and only keeps time.
    virtual bool IsNull() const = 0;
};

// The process's sound device: SDL2 audio output when a device opens, else the null device.
// ONDRA_AUDIO=null picks the null device without trying SDL2. Callers that hold the device
// share it; it closes when the last holder lets go.
std::shared_ptr<SoundDevice> OpenSoundDevice();

// Starts opening the process's sound device on a thread of its own, so that a program can go on
// building its window meanwhile: finding the device (or finding that there is none) can take a
// good part of a second. The next OpenSoundDevice() takes the device so opened, waiting for it
// if it is not open yet. Does nothing while a device is open or being opened.
void OpenSoundDeviceEarly();

// Checks what every device asks of a new buffer; Ok when the buffer may be made.
SoundResult CheckBufferRequest(const PcmFormat& format, uint32_t bytes);

}  // namespace platform

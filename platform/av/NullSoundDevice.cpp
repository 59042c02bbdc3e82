/*
 * Creates clock-driven buffers once CheckBufferRequest accepts the format and size; a refusal or
 * failed allocation returns null, with the reason in result if the caller passed one.
 */
#include "platform/av/NullSoundDevice.h"

#include "platform/av/NullSoundBuffer.h"

#include <new>

namespace platform {

std::unique_ptr<SoundBuffer> NullSoundDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes, SoundResult* result)
{
    SoundResult checked = CheckBufferRequest(format, bytes);
    std::unique_ptr<SoundBuffer> buffer;
    if (checked == SoundResult::Ok) {
        try {
            buffer = std::make_unique<NullSoundBuffer>(format, bytes);
        } catch (const std::bad_alloc&) {
            checked = SoundResult::OutOfMemory;
        }
    }
    if (result)
        *result = checked;
    return buffer;
}

}  // namespace platform

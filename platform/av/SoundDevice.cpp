#include "platform/av/SoundDevice.h"

#include "platform/av/NullSoundDevice.h"
#include "platform/av/SdlSoundDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Silence that nobody asked for (with ONDRA_AUDIO=null) is explained once per process, so that
// a person does not look for a fault in the recording.
void SayPlayingInSilence()
{
    static std::once_flag said;
    std::call_once(said, [] { std::fputs("no sound output found: playing without sound\n", stderr); });
}

}  // namespace

std::shared_ptr<SoundDevice> OpenSoundDevice()
{
    static std::mutex mutex;
    static std::weak_ptr<SoundDevice> current;
    std::lock_guard<std::mutex> guard(mutex);
    if (auto device = current.lock())
        return device;
    const char* choice = std::getenv("ONDRA_AUDIO");
    std::shared_ptr<SoundDevice> device;
    const bool nullAskedFor = choice && std::strcmp(choice, "null") == 0;
    if (!nullAskedFor)
        device = SdlSoundDevice::Open();
    if (!device) {
        if (!nullAskedFor)
            SayPlayingInSilence();
        device = std::make_shared<NullSoundDevice>();
    }
    current = device;
    return device;
}

SoundResult CheckBufferRequest(const PcmFormat& format, uint32_t bytes)
{
    if (!format.IsValid())
        return SoundResult::BadFormat;
    if (bytes < format.BlockAlign() || bytes > kSoundBufferMaxBytes || bytes % format.BlockAlign() != 0)
        return SoundResult::InvalidParam;
    return SoundResult::Ok;
}

}  // namespace platform

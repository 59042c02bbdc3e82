#include "platform/av/SoundDevice.h"

#include "platform/av/NullSoundDevice.h"
#include "platform/av/SdlSoundDevice.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

std::shared_ptr<SoundDevice> OpenSoundDevice()
{
    static std::mutex mutex;
    static std::weak_ptr<SoundDevice> current;
    std::lock_guard<std::mutex> guard(mutex);
    if (auto device = current.lock())
        return device;
    const char* choice = std::getenv("ONDRA_AUDIO");
    std::shared_ptr<SoundDevice> device;
    if (!choice || std::strcmp(choice, "null") != 0)
        device = SdlSoundDevice::Open();
    if (!device)
        device = std::make_shared<NullSoundDevice>();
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

#include "platform/av/SoundDevice.h"

#include "platform/av/NullSoundDevice.h"
#include "platform/av/SdlSoundDevice.h"
#include "platform/core/ErrorLine.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>

namespace platform {

namespace {

// Silence that nobody asked for (with ONDRA_AUDIO=null) is explained once per process, so that
// a person does not look for a fault in the recording.
void SayPlayingInSilence()
{
    static std::once_flag said;
    std::call_once(said, [] { PrintErrorLine("no sound output found: playing without sound"); });
}

// A device opened, and whether it is the silent stand-in for an output that was not found.
struct OpenedDevice {
    std::shared_ptr<SoundDevice> device;
    bool silentStandIn = false;
};

OpenedDevice OpenNow()
{
    const char* choice = std::getenv("ONDRA_AUDIO");
    const bool nullAskedFor = choice && std::strcmp(choice, "null") == 0;
    OpenedDevice opened;
    if (!nullAskedFor)
        opened.device = SdlSoundDevice::Open();
    if (!opened.device) {
        opened.silentStandIn = !nullAskedFor;
        opened.device = std::make_shared<NullSoundDevice>();
    }
    return opened;
}

// The device the callers share, and the one being opened early until a caller takes it.
struct SharedDevice {
    std::mutex mutex;
    std::weak_ptr<SoundDevice> current;
    std::future<OpenedDevice> early;
};

SharedDevice& TheDevice()
{
    static SharedDevice shared;
    return shared;
}

}  // namespace

std::shared_ptr<SoundDevice> OpenSoundDevice()
{
    SharedDevice& shared = TheDevice();
    std::lock_guard<std::mutex> guard(shared.mutex);
    if (auto device = shared.current.lock())
        return device;
    // The silence is told only to a program that goes on to use the device: one that opened it
    // early and then failed to start says nothing of sound.
    const OpenedDevice opened = shared.early.valid() ? shared.early.get() : OpenNow();
    if (opened.silentStandIn)
        SayPlayingInSilence();
    shared.current = opened.device;
    return opened.device;
}

void OpenSoundDeviceEarly()
{
    SharedDevice& shared = TheDevice();
    std::lock_guard<std::mutex> guard(shared.mutex);
    if (!shared.current.expired() || shared.early.valid())
        return;
    shared.early = std::async(std::launch::async, [] {
        OpenedDevice opened = OpenNow();
        SdlSoundDevice::ForgetThreadData();
        return opened;
    });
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

/*
 * Opens the sound device and makes the streaming rings on it, tracing why an attempt failed.
 * CreateDevice has to succeed before either CreateStreamBuffer can give a ring; the one without
 * arguments passes the idle format on to the other. Failures come back as false or a null pointer,
 * and the caller owns the ring it gets.
 */
#include "output/CDSoundCtx.h"

#include "base/LibTrace.h"

namespace {

const char kNoDeviceTrace[] =
    "DirectSound: the IDirectSound8::Initialize() method has not been called or has not been called successfully "
    "before other methods were called\n";

void TraceCreateResult(platform::SoundResult result)
{
    switch (result) {
    case platform::SoundResult::Ok: LibTrace("DirectSound: create buffer ok\n"); return;
    case platform::SoundResult::InvalidParam:
        LibTrace("DirectSound: an invalid parameter was passed to the returning function\n");
        return;
    case platform::SoundResult::BadFormat: LibTrace("DirectSound: wave format is not supported\n"); return;
    case platform::SoundResult::OutOfMemory:
        LibTrace("DirectSound: the DirectSound subsystem could not allocate sufficient memory to complete the "
                 "caller's request\n");
        return;
    case platform::SoundResult::NoDevice: LibTrace("%s", kNoDeviceTrace); return;
    }
    // A result without a case of its own is traced by number.
    LibTrace("DirectSound: create buffer failed with 0x%08x\n", static_cast<unsigned>(result));
}

}  // namespace

bool CDSoundCtx::CreateDevice()
{
    if (m_device)
        return true;
    m_device = platform::OpenSoundDevice();
    if (!m_device)
        LibTrace("DirectSound: DirectSoundCreate8 cannot create DirectSound Object!\n");
    return m_device != nullptr;
}

std::unique_ptr<platform::SoundBuffer> CDSoundCtx::CreateStreamBuffer(const platform::PcmFormat& format,
                                                                      uint32_t chunkSize, uint32_t chunkCount)
{
    if (!m_device) {
        LibTrace("%s", kNoDeviceTrace);
        return nullptr;
    }
    // The product is taken wide: a format read from a recording may ask for more than 32 bits hold.
    const uint64_t bytes = static_cast<uint64_t>(chunkSize) * chunkCount;
    // This start value is what gets traced when the size check fails and the device is not asked
    // at all.
    platform::SoundResult result = platform::SoundResult::InvalidParam;
    std::unique_ptr<platform::SoundBuffer> buffer;
    // The idle ring takes 16160 * 60 = 969600 bytes. The limit check must come before the cast,
    // which could cut a larger product to 32 bits.
    if (chunkSize > 0 && bytes <= platform::kSoundBufferMaxBytes)
        buffer = m_device->CreateBuffer(format, static_cast<uint32_t>(bytes), &result);
    TraceCreateResult(result);
    return buffer;
}

std::unique_ptr<platform::SoundBuffer> CDSoundCtx::CreateStreamBuffer()
{
    return CreateStreamBuffer(kIdleFormat, kIdleChunkSize, kChunkCount);
}

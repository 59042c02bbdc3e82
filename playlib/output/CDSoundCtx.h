#pragma once

#include <cstdint>
#include <memory>

#include "platform/av/PcmFormat.h"
#include "platform/av/SoundBuffer.h"
#include "platform/av/SoundDevice.h"

// The sound device and the streaming ring that the audio outputs write into: chunks of one
// second each, played round and round.
class CDSoundCtx {
public:
    // The idle ring of a controller channel: mono 8,080 Hz 16-bit, sixty one-second chunks.
    static constexpr platform::PcmFormat kIdleFormat{1, 8080, 16};
    static constexpr uint32_t kIdleChunkSize = 16160;
    static constexpr uint32_t kChunkCount = 60;

    CDSoundCtx() = default;
    virtual ~CDSoundCtx() = default;
    CDSoundCtx(const CDSoundCtx&) = delete;
    CDSoundCtx& operator=(const CDSoundCtx&) = delete;

    // True when the device exists (opened now, or before).
    bool CreateDevice();
    bool HasDevice() const { return m_device != nullptr; }
    // A ring of chunkSize x chunkCount bytes for the format; none without a device or when the
    // device refuses it, with the reason traced.
    std::unique_ptr<platform::SoundBuffer> CreateStreamBuffer(const platform::PcmFormat& format, uint32_t chunkSize,
                                                              uint32_t chunkCount);
    // The idle ring.
    std::unique_ptr<platform::SoundBuffer> CreateStreamBuffer();
    void ReleaseDevice() { m_device.reset(); }

private:
    std::shared_ptr<platform::SoundDevice> m_device;
};

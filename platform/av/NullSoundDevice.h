#pragma once

#include "platform/av/SoundDevice.h"

namespace platform {

// The device of a machine without sound output: buffers play nothing, but their play cursors
// move with the monotonic clock at the format's rate, so that whatever paces itself by the
// sound keeps the same time as with a real device.
class NullSoundDevice : public SoundDevice {
public:
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, SoundResult* result) override;
    bool IsNull() const override { return true; }
};

}  // namespace platform

#pragma once

#include "platform/av/SoundBuffer.h"

#include <chrono>

namespace platform {

// A buffer of the null device: while it plays, its play cursor is where the clock says a real
// device would have got to since play started or the cursor was last set.
class NullSoundBuffer : public SoundBuffer {
public:
    NullSoundBuffer(const PcmFormat& format, uint32_t bytes);

protected:
    void SyncPlayCursor() override;
    void CursorRestarted() override;
    uint32_t WriteLead() const override;

private:
    std::chrono::steady_clock::time_point m_since;
    uint32_t m_sincePosition = 0;
};

}  // namespace platform

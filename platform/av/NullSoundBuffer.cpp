#include "platform/av/NullSoundBuffer.h"

namespace platform {

NullSoundBuffer::NullSoundBuffer(const PcmFormat& format, uint32_t bytes) : SoundBuffer(format, bytes) {}

void NullSoundBuffer::SyncPlayCursor()
{
    if (!m_playing)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - m_since;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    if (ns <= 0)
        return;
    // Counted from the start each time, so that no rounding builds up over a long play.
    const unsigned __int128 frames = static_cast<unsigned __int128>(ns) * m_format.samplesPerSec / 1000000000u;
    const unsigned __int128 bytes = frames * m_format.BlockAlign();
    m_play = static_cast<uint32_t>((m_sincePosition + bytes) % Size());
}

void NullSoundBuffer::CursorRestarted()
{
    m_since = std::chrono::steady_clock::now();
    m_sincePosition = m_play;
}

uint32_t NullSoundBuffer::WriteLead() const
{
    // As much as a device would take ahead in one 10 ms period.
    const uint32_t frames = m_format.samplesPerSec / 100;
    return (frames > 0 ? frames : 1) * m_format.BlockAlign();
}

}  // namespace platform

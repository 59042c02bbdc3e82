/*
 * Keeps the device-independent state of a sound ring: its bytes, play cursor, playing flag and
 * volume. The mutex guards the last three, and the virtual hooks run under it, so an override must
 * not lock it again. Lock and Unlock work on the ring's memory without the mutex and leave the
 * cursor alone.
 */
#include "platform/av/SoundBuffer.h"

#include <cmath>

namespace platform {

SoundBuffer::SoundBuffer(const PcmFormat& format, uint32_t bytes) : m_format(format), m_ring(bytes, 0) {}

void SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    SyncPlayCursor();
    if (play)
        *play = m_play;
    // The sum wraps: at play 900 with a lead of 346 in a 1000-byte ring, writing starts at 246. A
    // stopped buffer has no lead.
    if (write)
        *write = m_playing ? (m_play + WriteLead()) % Size() : m_play;
}

SoundResult SoundBuffer::SetCurrentPosition(uint32_t offset)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (offset >= Size())
        return SoundResult::InvalidParam;
    // In 16-bit stereo a frame is 4 bytes, so 1003 becomes 1000; starting inside a frame would mix
    // up sample bytes or channels.
    m_play = AlignDown(offset);
    CursorRestarted();
    return SoundResult::Ok;
}

SoundResult SoundBuffer::Lock(uint32_t offset, uint32_t bytes, SoundLock* lock)
{
    if (!lock)
        return SoundResult::InvalidParam;
    *lock = SoundLock{};
    const uint32_t size = Size();
    if (offset >= size || bytes == 0 || bytes > size)
        return SoundResult::InvalidParam;
    // For 300 bytes at offset 900 of 1000, the first part gets 100 and the second 200.
    const uint32_t tail = size - offset;
    lock->first = m_ring.data() + offset;
    lock->firstBytes = bytes <= tail ? bytes : tail;
    if (bytes > tail) {
        lock->second = m_ring.data();
        lock->secondBytes = bytes - tail;
    }
    return SoundResult::Ok;
}

SoundResult SoundBuffer::Unlock(const SoundLock& lock)
{
    const uint8_t* begin = m_ring.data();
    const uint8_t* end = begin + m_ring.size();
    // No record of locks is kept; just the ranges are checked. An empty part passes with a null
    // pointer, as an unsplit lock has, and p <= end is tested before the subtraction.
    auto inside = [&](const uint8_t* p, uint32_t n) {
        return n == 0 || (p >= begin && p <= end && n <= static_cast<size_t>(end - p));
    };
    return inside(lock.first, lock.firstBytes) && inside(lock.second, lock.secondBytes) ? SoundResult::Ok
                                                                                        : SoundResult::InvalidParam;
}

void SoundBuffer::Play()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A repeated call returns before the restart hook, so sound already converted is not thrown
    // away.
    if (m_playing)
        return;
    m_playing = true;
    CursorRestarted();
}

void SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_playing)
        return;
    // Synced while still marked as playing, so the cursor kept is that of the moment of stopping.
    SyncPlayCursor();
    m_playing = false;
    CursorRestarted();
}

bool SoundBuffer::IsPlaying()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_playing;
}

SoundResult SoundBuffer::SetVolume(int32_t hundredthsDb)
{
    if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax)
        return SoundResult::InvalidParam;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_volume = hundredthsDb;
    return SoundResult::Ok;
}

int32_t SoundBuffer::GetVolume()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_volume;
}

float VolumeGain(int32_t hundredthsDb)
{
    if (hundredthsDb <= kVolumeMin)
        return 0.0f;
    if (hundredthsDb >= kVolumeMax)
        return 1.0f;
    // Amplitude is 10^(dB/20), with dB in hundredths: -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

}  // namespace platform

#pragma once

#include "platform/av/PcmFormat.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// The memory a lock hands out: the part from the offset up to the ring's end, and, when the
// locked span runs past the end, the part from the ring's start (else none).
struct SoundLock {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

constexpr int32_t kVolumeMin = -10000;  // hundredths of a decibel: silence
constexpr int32_t kVolumeMax = 0;       // full volume
constexpr uint32_t kSoundBufferMaxBytes = 0x0FFFFFFF;

// A ring of sound that the device plays round and round from its play cursor. The writer
// locks the span it wants to fill (ahead of the write cursor, which marks what the device may
// already have taken), writes straight into the ring and unlocks. All calls are safe from any
// thread; the memory of a lock is the caller's to fill until it unlocks.
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return m_format; }
    uint32_t Size() const { return static_cast<uint32_t>(m_ring.size()); }

    // Byte offsets of the play cursor and of the write cursor (where writing is safe from).
    void GetCurrentPosition(uint32_t* play, uint32_t* write);
    // Moves the play cursor (rounded down to a whole sample frame); refused past the end.
    SoundResult SetCurrentPosition(uint32_t offset);
    // Locks `bytes` (1 up to the ring's size) from `offset` (below the size), in two parts
    // when the span crosses the ring's end.
    SoundResult Lock(uint32_t offset, uint32_t bytes, SoundLock* lock);
    // Hands a lock back; refused for memory that is not this ring's.
    SoundResult Unlock(const SoundLock& lock);
    // Plays round the ring from the play cursor until stopped; the cursor stays where it
    // stopped.
    void Play();
    void Stop();
    bool IsPlaying();
    // Hundredths of a decibel from kVolumeMin (silence) to kVolumeMax; others are refused.
    SoundResult SetVolume(int32_t hundredthsDb);
    int32_t GetVolume();

protected:
    SoundBuffer(const PcmFormat& format, uint32_t bytes);

    // Brings the play cursor up to date before it is read; called with the lock held.
    virtual void SyncPlayCursor() {}
    // The cursor was moved, or play started or stopped; called with the lock held.
    virtual void CursorRestarted() {}
    // Bytes past the play cursor that the device may already have taken.
    virtual uint32_t WriteLead() const = 0;

    uint32_t AlignDown(uint32_t offset) const { return offset - offset % m_format.BlockAlign(); }

    std::mutex m_mutex;
    const PcmFormat m_format;
    std::vector<uint8_t> m_ring;
    uint32_t m_play = 0;  // guarded by m_mutex
    bool m_playing = false;
    int32_t m_volume = kVolumeMax;
};

// The factor by which a volume in hundredths of a decibel scales the samples; 0 for silence.
float VolumeGain(int32_t hundredthsDb);

}  // namespace platform

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "recording/AviFormat.h"
#include "output/CDSoundCtx.h"
#include "recording/FrameRecord.h"
#include "platform/ui/UiTypes.h"

// The player's sound output, one for the library: a ring of sixty one-second chunks in the
// recording's sound decoded to 16-bit PCM. The player feeds it one chunk per second of sound
// on its play-mode thread and stops it from wherever its events are raised; the controller
// sets the volume from the caller's thread. Every operation takes the one lock; the playing
// flag and the volume can also be read without it.
class CMyAudio {
public:
    static constexpr uint32_t kChunkCount = CDSoundCtx::kChunkCount;

    CMyAudio() = default;
    // Mutes, stops, rewinds and releases the ring and lets go of the device.
    ~CMyAudio();
    CMyAudio(const CMyAudio&) = delete;
    CMyAudio& operator=(const CMyAudio&) = delete;

    // Opens the device and, when missing, the ring for the current format; true when the ring
    // exists. The platform's sound is not tied to a window.
    bool Create(platform::HWND window);
    // Takes a recording's sound format: nothing changes when the tag, channel count and rate
    // are the current ones; otherwise stops and makes a new ring (4-bit IMA ADPCM is decoded
    // to 16 bits). True when a ring for the format exists.
    bool Open(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
    // Writes one second of sound at the write position and starts playing when stopped. The
    // latency out is the milliseconds of sound queued before the chunk. 0 written or skipped,
    // -1 when it cannot be played (no ring, lock refused).
    int Feed(const _frame_t& chunk, int32_t* latencyMs);
    // Mutes, stops and rewinds; the next Feed starts again at the ring's start.
    void Stop();
    // Hundredths of a decibel, kept within silence (-10,000) and full volume (0). Remembered
    // and applied only while a ring exists; the remembered value survives stops and new rings.
    bool SetVolume(int32_t hundredthsDb);

    int32_t Volume() const { return m_volume.load(); }
    bool IsPlaying() const { return m_playing.load(); }
    uint32_t WritePosition();
    uint32_t WrapPosition();
    uint32_t ChunkSize();
    // The ring the sound is written into; valid until the next Open or the destruction.
    platform::SoundBuffer* Buffer();

private:
    void StopLocked();
    // The restart of a Feed that found the writer too far from the play cursor.
    void Restart();
    void Advance();
    void Fill(const _frame_t& chunk, uint8_t* region);
    bool Oversized(const _frame_t& chunk) const;

    std::mutex m_lock;
    uint32_t m_write = 0;  // the fields below, up to the ring, are guarded by m_lock
    uint32_t m_wrap = 0;
    std::atomic<bool> m_playing{false};
    std::atomic<int32_t> m_volume{0};
    uint16_t m_formatTag = kWaveFormatImaAdpcm;
    uint16_t m_channels = 1;
    uint32_t m_samplesPerSec = 8080;
    uint16_t m_bitsPerSample = 16;
    uint32_t m_chunkSize = CDSoundCtx::kIdleChunkSize;
    CDSoundCtx m_sound;
    std::unique_ptr<platform::SoundBuffer> m_buffer;
};

/*
 * Plays sound fed one second at a time through a ring of equal chunks. Open fixes the format and
 * chunk size and makes the ring; Feed compares the write position with the play cursor, locks one
 * slot, fills it, moves on and starts playback if it was stopped. m_write is the offset of the
 * next slot, and m_wrap the offset at which the writer last turned back to the start, or 0. Create
 * has to open the device before Open can make a ring, and the private helpers expect m_lock to be
 * held.
 */
#include "output/CMyAudio.h"

#include <algorithm>
#include <cstring>

#include "recording/ImaAdpcm.h"
#include "base/LibTrace.h"

namespace {

// Bytes of 16-bit PCM that an IMA ADPCM chunk of the given size decodes to.
uint64_t AdpcmDecodedBytes(int32_t bytes)
{
    // A mono block has a 4-byte header that holds one sample, then two samples per byte: 2 *
    // (align - 4) + 1 samples of 2 bytes. A partial block at the end counts for nothing, and the
    // size must not be negative.
    const uint64_t blocks = static_cast<uint64_t>(bytes) / kAdpcmBlockAlign;
    return blocks * (2 * kAdpcmBlockAlign - 7) * 2;
}

}  // namespace

CMyAudio::~CMyAudio()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_buffer) {
        m_buffer->SetVolume(platform::kVolumeMin);
        m_buffer->Stop();
        m_buffer->SetCurrentPosition(0);
        m_buffer.reset();
    }
    m_sound.ReleaseDevice();
}

bool CMyAudio::Create(platform::HWND)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_sound.CreateDevice()) {
        LibTrace("CAudioCtx: can't create DirectSound Object...\n");
        return false;
    }
    if (!m_buffer)
        m_buffer = m_sound.CreateStreamBuffer({m_channels, m_samplesPerSec, m_bitsPerSample}, m_chunkSize, kChunkCount);
    return m_buffer != nullptr;
}

bool CMyAudio::Open(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (formatTag == m_formatTag && channels == m_channels && samplesPerSec == m_samplesPerSec)
        return true;
    StopLocked();
    m_formatTag = formatTag;
    m_channels = channels;
    m_samplesPerSec = samplesPerSec;
    m_bitsPerSample = formatTag == kWaveFormatImaAdpcm && bitsPerSample == 4 ? 16 : bitsPerSample;
    // A recording's header may give any values: a second that does not fit the ring's limit
    // leaves no ring, so that nothing is written with a wrapped size.
    const uint64_t chunk =
        static_cast<uint64_t>(m_channels) * (static_cast<uint64_t>(m_bitsPerSample) * m_samplesPerSec / 8);
    // Two channels of 16 bits at 44100 Hz make 2 * 88200 = 176400 bytes a second. A chunk of 0
    // makes CreateStreamBuffer return null, and Feed then answers -1.
    m_chunkSize = chunk * kChunkCount <= platform::kSoundBufferMaxBytes ? static_cast<uint32_t>(chunk) : 0;
    m_buffer.reset();
    m_buffer = m_sound.CreateStreamBuffer({m_channels, m_samplesPerSec, m_bitsPerSample}, m_chunkSize, kChunkCount);
    return m_buffer != nullptr;
}

int CMyAudio::Feed(const _frame_t& chunk, int32_t* latencyMs)
{
    int32_t latency = 0;
    if (latencyMs)
        *latencyMs = 0;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_buffer) {
        LibTrace("CAudioCtx::Process ddsound init failed cuz no device or something \n");
        return -1;
    }
    // A ring is made only for a non-zero chunk, so the divisions by k cannot be by zero.
    const uint64_t k = m_chunkSize;
    const uint64_t half = k * kChunkCount / 2;
    if (m_playing.load()) {
        uint32_t play = 0;
        m_buffer->GetCurrentPosition(&play, nullptr);
        if (m_write < play) {
            // The cursor is ahead either because the writer turned back to the start or because it
            // was overtaken. Only a recorded turn with the cursor still in the second half counts
            // as the first case.
            if (m_wrap == 0 || play <= half) {
                LibTrace("CAudioCtx::Process Stop playing, &&&&&&&&&&&&&&&&&&&& play pos %d > current pos %d ,  "
                         "diff %d\n",
                         static_cast<int>(play), static_cast<int>(m_write), static_cast<int>(play - m_write));
                // Feed goes on after the restart: a usable chunk lands at offset 0 and playback
                // begins again below.
                Restart();
            } else {
                // With 16160-byte chunks, a turn at 969600, the cursor at 953440 and the writer at
                // 16160, 32320 bytes are queued, which is 2000 ms.
                latency = static_cast<int32_t>((static_cast<uint64_t>(m_wrap) - play + m_write) * 1000 / k);
            }
        } else if (m_write - play > half) {
            LibTrace("CAudioCtx::Process Stop playing, &&&&&&&&&&&&&&&&&&&& current pos %d > play pos %d too much , "
                     "diff %d\n",
                     static_cast<int>(m_write), static_cast<int>(play), static_cast<int>(m_write - play));
            Restart();
        } else {
            // Both are on the same lap again, so an old turn must not excuse a later overrun.
            m_wrap = 0;
            latency = static_cast<int32_t>(static_cast<uint64_t>(m_write - play) * 1000 / k);
        }
    } else {
        m_wrap = 0;
        m_write = 0;
        if (m_buffer->SetCurrentPosition(0) != platform::SoundResult::Ok) {
            LibTrace("CAudioCtx::Process SetCurrentPosition failed \n");
            return -1;
        }
    }
    if (latencyMs)
        *latencyMs = latency;

    if (chunk.fsize < 1 || chunk.ftype != ft_imaadpcm || !chunk.fdata) {
        LibTrace("CAudioCtx::Process audio data ????? afrm.fsize %d < 1 || afrm.ftype %d != ft_imaadpcm  \n",
                 chunk.fsize, chunk.ftype);
        Advance();
        return 0;
    }
    if (Oversized(chunk)) {
        LibTrace("CAudioCtx::Process chunk of %d bytes does not fit a %u-byte second, dropped\n", chunk.fsize,
                 m_chunkSize);
        return 0;
    }

    platform::SoundLock region;
    if (m_buffer->Lock(m_write, m_chunkSize, &region) != platform::SoundResult::Ok) {
        m_buffer->Unlock(region);
        LibTrace("CAudioCtx::Process2 DSERR_BUFFERLOST \n");
        return -1;
    }
    // Fill writes a whole chunk through one pointer, so a region split in two or shorter than a
    // chunk is refused.
    if (region.second || region.firstBytes != m_chunkSize) {
        m_buffer->Unlock(region);
        LibTrace("CAudioCtx::Process m_pDSBuf8->Unlock continue\n");
        return -1;
    }
    Fill(chunk, region.first);
    m_buffer->Unlock(region);
    Advance();

    if (m_playing.load())
        return 0;
    m_buffer->SetCurrentPosition(0);
    // StopLocked leaves the ring muted, so the volume has to be set again before playing.
    m_buffer->SetVolume(m_volume.load());
    m_buffer->Play();
    m_playing = true;
    LibTrace("CAudioCtx::Process Audio start to play ~~~~~~~~~~~~ \n");
    return 0;
}

bool CMyAudio::Oversized(const _frame_t& chunk) const
{
    if (m_formatTag == kWaveFormatImaAdpcm)
        return AdpcmDecodedBytes(chunk.fsize) > m_chunkSize;
    return static_cast<uint32_t>(chunk.fsize) > m_chunkSize;
}

void CMyAudio::Fill(const _frame_t& chunk, uint8_t* region)
{
    if (static_cast<uint32_t>(chunk.fsize) == m_chunkSize) {
        std::memcpy(region, chunk.fdata, m_chunkSize);
        return;
    }
    if (m_formatTag == kWaveFormatImaAdpcm && AdpcmDecodedBytes(chunk.fsize) == m_chunkSize) {
        DecodeAdpcmAudio(chunk.fdata, region, chunk.fsize, kAdpcmBlockAlign);
        return;
    }
    // Silence replaces a chunk of the wrong size; otherwise sound from an earlier lap could be
    // heard again.
    std::memset(region, 0, m_chunkSize);
    LibTrace("CAudioCtx::Process used!=DSB8_NOTIFY_SIZE \n");
}

void CMyAudio::Advance()
{
    m_write += m_chunkSize;
    // The turn comes as soon as another whole chunk would not fit: from 953440 the writer reaches
    // 969600, records it in m_wrap and goes to 0.
    if (static_cast<uint64_t>(m_write) + m_chunkSize > static_cast<uint64_t>(m_chunkSize) * kChunkCount) {
        m_wrap = m_write;
        m_write = 0;
    }
}

void CMyAudio::Restart()
{
    m_playing = false;
    m_buffer->Stop();
    m_wrap = 0;
    m_write = 0;
    m_buffer->SetCurrentPosition(0);
}

void CMyAudio::Stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    StopLocked();
}

// Open calls this with m_lock already held, and the mutex cannot be taken twice by one thread.
void CMyAudio::StopLocked()
{
    m_playing = false;
    m_write = 0;
    m_wrap = 0;
    if (!m_buffer)
        return;
    m_buffer->SetVolume(platform::kVolumeMin);
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
}

bool CMyAudio::SetVolume(int32_t hundredthsDb)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_buffer)
        return true;
    m_volume = std::clamp(hundredthsDb, platform::kVolumeMin, platform::kVolumeMax);
    m_buffer->SetVolume(m_volume.load());
    return true;
}

uint32_t CMyAudio::WritePosition()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_write;
}

uint32_t CMyAudio::WrapPosition()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_wrap;
}

uint32_t CMyAudio::ChunkSize()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chunkSize;
}

platform::SoundBuffer* CMyAudio::Buffer()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buffer.get();
}

#include "player/PlayCtrl.h"

namespace {

// The rings take more records at the fast speeds, where frames are passed over.
int32_t RingScale(int32_t speedIndex)
{
    return speedIndex <= kNormalSpeedIndex ? 1 : speedIndex - 3;
}

}  // namespace

int PlayCtrl::PushVideo(const video_buf_t& frame, int32_t* dropped)
{
    const int32_t k = RingScale(m_speedIndex.load());
    m_videoLock.Lock();
    if (!m_flow && m_videoCount < 150 * k)
        m_flow = true;
    if (m_videoCount >= 300 * k) {
        m_flow = false;
        m_videoLock.Unlock();
        return 1;
    }
    *dropped = m_dropCount;
    m_dropCount = 0;
    m_videoRing[m_videoWriteIndex] = frame;
    m_videoWriteIndex = (m_videoWriteIndex + 1) % kVideoRingRecords;
    ++m_videoCount;
    m_videoLock.Unlock();
    return 0;
}

int PlayCtrl::PushAudio(const audio_buf_t& chunk)
{
    const int32_t k = RingScale(m_speedIndex.load());
    m_audioLock.Lock();
    if (m_audioCount >= 10 * k) {
        m_audioLock.Unlock();
        return 1;
    }
    m_audioRing[m_audioWriteIndex] = chunk;
    m_audioWriteIndex = (m_audioWriteIndex + 1) % kAudioRingRecords;
    ++m_audioCount;
    m_audioLock.Unlock();
    return 0;
}

video_buf_t* PlayCtrl::PopVideo(video_buf_t* destination, int32_t n)
{
    m_videoLock.Lock();
    if (m_videoCount == 0) {
        m_videoLock.Unlock();
        return nullptr;
    }
    for (int32_t taken = 0; taken <= n && m_videoCount > 0; ++taken) {
        *destination = m_videoRing[m_videoReadIndex];
        m_videoReadIndex = (m_videoReadIndex + 1) % kVideoRingRecords;
        --m_videoCount;
        // A file's first frame is never passed over.
        if (destination->frameNumber == 0)
            break;
    }
    // The frame taken last is still to be shown: the reader may write only up to its start.
    m_videoRead = static_cast<size_t>(destination->data - m_videoArea.get());
    m_dropCount += n;
    m_videoLock.Unlock();
    Notify();
    return destination;
}

audio_buf_t* PlayCtrl::PopAudio(audio_buf_t* destination)
{
    m_audioLock.Lock();
    if (m_audioCount == 0) {
        m_audioLock.Unlock();
        return nullptr;
    }
    *destination = m_audioRing[m_audioReadIndex];
    m_audioReadIndex = (m_audioReadIndex + 1) % kAudioRingRecords;
    --m_audioCount;
    // The chunk may be held back for a while: the reader may write only up to its start.
    m_audioRead = static_cast<size_t>(destination->data - m_audioArea.get());
    m_audioLock.Unlock();
    Notify();
    return destination;
}

void PlayCtrl::ResetRings()
{
    m_videoLock.Lock();
    m_audioLock.Lock();
    m_videoCount = m_videoReadIndex = m_videoWriteIndex = 0;
    m_audioCount = m_audioReadIndex = m_audioWriteIndex = 0;
    m_videoRead = m_videoWrite = 0;
    m_audioRead = m_audioWrite = 0;
    m_dropCount = 0;
    m_audioLock.Unlock();
    m_videoLock.Unlock();
}

int32_t PlayCtrl::VideoCount()
{
    m_videoLock.Lock();
    const int32_t count = m_videoCount;
    m_videoLock.Unlock();
    return count;
}

int32_t PlayCtrl::AudioCount()
{
    m_audioLock.Lock();
    const int32_t count = m_audioCount;
    m_audioLock.Unlock();
    return count;
}

bool PlayCtrl::RingsEmpty()
{
    return VideoCount() == 0 && AudioCount() == 0;
}

#include <algorithm>
#include <numeric>

#include "base/LibTrace.h"
#include "player/PlayCtrl.h"
#include "platform/core/Tick.h"

namespace {

constexpr int kRateHistory = 20;

// Whether a frame or chunk of up to headroom bytes may be read at the write position without
// reaching the data the consumer has not taken yet.
bool AreaHasRoom(size_t read, size_t write, size_t headroom)
{
    return read <= write || read - write > headroom;
}

}  // namespace

// Reads frames and audio chunks ahead into the rings, passing over frames when the consumer
// or a fast speed needs it, and goes on into the next recording of the list once the
// preloader has opened it.
void PlayCtrl::ReadAhead()
{
    auto stopAsked = [this] { return GinThread<char>::StopRequested(); };
    MediaDecoderInstance* decoder = m_readerDecoder.load();
    if (!decoder) {
        m_readerState = 2;
        return;
    }
    ResetRings();
    m_readerListIndex = m_listIndex.load();
    const bool list = m_sourceKind.load() == kSourceList;
    if (list) {
        m_preloadStatus = 1;
        GinThread<int>::StartThreadNoWait();
    }

    int32_t lastF = -1, lastWidth = -1, lastHeight = -1;
    int32_t F = 0, E = 1, H = 0;
    int32_t history[kRateHistory] = {};
    bool switchPending = false;

    for (;;) {
        // One recording.
        bool videoEnded = false, audioEnded = false;
        int32_t skip = 0, dropped = 0;
        const video_format_t* videoFormat = decoder->GetVideoFormat();
        F = decoder->GetFramesPerSecond();
        if (!videoFormat || F < 1) {
            LibTrace("PlayCtrl::ReadAhead - recording without a frame rate passed over \n");
            break;
        }
        int32_t speed = m_speedIndex.load();
        if (F != lastF || videoFormat->width != lastWidth || videoFormat->height != lastHeight) {
            lastF = F;
            lastWidth = videoFormat->width;
            lastHeight = videoFormat->height;
            E = std::max(1, static_cast<int32_t>(F / SpeedFactor(std::max(speed, kNormalSpeedIndex))));
            std::fill(std::begin(history), std::end(history), F);
            H = 0;
        }
        int32_t J = 0, K = 0;
        uint64_t measureStart = GinTickNs();
        int32_t historyPos = 0;
        int32_t countdown = K;
        int32_t P = 0, Q = 0;
        bool unmeasured = true;
        bool audioPending = false, videoPending = false;
        audio_buf_t chunk{};
        video_buf_t frame{};

        while (!stopAsked() && !(videoEnded && audioEnded)) {
            if (m_speedIndex.load() != speed) {
                speed = m_speedIndex.load();
                E = std::max(1, static_cast<int32_t>(F / SpeedFactor(std::max(speed, kNormalSpeedIndex))));
                measureStart = GinTickNs();
                unmeasured = true;
                H = 0;
            }
            const double factor = SpeedFactor(speed);

            if (!audioPending && !audioEnded && AreaHasRoom(m_audioRead.load(), m_audioWrite.load(), kAudioHeadroom)) {
                uint8_t* at = m_audioArea.get() + m_audioWrite.load();
                audio_buf_t* got = nullptr;
                // A chunk too large for the headroom is refused by the decoder and passed
                // over; a second read tells it from the end of the sound.
                for (int attempt = 0; attempt < 2 && !got; ++attempt) {
                    chunk = audio_buf_t{};
                    chunk.data = at;
                    chunk.capacity = static_cast<uint32_t>(kAudioHeadroom);
                    m_decoderLock.Lock();
                    got = decoder->ReadAudioFrameInto(&chunk);
                    m_decoderLock.Unlock();
                }
                if (got) {
                    size_t write = static_cast<size_t>(chunk.data - m_audioArea.get()) + chunk.size +
                                   static_cast<size_t>(std::max(chunk.userDataSize, 0));
                    if (write + kAudioHeadroom >= kAudioAreaBytes) {
                        WaitUntil([&] { return m_audioRead.load() > kAudioHeadroom || stopAsked(); },
                                  std::chrono::milliseconds(1));
                        write = 0;
                    }
                    m_audioWrite = write;
                    chunk.listIndex = m_readerListIndex;
                    chunk.source = decoder;
                    audioPending = true;
                } else {
                    audioEnded = true;
                }
            }

            if (!videoPending && !videoEnded && AreaHasRoom(m_videoRead.load(), m_videoWrite.load(), kVideoHeadroom)) {
                frame = video_buf_t{};
                frame.data = m_videoArea.get() + m_videoWrite.load();
                frame.capacity = static_cast<uint32_t>(kVideoHeadroom);
                m_decoderLock.Lock();
                const int32_t before = decoder->GetCurrentFrame();
                video_buf_t* got = decoder->ReadVideoFrameInto(&frame, skip);
                const int32_t after = decoder->GetCurrentFrame();
                m_decoderLock.Unlock();
                if (got) {
                    P = frame.frameNumber;
                    if (Q == 0)
                        Q = P;
                    size_t write = static_cast<size_t>(frame.data - m_videoArea.get()) + frame.size;
                    if (write + kVideoHeadroom >= kVideoAreaBytes) {
                        WaitUntil([&] { return m_videoRead.load() > kVideoHeadroom || stopAsked(); },
                                  std::chrono::milliseconds(1));
                        write = 0;
                    }
                    m_videoWrite = write;
                    frame.listIndex = m_readerListIndex;
                    frame.source = decoder;
                    videoPending = true;
                } else if (after > before) {
                    // The decoder passed over a frame too large for the headroom.
                    LibTrace("PlayCtrl::ReadAhead - frame %d dropped: larger than %u bytes \n", after - 1,
                             static_cast<unsigned>(kVideoHeadroom));
                } else {
                    videoEnded = true;
                }
            }

            skip = 0;
            if (audioPending && PushAudio(chunk) == 0)
                audioPending = false;

            const uint64_t now = GinTickNs();
            m_videoLock.Lock();
            const bool flow = m_flow;
            m_videoLock.Unlock();
            if (!flow) {
                measureStart = now;
                Q = P;
            }
            const int64_t elapsed = static_cast<int64_t>((now - measureStart) / factor / 1000000.0);
            if (elapsed > 1000) {
                history[historyPos] = static_cast<int32_t>((P - Q) / (static_cast<double>(elapsed) / 1000.0));
                historyPos = (historyPos + 1) % kRateHistory;
                int32_t avg = std::accumulate(std::begin(history), std::end(history), 0) / kRateHistory;
                const int32_t s = VideoCount() / E;
                if (s < 8)
                    avg += s - 10;
                avg = std::max(avg, 10);
                J = 0;
                K = 0;
                if (avg < F / 2)
                    J = F / avg + 1;
                else if (avg < F)
                    K = F / (F - avg);
                countdown = K;
                measureStart = now;
                Q = P;
                unmeasured = false;
            }

            if (videoPending && PushVideo(frame, &dropped) == 0) {
                if (speed > kNormalSpeedIndex && K > 0) {
                    if (--countdown <= 0) {
                        skip = 1;
                        countdown = K;
                    }
                } else if (J > 0) {
                    skip = J;
                }
                videoPending = false;
            }

            m_readerState = 1;
            if (m_fileSwitched.load() != 0) {
                if (list) {
                    m_preloadStatus = 1;
                    GinThread<int>::StartThread();
                }
                m_fileSwitched = 0;
                switchPending = false;
            }

            skip += J;
            if (VideoCount() > E) {
                // More than a second ahead: read on, but give the consumer the processor.
                platform::SleepMs(1);
            } else {
                if (!unmeasured && H == 0)
                    H = speed > kNormalSpeedIndex ? static_cast<int32_t>(1 / factor) - 1 : 0;
                skip += dropped;
                dropped = 0;
            }
            skip += H;
        }

        if (switchPending) {
            WaitUntil([&] { return m_fileSwitched.load() != 0 || stopAsked(); });
            if (stopAsked())
                break;
            m_fileSwitched = 0;
            m_preloadStatus = 1;
            GinThread<int>::StartThread();
            switchPending = false;
        }
        if (stopAsked() || !list)
            break;

        // Both streams ended: go on into the next recording once the preloader has it.
        bool next = false;
        for (;;) {
            WaitUntil([&] { return m_preloadStatus.load() <= 0 || stopAsked(); });
            if (stopAsked())
                break;
            if (m_preloadStatus.load() == 0) {
                m_preloadStatus = -1;
                const int32_t spare = 1 - m_currentSlot.load();
                if (m_slots[spare]->GetTotalFrames() <= 0)
                    break;
                switchPending = true;
                decoder = m_slots[spare];
                m_readerDecoder = decoder;
                m_readerListIndex = m_slotListIndex[spare].load();
                next = true;
                break;
            }
            // The entry after the current one failed to open: skip it.
            const int32_t last = static_cast<int32_t>(ListSize()) - 1;
            int32_t index = m_listIndex.load();
            if (m_repeat.load()) {
                if (m_repeatFirst.load() == m_repeatLast.load())
                    break;
                WaitUntil([&] { return RingsEmpty() || stopAsked(); }, std::chrono::milliseconds(1));
                index = index < m_repeatLast.load() ? index + 1 : m_repeatFirst.load();
            } else {
                if (index >= last)
                    break;
                WaitUntil([&] { return RingsEmpty() || stopAsked(); }, std::chrono::milliseconds(1));
                ++index;
            }
            if (stopAsked())
                break;
            m_listIndex = index;
            int zero = 0;
            OnEvent(kPlayEventTotalFrames, &zero);
            OnEvent(kPlayEventListIndex, &index);
            m_preloadStatus = 1;
            GinThread<int>::StartThread();
        }
        if (!next)
            break;
    }

    WaitUntil([&] { return RingsEmpty() || stopAsked(); }, std::chrono::milliseconds(1));
    if (m_preloadStatus.load() != 0 && GinThread<int>::IsAlive())
        GinThread<int>::StopThread();
    m_preloadStatus = -1;
    m_readerState = 2;
    Notify();
}

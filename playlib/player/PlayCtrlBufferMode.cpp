#include <algorithm>
#include <cstdlib>

#include "base/LibTrace.h"
#include "player/PlayCtrl.h"

namespace {

int64_t NowNs()
{
    return static_cast<int64_t>(GinTickNs());
}

// Where the loop goes next.
enum class Step { Loop, Restart, Reinit, End };

}  // namespace

// The play-mode thread: takes frames and audio chunks from the rings at their time, lets the
// picture follow the sound, drops late frames, performs seeks and speed changes and changes
// to the next recording once the reader has begun reading it.
void PlayCtrl::ProcessBufferMode()
{
    auto stopAsked = [this] { return GinThread<PlayCtrl>::StopRequested(); };
    LibTrace("ProcessBufferMode() Start , file index %d .. \n", m_listIndex.load());
    OnEvent(kPlayEventStarted, nullptr);

    // The record most recently taken from the video ring.
    int32_t lastNumber = 0;
    MediaDecoderInstance* lastSource = nullptr;
    video_buf_t frame{};
    audio_buf_t chunk{};
    bool haveFrame = false, haveAudio = false;
    bool firstAudio = false, audioWait = false;
    m_fileSwitched = 0;

    auto takeFrame = [&](int32_t drop) {
        if (!PopVideo(&frame, drop))
            return false;
        lastNumber = frame.frameNumber;
        lastSource = frame.source;
        return true;
    };

    Step step = Step::Restart;
    while (step != Step::End) {
        if (step == Step::Restart) {
            m_readerDecoder = m_current.load();
            m_readerState = 0;
            if (!GinThread<char>::StartThread())
                break;
            WaitUntil([&] { return m_readerState.load() != 0; });
            PauseFor(200);
            haveAudio = false;
            haveFrame = takeFrame(0);
        }
        MediaDecoderInstance* current = m_current.load();
        m_frameDuration = static_cast<int64_t>(current->GetFrameDurationNs());
        const int64_t frameMs = m_frameDuration / 1000000;
        const int32_t total = current->GetTotalFrames();
        const int32_t fps = current->GetFramesPerSecond();
        bool noVideo = false;
        int32_t drop = 0;
        int32_t speed = m_speedIndex.load();
        double factor = SpeedFactor(speed);
        if (haveFrame) {
            OnVideoFrame(&frame);
            m_t0 = NowNs() - static_cast<int64_t>(frame.timeStamp * factor);
            haveFrame = false;
        }

        step = Step::Loop;
        while (step == Step::Loop) {
            if (m_readerState.load() != 1) {
                step = Step::End;
                break;
            }
            if (m_seekPending.load() != 0) {
                LibTrace("PlayCtrl::ProcessBufferMode() Seek to %d \n", m_seekPosition.load());
                GinThread<char>::StopThread();
                int reached = std::max(current->SeekVideoAligned(m_seekPosition.load()), 0);
                m_seekPosition = reached;
                OnEvent(kPlayEventPosition, &reached);
                m_seekPending = 0;
                step = Step::Restart;
                break;
            }
            if (m_speedChanged.exchange(0) != 0) {
                speed = m_speedIndex.load();
                factor = SpeedFactor(speed);
                if (takeFrame(drop))
                    haveFrame = true;
                m_t0 = NowNs() - static_cast<int64_t>(frame.timeStamp * factor);
                m_seekPosition = lastNumber;
                OnEvent(kPlayEventSpeed, &speed);
                if (speed == kNormalSpeedIndex) {
                    // Sound and picture start again in step.
                    GinThread<char>::StopThread();
                    m_seekPosition = std::max(current->SeekVideoAligned(m_seekPosition.load()), 0);
                    step = Step::Restart;
                    break;
                }
            }

            if (!haveAudio)
                haveAudio = PopAudio(&chunk) != nullptr;
            if (!haveFrame)
                haveFrame = takeFrame(drop);

            if (haveFrame && frame.frameNumber == 0 && m_fileSwitched.load() == 0) {
                if (m_readerDecoder.load() != m_current.load()) {
                    ChangeToNextFile();
                    firstAudio = false;
                    step = Step::Reinit;
                    break;
                }
                m_t0 = NowNs() - static_cast<int64_t>(frame.timeStamp * factor);
            }

            int64_t now = NowNs() - m_t0;
            if (haveAudio) {
                audio_buf_t offer = chunk;
                if (speed != kNormalSpeedIndex)
                    offer.data = nullptr;  // no sound away from normal speed; user data still goes
                int32_t latency = 0;
                if (chunk.source == lastSource) {
                    const double audioTime = chunk.timeStamp * factor;
                    const int64_t lead = static_cast<int64_t>(audioTime - now);
                    m_aDelay = lead / std::max<int64_t>(1, static_cast<int64_t>(factor * 1000000));
                    const bool early = lead >= 2500000000.0 * factor;
                    if (!early && !(audioWait && now * factor < audioTime)) {
                        const int result = OnAudioFrame(&offer, &latency);
                        if (result == 0) {
                            if (speed == kNormalSpeedIndex) {
                                // The picture follows the sound: the clock moves by the
                                // difference between the sound queued and the chunk's lead.
                                const int64_t diff = latency - m_aDelay;
                                m_t0 += diff * 1000000;
                                if (std::llabs(diff) > 300) {
                                    m_seekPosition = lastNumber;
                                    m_seekPending = 1;
                                    LibTrace("Audio drift ~~~~~~~~ %lld , latency %d , a_delay %lld , sync a/v \n",
                                             static_cast<long long>(diff), latency, static_cast<long long>(m_aDelay));
                                }
                            }
                            haveAudio = false;
                            audioWait = false;
                        } else if (result == -1) {
                            if (now * factor > audioTime)
                                haveAudio = false;
                            audioWait = true;
                        }
                    }
                } else if (!firstAudio) {
                    // The next recording's first sound, offered while this one's picture still
                    // plays, so that the sound runs on without a gap. Once taken it is done: a
                    // chunk is never played twice.
                    if (OnAudioFrame(&offer, &latency) == 0) {
                        const int64_t timeLeft = (total - lastNumber) * m_frameDuration / 1000000;
                        if (latency > timeLeft - 500)
                            LibTrace("MyAudio first audio ok, latency %d ,video time left %lld , tf %d , vf %d \n",
                                     latency, static_cast<long long>(timeLeft), total, lastNumber);
                        else
                            LibTrace("MyAudio first audio wait, latency %d ,video time left %lld , tf %d , vf %d \n",
                                     latency, static_cast<long long>(timeLeft), total, lastNumber);
                        haveAudio = false;
                    }
                    firstAudio = true;
                }
            }

            now = NowNs() - m_t0;
            int64_t wait = 0;
            if (haveFrame) {
                wait = static_cast<int64_t>(frame.timeStamp * factor) - now;
                if (wait > 0) {
                    drop = 0;
                    noVideo = false;
                } else {
                    const int64_t period = std::max<int64_t>(1, static_cast<int64_t>(m_frameDuration * factor));
                    int64_t late = -wait / period;
                    if (noVideo && frame.frameNumber > 1 && late > (fps / 2) / factor) {
                        m_seekPosition = lastNumber;
                        m_seekPending = 1;
                        LibTrace("PlayCtrl::ProcessBufferMode - drop == %lld after No Video Sync \n",
                                 static_cast<long long>(late));
                    }
                    late = std::min<int64_t>(late, 1 - static_cast<int64_t>(-1 / factor));
                    drop = static_cast<int32_t>(late);
                    noVideo = false;
                }
            }
            if (wait > 1000000)
                PauseFor(wait / 2000000);

            if (haveFrame) {
                if (OnVideoFrame(&frame) == 0)
                    haveFrame = false;
            } else {
                LibTrace("PlayCtrl::ProcessBufferMode - @@@@@@@@@@@@@ No Video DATA @@@@@@@@@@@@@ \n");
                PauseFor(static_cast<int64_t>(frameMs * factor));
                noVideo = true;
            }

            if (stopAsked() || m_playState.load() != kPlayStatePlaying) {
                if (m_playState.load() == kPlayStatePaused) {
                    GinThread<char>::StopThread();
                    m_current.load()->SeekVideo(lastNumber + 1);
                }
                step = Step::End;
            }
        }
    }

    // End handling.
    GinThread<char>::StopThread();
    m_readerState = 0;
    // A seek that came too late for this run must not block the next one.
    m_seekPending = 0;
    switch (m_playState.load()) {
    case kPlayStatePlaying:
        m_playState = kPlayStateStopped;
        OnEvent(kPlayEventListEnd, nullptr);
        SeekVideo(0);
        ShowNextFrame(m_current.load());
        SeekVideo(0);
        LibTrace("PlayCtrl::ProcessBufferMode END \n");
        break;
    case kPlayStatePaused:
        OnEvent(kPlayEventPaused, nullptr);
        LibTrace("PlayCtrl::ProcessBufferMode PAUSE \n");
        break;
    case kPlayStateStopped:
        OnEvent(kPlayEventStopped, nullptr);
        SeekVideo(0);
        ShowNextFrame(m_current.load());
        SeekVideo(0);
        LibTrace("PlayCtrl::ProcessBufferMode STOP \n");
        break;
    default: break;
    }
}

#include <algorithm>
#include <cstdlib>

#include "base/LibTrace.h"
#include "player/PlayCtrl.h"
#include "player/PlayPass.h"

namespace {

// Before the reader's first frames, the play-mode thread waits this long for the rings to fill.
constexpr int64_t kReaderStartMs = 200;
// A sound chunk this far ahead of the play clock is kept for later, in ns at normal speed.
constexpr double kEarlySoundNs = 2500000000.0;
// A drift between sound and picture beyond this many milliseconds makes both start again in step.
constexpr int64_t kDriftLimitMs = 300;
// The next recording's first sound is traced as well in time when this many milliseconds of the
// current picture are left.
constexpr int64_t kFirstSoundMarginMs = 500;
constexpr int64_t kNsPerMs = 1000000;

int64_t NowNs()
{
    return static_cast<int64_t>(GinTickNs());
}

}  // namespace

bool PlayCtrl::PlayStopAsked() const
{
    return m_playThread.StopRequested();
}

// The play-mode thread: takes frames and audio chunks from the rings at their time, lets the
// picture follow the sound, drops late frames, performs seeks and speed changes and changes
// to the next recording once the reader has begun reading it.
void PlayCtrl::ProcessBufferMode()
{
    LibTrace("ProcessBufferMode() Start , file index %d .. \n", m_listIndex.load());
    OnEvent(kPlayEventStarted, nullptr);
    PlayPass pass;
    m_fileSwitched = 0;
    PlayStep step = PlayStep::Restart;
    while (step != PlayStep::End) {
        if (step == PlayStep::Restart && !RestartReader(pass))
            break;
        BeginRecordingPlay(pass);
        do {
            step = PlayOneFrame(pass);
        } while (step == PlayStep::Continue);
    }
    EndPlaying(pass);
}

bool PlayCtrl::TakeFrame(PlayPass& pass, int32_t drop)
{
    if (!PopVideo(&pass.frame, drop))
        return false;
    pass.lastNumber = pass.frame.frameNumber;
    pass.lastSource = pass.frame.source;
    return true;
}

void PlayCtrl::ResetClockTo(const PlayPass& pass)
{
    m_t0 = NowNs() - static_cast<int64_t>(pass.frame.timeStamp * pass.factor);
}

// Starts the reader on the current decoder's position and takes its first frame; false when
// the reader cannot start.
bool PlayCtrl::RestartReader(PlayPass& pass)
{
    m_readerDecoder = m_current.load();
    m_readerState = 0;
    if (!m_readerThread.Start())
        return false;
    WaitUntil([&] { return m_readerState.load() != 0; });
    PauseFor(kReaderStartMs);
    pass.haveAudio = false;
    pass.haveFrame = TakeFrame(pass, 0);
    return true;
}

// Takes up the current recording's timing and shows the frame at hand, from which the play
// clock runs.
void PlayCtrl::BeginRecordingPlay(PlayPass& pass)
{
    pass.current = m_current.load();
    m_frameDuration = static_cast<int64_t>(pass.current->GetFrameDurationNs());
    pass.frameMs = m_frameDuration / kNsPerMs;
    pass.total = pass.current->GetTotalFrames();
    pass.fps = pass.current->GetFramesPerSecond();
    pass.noVideo = false;
    pass.drop = 0;
    pass.speed = m_speedIndex.load();
    pass.factor = SpeedFactor(pass.speed);
    if (pass.haveFrame) {
        OnVideoFrame(&pass.frame);
        pass.shownAt = NowNs();
        ResetClockTo(pass);
        pass.haveFrame = false;
    }
}

PlayCtrl::PlayStep PlayCtrl::PlayOneFrame(PlayPass& pass)
{
    if (m_readerState.load() != 1)
        return PlayStep::End;
    if (m_seekPending.load() != 0)
        return Seek(pass);
    if (m_speedChanged.exchange(0) != 0 && ChangePlaySpeed(pass) == PlayStep::Restart)
        return PlayStep::Restart;

    if (!pass.haveAudio)
        pass.haveAudio = PopAudio(&pass.chunk) != nullptr;
    if (!pass.haveFrame)
        pass.haveFrame = TakeFrame(pass, pass.drop);
    if (pass.haveFrame && pass.frame.frameNumber == 0 && m_fileSwitched.load() == 0) {
        if (m_readerDecoder.load() != m_current.load()) {
            HoldShownFrame(pass);
            ChangeToNextFile();
            pass.firstAudio = false;
            return PlayStep::Reinit;
        }
        ResetClockTo(pass);
    }

    FeedSound(pass);
    PaceFrame(pass);
    ShowFrame(pass);

    if (PlayStopAsked() || m_playState.load() != kPlayStatePlaying) {
        if (m_playState.load() == kPlayStatePaused) {
            m_readerThread.Stop();
            m_current.load()->SeekVideo(pass.lastNumber + 1);
        }
        return PlayStep::End;
    }
    return PlayStep::Continue;
}

PlayCtrl::PlayStep PlayCtrl::Seek(PlayPass& pass)
{
    LibTrace("PlayCtrl::ProcessBufferMode() Seek to %d \n", m_seekPosition.load());
    m_readerThread.Stop();
    int reached = std::max(pass.current->SeekVideoAligned(m_seekPosition.load()), 0);
    m_seekPosition = reached;
    OnEvent(kPlayEventPosition, &reached);
    m_seekPending = 0;
    return PlayStep::Restart;
}

// The clock takes the new speed from the frame at hand; back at normal speed, sound and picture
// start again in step from there.
PlayCtrl::PlayStep PlayCtrl::ChangePlaySpeed(PlayPass& pass)
{
    pass.speed = m_speedIndex.load();
    pass.factor = SpeedFactor(pass.speed);
    if (TakeFrame(pass, pass.drop))
        pass.haveFrame = true;
    ResetClockTo(pass);
    OnEvent(kPlayEventSpeed, &pass.speed);
    if (pass.speed != kNormalSpeedIndex)
        return PlayStep::Continue;
    m_readerThread.Stop();
    pass.current->SeekVideoAligned(pass.lastNumber);
    return PlayStep::Restart;
}

void PlayCtrl::FeedSound(PlayPass& pass)
{
    if (!pass.haveAudio)
        return;
    audio_buf_t offer = pass.chunk;
    if (pass.speed != kNormalSpeedIndex)
        offer.data = nullptr;  // no sound away from normal speed; user data still goes
    if (pass.chunk.source == pass.lastSource)
        OfferSoundInStep(pass, offer);
    else if (!pass.firstAudio)
        OfferNextRecordingSound(pass, offer);
}

// Offers the chunk at its time; at normal speed the picture follows the sound: the clock moves
// by the difference between the sound queued and the chunk's lead.
void PlayCtrl::OfferSoundInStep(PlayPass& pass, audio_buf_t& offer)
{
    const int64_t now = NowNs() - m_t0;
    const double audioTime = pass.chunk.timeStamp * pass.factor;
    const int64_t lead = static_cast<int64_t>(audioTime - now);
    m_aDelay = lead / std::max<int64_t>(1, static_cast<int64_t>(pass.factor * kNsPerMs));
    const bool early = lead >= kEarlySoundNs * pass.factor;
    if (early || (pass.audioWait && now * pass.factor < audioTime))
        return;
    int32_t latency = 0;
    const int result = OnAudioFrame(&offer, &latency);
    if (result == 0) {
        if (pass.speed == kNormalSpeedIndex)
            FollowSoundClock(pass, latency);
        pass.haveAudio = false;
        pass.audioWait = false;
    } else if (result == -1) {
        if (now * pass.factor > audioTime)
            pass.haveAudio = false;
        pass.audioWait = true;
    }
}

void PlayCtrl::FollowSoundClock(const PlayPass& pass, int32_t latency)
{
    const int64_t diff = latency - m_aDelay;
    m_t0 += diff * kNsPerMs;
    if (std::llabs(diff) > kDriftLimitMs) {
        RequestSeek(pass.lastNumber);
        LibTrace("Audio drift ~~~~~~~~ %lld , latency %d , a_delay %lld , sync a/v \n", static_cast<long long>(diff),
                 latency, static_cast<long long>(m_aDelay));
    }
}

// The next recording's first sound, offered while this one's picture still plays, so that the
// sound runs on without a gap. Once taken it is done: a chunk is never played twice.
void PlayCtrl::OfferNextRecordingSound(PlayPass& pass, audio_buf_t& offer)
{
    int32_t latency = 0;
    if (OnAudioFrame(&offer, &latency) == 0) {
        const int64_t timeLeft = (pass.total - pass.lastNumber) * m_frameDuration / kNsPerMs;
        if (latency > timeLeft - kFirstSoundMarginMs)
            LibTrace("MyAudio first audio ok, latency %d ,video time left %lld , tf %d , vf %d \n", latency,
                     static_cast<long long>(timeLeft), pass.total, pass.lastNumber);
        else
            LibTrace("MyAudio first audio wait, latency %d ,video time left %lld , tf %d , vf %d \n", latency,
                     static_cast<long long>(timeLeft), pass.total, pass.lastNumber);
        pass.haveAudio = false;
    }
    pass.firstAudio = true;
}

// Waits for the frame's time, or counts the frames to drop when it is late; a picture far
// behind after a gap in the video makes both streams start again in step.
void PlayCtrl::PaceFrame(PlayPass& pass)
{
    const int64_t now = NowNs() - m_t0;
    int64_t wait = 0;
    if (pass.haveFrame) {
        wait = static_cast<int64_t>(pass.frame.timeStamp * pass.factor) - now;
        if (wait > 0) {
            pass.drop = 0;
        } else {
            const int64_t period = std::max<int64_t>(1, static_cast<int64_t>(m_frameDuration * pass.factor));
            int64_t late = -wait / period;
            if (pass.noVideo && pass.frame.frameNumber > 1 && late > (pass.fps / 2) / pass.factor) {
                RequestSeek(pass.lastNumber);
                LibTrace("PlayCtrl::ProcessBufferMode - drop == %lld after No Video Sync \n",
                         static_cast<long long>(late));
            }
            late = std::min<int64_t>(late, 1 - static_cast<int64_t>(-1 / pass.factor));
            pass.drop = static_cast<int32_t>(late);
        }
        pass.noVideo = false;
    }
    if (wait > kNsPerMs)
        PauseFor(wait / (2 * kNsPerMs));
}

void PlayCtrl::ShowFrame(PlayPass& pass)
{
    if (pass.haveFrame) {
        if (OnVideoFrame(&pass.frame) == 0) {
            pass.haveFrame = false;
            pass.shownAt = NowNs();
        }
        return;
    }
    LibTrace("PlayCtrl::ProcessBufferMode - @@@@@@@@@@@@@ No Video DATA @@@@@@@@@@@@@ \n");
    PauseFor(static_cast<int64_t>(pass.frameMs * pass.factor));
    pass.noVideo = true;
}

void PlayCtrl::HoldShownFrame(const PlayPass& pass)
{
    if (pass.shownAt == 0)
        return;
    const int64_t until = pass.shownAt + static_cast<int64_t>(m_frameDuration * pass.factor);
    for (int64_t left = until - NowNs(); left > 0 && !ControlPending(); left = until - NowNs())
        PauseFor((left + kNsPerMs - 1) / kNsPerMs);
}

// The reader is stopped and the owner learns how the play ended: at the end of the list, after
// the last frame had its time on screen, and on a stop the first frame shows again.
void PlayCtrl::EndPlaying(const PlayPass& pass)
{
    m_readerThread.Stop();
    m_readerState = 0;
    if (m_playState.load() == kPlayStatePlaying)
        HoldShownFrame(pass);
    // A seek that came too late for this run must not block the next one.
    m_seekPending = 0;
    switch (m_playState.load()) {
    case kPlayStatePlaying:
        m_playState = kPlayStateStopped;
        OnEvent(kPlayEventListEnd, nullptr);
        ShowFirstFrame();
        LibTrace("PlayCtrl::ProcessBufferMode END \n");
        break;
    case kPlayStatePaused:
        OnEvent(kPlayEventPaused, nullptr);
        LibTrace("PlayCtrl::ProcessBufferMode PAUSE \n");
        break;
    case kPlayStateStopped:
        OnEvent(kPlayEventStopped, nullptr);
        ShowFirstFrame();
        LibTrace("PlayCtrl::ProcessBufferMode STOP \n");
        break;
    default: break;
    }
}

void PlayCtrl::ShowFirstFrame()
{
    SeekVideo(0);
    ShowNextFrame(m_current.load());
    SeekVideo(0);
}

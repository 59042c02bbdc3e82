#include <algorithm>
#include <numeric>

#include "base/LibTrace.h"
#include "player/PlayCtrl.h"
#include "player/ReadPass.h"
#include "platform/core/Tick.h"

namespace {

// How long the consumer's rate is measured before the pacing follows it, in play milliseconds.
constexpr int64_t kRateMeasureMs = 1000;
// Below this many seconds of frames in the rings, the pacing lets the reader catch up.
constexpr int32_t kLowRingSeconds = 8;
constexpr int32_t kLowRingPenalty = 10;
constexpr int32_t kLowestRate = 10;

// Whether a frame or chunk of up to headroom bytes may be read at the write position without
// reaching the data the consumer has not taken yet.
bool AreaHasRoom(size_t read, size_t write, size_t headroom)
{
    return read <= write || read - write > headroom;
}

int32_t FramesPerPlaySecond(int32_t rate, int32_t speed)
{
    return std::max(1, static_cast<int32_t>(rate / SpeedFactor(std::max(speed, kNormalSpeedIndex))));
}

}  // namespace

bool PlayCtrl::ReaderStopAsked() const
{
    return m_readerThread.StopRequested();
}

// Reads frames and audio chunks ahead into the rings, passing over frames when the consumer
// or a fast speed needs it, and goes on into the next recording of the list once the
// preloader has opened it.
void PlayCtrl::ReadAhead()
{
    ReadPass pass;
    pass.decoder = m_readerDecoder.load();
    if (!pass.decoder) {
        m_readerState = 2;
        return;
    }
    ResetRings();
    m_readerListIndex = m_listIndex.load();
    pass.list = m_sourceKind.load() == kSourceList;
    if (pass.list) {
        m_preloadStatus = 1;
        m_preloadThread.StartNoWait();
    }
    for (bool more = true; more;) {
        more =
            ReadRecording(pass) && FinishFileSwitch(pass) && !ReaderStopAsked() && pass.list && TakeNextRecording(pass);
    }
    EndReading();
}

// Reads one recording to the end of both streams; false for a recording without a frame rate.
bool PlayCtrl::ReadRecording(ReadPass& pass)
{
    if (!BeginRecordingPace(pass))
        return false;
    while (!ReaderStopAsked() && !(pass.videoEnded && pass.audioEnded))
        ReadStep(pass);
    return true;
}

bool PlayCtrl::BeginRecordingPace(ReadPass& pass)
{
    pass.videoEnded = pass.audioEnded = false;
    pass.skip = pass.dropped = 0;
    const video_format_t* videoFormat = pass.decoder->GetVideoFormat();
    pass.rate = pass.decoder->GetFramesPerSecond();
    if (!videoFormat || pass.rate < 1) {
        LibTrace("PlayCtrl::ReadAhead - recording without a frame rate passed over \n");
        return false;
    }
    pass.speed = m_speedIndex.load();
    if (pass.rate != pass.lastRate || videoFormat->width != pass.lastWidth || videoFormat->height != pass.lastHeight) {
        pass.lastRate = pass.rate;
        pass.lastWidth = videoFormat->width;
        pass.lastHeight = videoFormat->height;
        pass.framesPerSecond = FramesPerPlaySecond(pass.rate, pass.speed);
        std::fill(std::begin(pass.history), std::end(pass.history), pass.rate);
        pass.fastPassOver = 0;
    }
    pass.slowRead = pass.fastEvery = pass.countdown = 0;
    pass.measureStart = GinTickNs();
    pass.historyPos = 0;
    pass.lastRead = pass.measuredFrom = 0;
    pass.unmeasured = true;
    pass.audioPending = pass.videoPending = false;
    pass.chunk = audio_buf_t{};
    pass.frame = video_buf_t{};
    return true;
}

// One turn of the reader: a chunk and a frame read and handed to the rings, the pacing brought
// up to date.
void PlayCtrl::ReadStep(ReadPass& pass)
{
    FollowReaderSpeed(pass);
    const double factor = SpeedFactor(pass.speed);
    ReadSoundChunk(pass);
    ReadVideoFrame(pass);
    pass.skip = 0;
    if (pass.audioPending && PushAudio(pass.chunk) == 0)
        pass.audioPending = false;
    MeasureConsumerRate(pass, factor);
    PushReadFrame(pass);
    m_readerState = 1;
    TakeFileSwitch(pass);
    PlanPassOver(pass, factor);
}

void PlayCtrl::FollowReaderSpeed(ReadPass& pass)
{
    if (m_speedIndex.load() == pass.speed)
        return;
    pass.speed = m_speedIndex.load();
    pass.framesPerSecond = FramesPerPlaySecond(pass.rate, pass.speed);
    pass.measureStart = GinTickNs();
    pass.unmeasured = true;
    pass.fastPassOver = 0;
}

void PlayCtrl::ReadSoundChunk(ReadPass& pass)
{
    if (pass.audioPending || pass.audioEnded || !AreaHasRoom(m_audioRead.load(), m_audioWrite.load(), kAudioHeadroom))
        return;
    uint8_t* at = m_audioArea.get() + m_audioWrite.load();
    audio_buf_t* got = nullptr;
    // A chunk too large for the headroom is refused by the decoder and passed over; a second
    // read tells it from the end of the sound.
    for (int attempt = 0; attempt < 2 && !got; ++attempt) {
        pass.chunk = audio_buf_t{};
        pass.chunk.data = at;
        pass.chunk.capacity = static_cast<uint32_t>(kAudioHeadroom);
        m_decoderLock.Lock();
        got = pass.decoder->ReadAudioFrameInto(&pass.chunk);
        m_decoderLock.Unlock();
    }
    if (!got) {
        pass.audioEnded = true;
        return;
    }
    size_t write = static_cast<size_t>(pass.chunk.data - m_audioArea.get()) + pass.chunk.size +
                   static_cast<size_t>(std::max(pass.chunk.userDataSize, 0));
    if (write + kAudioHeadroom >= kAudioAreaBytes) {
        WaitUntil([&] { return m_audioRead.load() > kAudioHeadroom || ReaderStopAsked(); },
                  std::chrono::milliseconds(1));
        write = 0;
    }
    m_audioWrite = write;
    pass.chunk.listIndex = m_readerListIndex;
    pass.chunk.source = pass.decoder;
    pass.audioPending = true;
}

void PlayCtrl::ReadVideoFrame(ReadPass& pass)
{
    if (pass.videoPending || pass.videoEnded || !AreaHasRoom(m_videoRead.load(), m_videoWrite.load(), kVideoHeadroom))
        return;
    pass.frame = video_buf_t{};
    pass.frame.data = m_videoArea.get() + m_videoWrite.load();
    pass.frame.capacity = static_cast<uint32_t>(kVideoHeadroom);
    m_decoderLock.Lock();
    const int32_t before = pass.decoder->GetCurrentFrame();
    video_buf_t* got = pass.decoder->ReadVideoFrameInto(&pass.frame, pass.skip);
    const int32_t after = pass.decoder->GetCurrentFrame();
    m_decoderLock.Unlock();
    if (!got) {
        if (after > before) {
            // The decoder passed over a frame too large for the headroom.
            LibTrace("PlayCtrl::ReadAhead - frame %d dropped: larger than %u bytes \n", after - 1,
                     static_cast<unsigned>(kVideoHeadroom));
        } else {
            pass.videoEnded = true;
        }
        return;
    }
    pass.lastRead = pass.frame.frameNumber;
    if (pass.measuredFrom == 0)
        pass.measuredFrom = pass.lastRead;
    size_t write = static_cast<size_t>(pass.frame.data - m_videoArea.get()) + pass.frame.size;
    if (write + kVideoHeadroom >= kVideoAreaBytes) {
        WaitUntil([&] { return m_videoRead.load() > kVideoHeadroom || ReaderStopAsked(); },
                  std::chrono::milliseconds(1));
        write = 0;
    }
    m_videoWrite = write;
    pass.frame.listIndex = m_readerListIndex;
    pass.frame.source = pass.decoder;
    pass.videoPending = true;
}

// Each second of flowing play, the frames the consumer took are counted: when it falls behind
// the recording's rate, reads pass over frames so that the picture keeps its time.
void PlayCtrl::MeasureConsumerRate(ReadPass& pass, double factor)
{
    const uint64_t now = GinTickNs();
    m_videoLock.Lock();
    const bool flow = m_flow;
    m_videoLock.Unlock();
    if (!flow) {
        pass.measureStart = now;
        pass.measuredFrom = pass.lastRead;
    }
    const int64_t elapsed = static_cast<int64_t>((now - pass.measureStart) / factor / 1000000.0);
    if (elapsed <= kRateMeasureMs)
        return;
    pass.history[pass.historyPos] =
        static_cast<int32_t>((pass.lastRead - pass.measuredFrom) / (static_cast<double>(elapsed) / 1000.0));
    pass.historyPos = (pass.historyPos + 1) % ReadPass::kRateHistory;
    int32_t average = std::accumulate(std::begin(pass.history), std::end(pass.history), 0) / ReadPass::kRateHistory;
    const int32_t secondsAhead = VideoCount() / pass.framesPerSecond;
    if (secondsAhead < kLowRingSeconds)
        average += secondsAhead - kLowRingPenalty;
    average = std::max(average, kLowestRate);
    pass.slowRead = 0;
    pass.fastEvery = 0;
    if (average < pass.rate / 2)
        pass.slowRead = pass.rate / average + 1;
    else if (average < pass.rate)
        pass.fastEvery = pass.rate / (pass.rate - average);
    pass.countdown = pass.fastEvery;
    pass.measureStart = now;
    pass.measuredFrom = pass.lastRead;
    pass.unmeasured = false;
}

void PlayCtrl::PushReadFrame(ReadPass& pass)
{
    if (!pass.videoPending || PushVideo(pass.frame, &pass.dropped) != 0)
        return;
    if (pass.speed > kNormalSpeedIndex && pass.fastEvery > 0) {
        if (--pass.countdown <= 0) {
            pass.skip = 1;
            pass.countdown = pass.fastEvery;
        }
    } else if (pass.slowRead > 0) {
        pass.skip = pass.slowRead;
    }
    pass.videoPending = false;
}

// The play-mode thread changed to the recording the reader went on into: the preloader opens
// the one after it.
void PlayCtrl::TakeFileSwitch(ReadPass& pass)
{
    if (m_fileSwitched.load() == 0)
        return;
    if (pass.list) {
        m_preloadStatus = 1;
        m_preloadThread.Start();
    }
    m_fileSwitched = 0;
    pass.switchPending = false;
}

void PlayCtrl::PlanPassOver(ReadPass& pass, double factor)
{
    pass.skip += pass.slowRead;
    if (VideoCount() > pass.framesPerSecond) {
        // More than a second ahead: read on, but give the consumer the processor.
        platform::SleepMs(1);
    } else {
        if (!pass.unmeasured && pass.fastPassOver == 0)
            pass.fastPassOver = pass.speed > kNormalSpeedIndex ? static_cast<int32_t>(1 / factor) - 1 : 0;
        pass.skip += pass.dropped;
        pass.dropped = 0;
    }
    pass.skip += pass.fastPassOver;
}

// Waits for the play-mode thread to change to the recording the reader went on into; false when
// the reader is asked to stop meanwhile.
bool PlayCtrl::FinishFileSwitch(ReadPass& pass)
{
    if (!pass.switchPending)
        return true;
    WaitUntil([&] { return m_fileSwitched.load() != 0 || ReaderStopAsked(); });
    if (ReaderStopAsked())
        return false;
    m_fileSwitched = 0;
    m_preloadStatus = 1;
    m_preloadThread.Start();
    pass.switchPending = false;
    return true;
}

// Both streams ended: goes on into the next recording once the preloader has it, passing over
// entries that fail to open; false at the end of the list.
bool PlayCtrl::TakeNextRecording(ReadPass& pass)
{
    for (;;) {
        WaitUntil([&] { return m_preloadStatus.load() <= 0 || ReaderStopAsked(); });
        if (ReaderStopAsked())
            return false;
        if (m_preloadStatus.load() == 0)
            return TakePreloaded(pass);
        if (!PassOverFailedEntry())
            return false;
    }
}

bool PlayCtrl::TakePreloaded(ReadPass& pass)
{
    m_preloadStatus = -1;
    const int32_t spare = 1 - m_currentSlot.load();
    if (m_slots[spare]->GetTotalFrames() <= 0)
        return false;
    pass.switchPending = true;
    pass.decoder = m_slots[spare];
    m_readerDecoder = pass.decoder;
    m_readerListIndex = m_slotListIndex[spare].load();
    return true;
}

// The entry after the current one failed to open: once the rings are played out, the list
// moves on to the entry after it and the preloader tries that one.
bool PlayCtrl::PassOverFailedEntry()
{
    const int32_t last = static_cast<int32_t>(ListSize()) - 1;
    int32_t index = m_listIndex.load();
    if (m_repeat.load()) {
        if (m_repeatFirst.load() == m_repeatLast.load())
            return false;
        WaitUntil([&] { return RingsEmpty() || ReaderStopAsked(); }, std::chrono::milliseconds(1));
        index = index < m_repeatLast.load() ? index + 1 : m_repeatFirst.load();
    } else {
        if (index >= last)
            return false;
        WaitUntil([&] { return RingsEmpty() || ReaderStopAsked(); }, std::chrono::milliseconds(1));
        ++index;
    }
    if (ReaderStopAsked())
        return false;
    m_listIndex = index;
    int zero = 0;
    OnEvent(kPlayEventTotalFrames, &zero);
    OnEvent(kPlayEventListIndex, &index);
    m_preloadStatus = 1;
    m_preloadThread.Start();
    return true;
}

void PlayCtrl::EndReading()
{
    WaitUntil([&] { return RingsEmpty() || ReaderStopAsked(); }, std::chrono::milliseconds(1));
    if (m_preloadStatus.load() != 0 && m_preloadThread.IsAlive())
        m_preloadThread.Stop();
    m_preloadStatus = -1;
    m_readerState = 2;
    Notify();
}

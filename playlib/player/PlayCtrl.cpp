/*
 * Carries out the controls of playback: opening and closing recordings, play, pause, stop, seek,
 * speed and repeat. The controls share atomic state with the play-mode thread: they set a state or
 * a target with its flag first, then wake that thread, which acts on it in its next pass. The
 * decoders are moved directly from here only while that thread is not playing. BindDecoders must
 * come before the first open; OpenFile and SeekList both go through OpenEntry, which ends playing
 * before it reopens the current decoder.
 */
#include "player/PlayCtrl.h"

#include "base/LibTrace.h"

namespace {

// Time stamps are multiplied by the factor to get the moment a frame is due: one stamped 1 s is
// due after 5 s at index 0 and after 0.2 s at index 8.
constexpr double kSpeedFactors[kSpeedIndexCount] = {5.0, 4.0, 3.0, 2.0, 1.0, 0.5, 0.33, 0.25, 0.2};

}  // namespace

double SpeedFactor(int32_t speedIndex)
{
    // An index outside 0 to 8 counts as normal speed, so the result is never zero and PaceFrame
    // can divide by it.
    if (speedIndex < 0 || speedIndex >= kSpeedIndexCount)
        return 1.0;
    return kSpeedFactors[speedIndex];
}

// The empty parentheses zero the ring records; the data areas, about 110 MB together, stay
// uninitialised until frames are read into them.
PlayCtrl::PlayCtrl()
    : m_videoRing(new video_buf_t[kVideoRingRecords]()),
      m_audioRing(new audio_buf_t[kAudioRingRecords]()),
      m_videoArea(new uint8_t[kVideoAreaBytes]),
      m_audioArea(new uint8_t[kAudioAreaBytes])
{
}

PlayCtrl::~PlayCtrl()
{
    StopPlaying();
    // After the owner's CloseAll the current decoder is null, so nothing is closed a second time.
    if (m_current.load())
        CloseAll();
}

bool PlayCtrl::IsOpen()
{
    MediaDecoderInstance* current = m_current.load();
    // While playing, the play-mode thread may be changing the current decoder: a recording is
    // open then, and the decoder is left alone.
    if (m_playState.load() == kPlayStatePlaying)
        return current != nullptr;
    return current && current->IsOpen();
}

void PlayCtrl::Notify()
{
    {
        // The flags are set outside this lock. Taking it once keeps the wake-up from falling
        // between a waiter's check of its condition and its sleep, where it would be lost.
        std::lock_guard<std::mutex> lock(m_waitLock);
    }
    m_wake.notify_all();
}

void PlayCtrl::PauseFor(int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    std::unique_lock<std::mutex> lock(m_waitLock);
    // A control that is already pending ends the wait at once; a wake-up without one lets it go
    // on.
    m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return ControlPending(); });
}

bool PlayCtrl::ControlPending() const
{
    return m_playState.load() != kPlayStatePlaying || m_seekPending.load() != 0 || m_speedChanged.load() != 0 ||
           m_playThread.StopRequested();
}

void PlayCtrl::StopPlaying()
{
    if (m_playState.load() == kPlayStatePlaying)
        Stop();
    if (m_playThread.IsAlive()) {
        // Still running with nothing open: it must end before the decoders change.
        m_playState = kPlayStateStopped;
        Notify();
        // The reader needs no stop here: the play-mode thread stops it in EndPlaying on its way
        // out.
        m_playThread.Stop();
    }
    // The preloader works on the spare decoder, which the caller is about to close or reopen.
    m_preloadThread.Stop();
}

void PlayCtrl::ShowNextFrame(MediaDecoderInstance* decoder)
{
    if (!decoder || !decoder->IsOpen())
        return;
    video_buf_t* frame = nullptr;
    if (decoder->ReadVideoFrame(&frame, 0)) {
        frame->listIndex = m_listIndex.load();
        frame->source = decoder;
        OnVideoFrame(frame);
    }
    // The frame goes back to the decoder as soon as OnVideoFrame returns, so the owner must not
    // keep the pointer. A frame it did not take is not offered again here.
    if (frame)
        decoder->FreeVideoFrame(frame);
}

size_t PlayCtrl::ListSize()
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return m_playList.size();
}

bool PlayCtrl::ListPath(int index, std::u16string* path)
{
    // The path is copied out under the lock, because SetPlayList may replace the list right
    // afterwards.
    std::lock_guard<std::mutex> lock(m_listLock);
    if (index < 0 || static_cast<size_t>(index) >= m_playList.size())
        return false;
    *path = m_playList[static_cast<size_t>(index)].path;
    return true;
}

void PlayCtrl::BindDecoders(MediaDecoderInstance* decoder0, MediaDecoderInstance* decoder1)
{
    StopPlaying();
    if (m_current.load())
        CloseAll();
    m_slots[0] = decoder0;
    m_slots[1] = decoder1;
    m_currentSlot = 0;
    m_current = decoder0;
    // Stopped does not mean that a recording is open: Play still returns 1 until one is.
    m_playState = kPlayStateStopped;
}

void PlayCtrl::CloseAll()
{
    StopPlaying();
    for (MediaDecoderInstance* slot : m_slots) {
        if (slot)
            slot->Close();
    }
    // Unlike after CloseFile, opening now fails with kOpenNoDecoder until BindDecoders is called
    // again.
    m_current = nullptr;
    m_playState = kPlayStateNone;
}

void PlayCtrl::SetPlayList(const std::vector<ListFileInfo>& list)
{
    // An empty list is ignored and the old one stays; ClearPlayList is the way to empty it.
    if (list.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        m_playList = list;
    }
    m_sourceKind = kSourceList;
    m_listIndex = 0;
    m_repeat = false;
}

void PlayCtrl::ClearPlayList()
{
    std::lock_guard<std::mutex> lock(m_listLock);
    m_playList.clear();
}

int PlayCtrl::OpenFile(const char16_t* path)
{
    m_sourceKind = kSourceSingleFile;
    const int result = OpenEntry(path);
    m_playState = result == 0 ? kPlayStateStopped : kPlayStateNone;
    return result;
}

int PlayCtrl::SeekList(int index)
{
    std::u16string path;
    if (!ListPath(index, &path))
        return -1;
    m_sourceKind = kSourceList;
    m_listIndex = index;
    // Choosing an entry outside the repeated range ends the repeat: with range 2 to 5, entry 6
    // ends it and entry 3 does not.
    if (index < m_repeatFirst.load() || index > m_repeatLast.load())
        m_repeat = false;
    if (IsOpen())
        CloseFile();
    m_slotListIndex[m_currentSlot.load()] = index;
    const int result = OpenEntry(path.c_str());
    m_playState = result == 0 ? kPlayStateStopped : kPlayStateNone;
    return result;
}

int PlayCtrl::OpenEntry(const char16_t* path)
{
    MediaDecoderInstance* current = m_current.load();
    if (!current)
        return kOpenNoDecoder;
    StopPlaying();
    m_preloadStatus = -1;
    const int result = current->Open(path, true);
    if (result != 0)
        return result;
    const video_format_t* format = current->GetVideoFormat();
    // The decoder has opened the file by now, so each refusal from here on must close it again.
    if (!format || format->format != kVideoFormatMjpeg) {
        current->Close();
        return kOpenNotPlayable;
    }
    // Frames are timed and paced by the rate; a recording without one cannot be played.
    if (current->GetFramesPerSecond() < 1 || current->GetFrameDurationNs() == 0) {
        LibTrace("PlayCtrl::OpenEntry - recording without a frame rate refused \n");
        current->Close();
        return kOpenNotPlayable;
    }
    // The owner gets the decoder and the length before the first picture; the callers set the play
    // state only after all three.
    OnEvent(kPlayEventOpened, current);
    int total = current->GetTotalFrames();
    OnEvent(kPlayEventTotalFrames, &total);
    ShowNextFrame(current);
    return 0;
}

int PlayCtrl::Play()
{
    if (!IsOpen())
        return 1;
    if (m_playState.load() == kPlayStatePlaying)
        return 0;
    // A play-mode thread that reached the end of the list may still be showing the first frame.
    m_playThread.Stop();
    MediaDecoderInstance* current = m_current.load();
    // The reader reads on from wherever the decoder stands, so it is placed before the thread
    // starts.
    current->SeekVideoAligned(current->GetCurrentFrame());
    // Set before the start: a thread that found another state would end after its first pass.
    m_playState = kPlayStatePlaying;
    m_playThread.Start();
    return 0;
}

int PlayCtrl::Pause()
{
    if (!IsOpen() || m_playState.load() != kPlayStatePlaying)
        return 1;
    // The play-mode thread sees this, puts the decoder one past the last frame taken (120 gives
    // 121) so that Play goes on from there, and raises the paused event itself.
    m_playState = kPlayStatePaused;
    Notify();
    m_playThread.Stop();
    return 0;
}

int PlayCtrl::Stop()
{
    if (!IsOpen())
        return 1;
    const int32_t state = m_playState.load();
    if (state == kPlayStatePlaying) {
        // The stopped event and the first frame come from EndPlaying on the play-mode thread; when
        // paused no such thread runs, so the branch below does both itself.
        m_playState = kPlayStateStopped;
        Notify();
        m_playThread.Stop();
        m_preloadThread.Stop();
    } else if (state == kPlayStatePaused) {
        m_playState = kPlayStateStopped;
        OnEvent(kPlayEventStopped, nullptr);
        SeekVideo(0);
        ShowNextFrame(m_current.load());
    }
    return 0;
}

int PlayCtrl::CloseFile()
{
    if (!m_current.load())
        return -1;
    StopPlaying();
    // Both slots are closed, so a list entry opened ahead in the spare decoder is given up too.
    for (MediaDecoderInstance* slot : m_slots) {
        if (slot)
            slot->Close();
    }
    OnEvent(kPlayEventClosed, nullptr);
    return 0;
}

int PlayCtrl::SeekVideo(int frame)
{
    if (!IsOpen())
        return 1;
    if (m_playState.load() == kPlayStatePlaying) {
        // The play-mode thread takes the target when it sees the flag.
        if (!RequestSeek(frame))
            return 0;
        Notify();
        // This is the frame asked for; the one reached arrives later with kPlayEventPosition.
        return frame;
    }
    if (!ClaimSeek())
        return 0;
    MediaDecoderInstance* current = m_current.load();
    int reached = current->SeekVideo(frame);
    m_seekPosition = reached;
    OnEvent(kPlayEventPosition, &reached);
    m_seekPending = 0;
    ShowNextFrame(current);
    m_playState = kPlayStatePaused;
    return reached;
}

bool PlayCtrl::RequestSeek(int32_t frame)
{
    std::lock_guard<std::mutex> guard(m_seekLock);
    if (m_seekPending.load() != 0)
        return false;
    // The target goes in before the flag, because the play-mode thread checks the flag without
    // this lock and then reads the target.
    m_seekPosition = frame;
    m_seekPending = 1;
    return true;
}

bool PlayCtrl::ClaimSeek()
{
    std::lock_guard<std::mutex> guard(m_seekLock);
    if (m_seekPending.load() != 0)
        return false;
    // No target is stored: SeekVideo moves the decoder itself, then records the frame reached and
    // clears the flag.
    m_seekPending = 1;
    return true;
}

void PlayCtrl::SetSpeed(int index)
{
    if (index < 0 || index >= kSpeedIndexCount || index == m_speedIndex.load())
        return;
    // The index goes in before the flag: the play-mode thread clears the flag and then reads the
    // index, so the other order could lose the change.
    m_speedIndex = index;
    m_speedChanged = 1;
    Notify();
}

int PlayCtrl::SetRecurrent(int first, int last)
{
    // Limits outside the list switch repeat off: with six entries, a last of 5 is accepted and 6
    // is not. A negative value is thus a way to end the repeat.
    if (first < 0 || last < 0 || static_cast<size_t>(last) >= ListSize()) {
        m_repeat = false;
        return 0;
    }
    m_repeatFirst = first;
    m_repeatLast = last;
    // Set last, so that whoever sees repeat switched on finds the new limits in place.
    m_repeat = true;
    return 1;
}

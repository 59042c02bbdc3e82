#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "recording/MediaBuffers.h"
#include "recording/MediaDecoderInstance.h"
#include "base/GinMutex.h"
#include "base/NamedThread.h"
#include "recording/ListFileInfo.h"

// Play states.
constexpr int32_t kPlayStateNone = 0;
constexpr int32_t kPlayStatePlaying = 1;
constexpr int32_t kPlayStatePaused = 2;
constexpr int32_t kPlayStateStopped = 3;

// Source kinds.
constexpr int32_t kSourceSingleFile = 1;
constexpr int32_t kSourceList = 2;

// The engine's one play mode: frames are read ahead into rings and taken out at their time.
constexpr int32_t kPlayModeBuffer = 3;

// Events raised through OnEvent.
enum PlayEvent : int32_t {
    kPlayEventOpened = 1,  // argument: the decoder
    kPlayEventClosed = 2,
    kPlayEventStarted = 3,
    kPlayEventPaused = 4,
    kPlayEventStopped = 5,
    kPlayEventListEnd = 6,
    kPlayEventPosition = 7,     // argument: int* frame number reached
    kPlayEventTotalFrames = 8,  // argument: int* total frames (0 when a failed entry is skipped)
    kPlayEventNextFile = 9,
    kPlayEventListIndex = 10,  // argument: int* list index
    kPlayEventSpeed = 13,      // argument: int* speed index
};

// Results of OpenFile, SeekList and OpenEntry beyond the decoder's own.
constexpr int kOpenNoDecoder = -1;
constexpr int kOpenNotPlayable = -2;  // not Motion-JPEG, or less than one frame per second

constexpr int32_t kNormalSpeedIndex = 4;
constexpr int32_t kSpeedIndexCount = 9;
// How far media time is stretched at each speed index; index 4 is normal speed.
double SpeedFactor(int32_t speedIndex);

// The playback engine: plays one recording or a list of recordings through the two decoders
// its owner hands it, with play, pause, stop, seek, speed and repeat, and opens the next list
// entry ahead of time in the spare decoder so that the change of file has no gap. Its owner
// shows the frames and plays the sound through OnVideoFrame and OnAudioFrame, and learns of
// changes through OnEvent.
//
// Three threads: the play-mode thread ("wz-play") takes frames from the rings at their time, the
// reader thread ("wz-reader") reads frames ahead into the rings, the preloader ("wz-preload")
// opens the next list entry. Owners call CloseAll in their own destructor, so that no thread
// calls into them after it.
class PlayCtrl {
public:
    static constexpr int32_t kVideoRingRecords = 1500;
    static constexpr int32_t kAudioRingRecords = 50;
    static constexpr size_t kVideoAreaBytes = 104857600;
    static constexpr size_t kAudioAreaBytes = 5765760;
    // Room kept free behind the write position: a frame or chunk is read into at most this
    // much, so a larger one is refused by the decoder and dropped.
    static constexpr size_t kVideoHeadroom = 0x240000;
    static constexpr size_t kAudioHeadroom = 0x2F0C0;

    PlayCtrl();
    virtual ~PlayCtrl();
    PlayCtrl(const PlayCtrl&) = delete;
    PlayCtrl& operator=(const PlayCtrl&) = delete;

    void BindDecoders(MediaDecoderInstance* decoder0, MediaDecoderInstance* decoder1);
    void CloseAll();
    void SetPlayList(const std::vector<ListFileInfo>& list);
    void ClearPlayList();
    int OpenFile(const char16_t* path);
    int SeekList(int index);
    int Play();
    int Pause();
    int Stop();
    int CloseFile();
    int SeekVideo(int frame);
    void SetSpeed(int index);
    int SetRecurrent(int first, int last);

    int GetSpeed() const { return m_speedIndex.load(); }
    int GetPlayMode() const { return m_playMode; }
    int GetPlayState() const { return m_playState.load(); }
    int GetListIndex() const { return m_listIndex.load(); }
    // Whether a recording is open.
    bool IsOpen();

protected:
    // 0 = taken; other = not taken now (offered again later).
    virtual int OnVideoFrame(video_buf_t* frame) = 0;
    // 0 = taken, with the milliseconds of sound queued before it in latencyMs; -1 = cannot be
    // played; other = not taken now.
    virtual int OnAudioFrame(audio_buf_t* chunk, int32_t* latencyMs) = 0;
    virtual int OnEvent(int32_t type, void* argument) = 0;
    // Whether the play-mode thread still runs.
    bool PlayThreadAlive() const { return m_playThread.IsAlive(); }

private:
    // Controls.
    int OpenEntry(const char16_t* path);
    void StopPlaying();
    // Reads the decoder's next frame and hands it to OnVideoFrame, so that it shows at once.
    void ShowNextFrame(MediaDecoderInstance* decoder);
    size_t ListSize();
    bool ListPath(int index, std::u16string* path);

    // Threads.
    void ProcessBufferMode();
    void ReadAhead();
    void PreloadNext();
    void ChangeToNextFile();

    // The play-mode thread's steps.
    struct PlayPass;
    enum class PlayStep { Continue, Restart, Reinit, End };
    bool PlayStopAsked() const;
    bool TakeFrame(PlayPass& pass, int32_t drop);
    void ResetClockTo(const PlayPass& pass);
    bool RestartReader(PlayPass& pass);
    void BeginRecordingPlay(PlayPass& pass);
    PlayStep PlayOneFrame(PlayPass& pass);
    PlayStep Seek(PlayPass& pass);
    // A seek is asked for (with its target) or claimed (by a seek done at once) only while none
    // is pending; the check, the target and the flag are one step, so the user's seek and the
    // play-mode thread's resynchronisation never overwrite each other's target.
    bool RequestSeek(int32_t frame);
    bool ClaimSeek();
    PlayStep ChangePlaySpeed(PlayPass& pass);
    void FeedSound(PlayPass& pass);
    void OfferSoundInStep(PlayPass& pass, audio_buf_t& offer);
    void FollowSoundClock(const PlayPass& pass, int32_t latency);
    void OfferNextRecordingSound(PlayPass& pass, audio_buf_t& offer);
    void PaceFrame(PlayPass& pass);
    void ShowFrame(PlayPass& pass);
    // Keeps the frame on screen for its frame time at the speed in force before another
    // recording's frame or the end replaces it; a control cuts the wait short.
    void HoldShownFrame(const PlayPass& pass);
    void EndPlaying(const PlayPass& pass);
    void ShowFirstFrame();

    // The reader thread's steps.
    struct ReadPass;
    bool ReaderStopAsked() const;
    bool ReadRecording(ReadPass& pass);
    bool BeginRecordingPace(ReadPass& pass);
    void ReadStep(ReadPass& pass);
    void FollowReaderSpeed(ReadPass& pass);
    void ReadSoundChunk(ReadPass& pass);
    void ReadVideoFrame(ReadPass& pass);
    void MeasureConsumerRate(ReadPass& pass, double factor);
    void PushReadFrame(ReadPass& pass);
    void TakeFileSwitch(ReadPass& pass);
    void PlanPassOver(ReadPass& pass, double factor);
    bool FinishFileSwitch(ReadPass& pass);
    bool TakeNextRecording(ReadPass& pass);
    bool TakePreloaded(ReadPass& pass);
    bool PassOverFailedEntry();
    void EndReading();

    // Rings.
    int PushVideo(const video_buf_t& frame, int32_t* dropped);
    int PushAudio(const audio_buf_t& chunk);
    video_buf_t* PopVideo(video_buf_t* destination, int32_t n);
    audio_buf_t* PopAudio(audio_buf_t* destination);
    void ResetRings();
    int32_t VideoCount();
    int32_t AudioCount();
    bool RingsEmpty();

    // Waits until done() holds; woken by Notify and at least every few milliseconds, so that
    // the conditions may also watch flags that nothing notifies.
    template <typename Done>
    void WaitUntil(Done done, std::chrono::milliseconds step = std::chrono::milliseconds(10))
    {
        std::unique_lock<std::mutex> lock(m_waitLock);
        while (!done())
            m_wake.wait_for(lock, step);
    }
    // Sleeps up to the given time; a control (pause, stop, seek, speed) cuts it short.
    void PauseFor(int64_t milliseconds);
    bool ControlPending() const;
    void Notify();

    std::atomic<MediaDecoderInstance*> m_current{nullptr};
    std::atomic<MediaDecoderInstance*> m_readerDecoder{nullptr};
    MediaDecoderInstance* m_slots[2] = {nullptr, nullptr};
    std::atomic<int32_t> m_slotListIndex[2] = {{0}, {0}};
    std::atomic<int32_t> m_currentSlot{0};

    std::atomic<int32_t> m_sourceKind{kSourceSingleFile};
    const int32_t m_playMode = kPlayModeBuffer;
    std::atomic<int32_t> m_playState{kPlayStateNone};
    std::atomic<bool> m_repeat{false};
    std::mutex m_listLock;  // the list is replaced by a load while the threads read it
    std::vector<ListFileInfo> m_playList;
    std::atomic<int32_t> m_listIndex{0};
    std::atomic<int32_t> m_repeatFirst{0};
    std::atomic<int32_t> m_repeatLast{0};
    std::atomic<int32_t> m_speedChanged{0};
    std::atomic<int32_t> m_speedIndex{kNormalSpeedIndex};
    std::mutex m_seekLock;  // held by whoever sets the pending flag with its target
    std::atomic<int32_t> m_seekPending{0};
    std::atomic<int32_t> m_seekPosition{0};
    std::atomic<int32_t> m_preloadStatus{-1};
    std::atomic<int32_t> m_fileSwitched{0};
    std::atomic<int32_t> m_readerState{0};

    GinMutex m_audioLock;
    GinMutex m_videoLock;
    GinMutex m_decoderLock;

    // The rings hold copies of the records; the frames' bytes lie in the data areas. Counts,
    // indexes, the drop count and the flow flag are guarded by the ring locks; the area
    // positions are written by one side each (write: the reader, read: the play-mode thread).
    std::unique_ptr<video_buf_t[]> m_videoRing;
    std::unique_ptr<audio_buf_t[]> m_audioRing;
    int32_t m_videoCount = 0, m_videoReadIndex = 0, m_videoWriteIndex = 0;
    int32_t m_audioCount = 0, m_audioReadIndex = 0, m_audioWriteIndex = 0;
    std::unique_ptr<uint8_t[]> m_videoArea;
    std::unique_ptr<uint8_t[]> m_audioArea;
    std::atomic<size_t> m_videoRead{0}, m_videoWrite{0};
    std::atomic<size_t> m_audioRead{0}, m_audioWrite{0};
    int32_t m_dropCount = 0;
    bool m_flow = false;

    // The play-mode thread's timing, all in its own hands.
    int64_t m_t0 = 0;             // clock origin, ns: the play clock is GinTickNs() - m_t0
    int64_t m_frameDuration = 0;  // ns
    int64_t m_aDelay = 0;         // ms the sound chunk at hand lies ahead of the play clock

    int32_t m_readerListIndex = 0;  // the reader thread's own
    std::mutex m_waitLock;
    std::condition_variable m_wake;

    // Last, so that they end before anything they use goes.
    NamedThread m_playThread{"wz-play", [this] { ProcessBufferMode(); }};
    NamedThread m_readerThread{"wz-reader", [this] { ReadAhead(); }};
    NamedThread m_preloadThread{"wz-preload", [this] { PreloadNext(); }};
};

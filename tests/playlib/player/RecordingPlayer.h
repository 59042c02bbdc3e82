#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "recording/AVIDec.h"
#include "card/DiskFileIO.h"
#include "player/PlayCtrl.h"

namespace playertest {

// One thing the engine handed its owner, in the order it came.
struct Handed {
    enum Kind { Video, Audio, Event } kind;
    int64_t at;                  // ms of the monotonic clock when it came
    int32_t number;              // video: frame number; audio: chunk second; event: type
    int64_t value;               // event: the pointed-to value (7, 8, 10, 13); audio: 1 when it had sound;
                                 // video: the first byte (-1 for none)
    int32_t listIndex;           // video and audio
    std::vector<uint8_t> bytes;  // video and audio data, when at most kKeptBytes
    bool uniform = false;        // video: every byte equal to the first
    size_t size = 0;             // video and audio: bytes handed
};

constexpr size_t kKeptBytes = 65536;

// A player whose outputs record what they are handed. The sound output acts like a device
// playing one second per chunk in real time, so the latencies it reports are true ones.
class RecordingPlayer : public PlayCtrl {
public:
    // Plays through its own two AVI readers unless it is given decoders.
    explicit RecordingPlayer(MediaDecoderInstance* decoder0 = nullptr, MediaDecoderInstance* decoder1 = nullptr);
    ~RecordingPlayer() override;

    std::vector<Handed> Log();
    std::vector<Handed> Frames();
    std::vector<Handed> Chunks();
    // Waits up to timeoutMs for an entry matching the predicate; true when one came.
    bool WaitFor(const std::function<bool(const Handed&)>& match, int64_t timeoutMs = 10000);
    bool WaitForEvent(int32_t type, int64_t timeoutMs = 10000);
    void ClearLog();
    // Waits until the play-mode thread has ended; true when it did within the time.
    bool WaitIdle(int64_t timeoutMs = 10000);

protected:
    int OnVideoFrame(video_buf_t* frame) override;
    int OnAudioFrame(audio_buf_t* chunk, int32_t* latencyMs) override;
    int OnEvent(int32_t type, void* argument) override;

private:
    void Add(Handed entry);

    DiskFileIO m_file0, m_file1;
    AVIDec m_decoder0{&m_file0}, m_decoder1{&m_file1};
    std::mutex m_lock;
    std::condition_variable m_added;
    std::vector<Handed> m_log;
    int64_t m_soundEnd = 0;  // ms when the sound queued so far has played
};

int64_t NowMs();

}  // namespace playertest

/*
 * Turns everything the player hands to its outputs into a log that tests can read and wait on. The
 * three output callbacks each build one entry and pass it to Add, which appends it under the lock
 * and wakes the waiters. Readers take copies of the log, so they can inspect it while playback
 * goes on adding entries.
 */
#include "RecordingPlayer.h"

#include <algorithm>

#include "platform/core/Tick.h"

namespace playertest {

int64_t NowMs()
{
    return static_cast<int64_t>(platform::TickCount64());
}

RecordingPlayer::RecordingPlayer(MediaDecoderInstance* decoder0, MediaDecoderInstance* decoder1)
{
    // The given decoders are used only as a pair; with either one null, both built-in readers are
    // bound.
    if (decoder0 && decoder1)
        BindDecoders(decoder0, decoder1);
    else
        BindDecoders(&m_decoder0, &m_decoder1);
}

RecordingPlayer::~RecordingPlayer()
{
    // Closing happens here because the log, the lock and the built-in decoders are destroyed
    // before the base destructor runs, and callbacks would no longer reach these overrides.
    CloseAll();
}

void RecordingPlayer::Add(Handed entry)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_log.push_back(std::move(entry));
    }
    // Notifying after the lock is released lets a woken waiter take it at once.
    m_added.notify_all();
}

int RecordingPlayer::OnVideoFrame(video_buf_t* frame)
{
    Handed entry{Handed::Video, NowMs(), frame->frameNumber, 0, frame->listIndex, {}};
    const uint8_t* begin = frame->data;
    const uint8_t* end = begin + frame->size;
    entry.size = static_cast<size_t>(frame->size);
    entry.value = entry.size ? *begin : -1;
    // An empty frame counts as uniform, and begin is not dereferenced for it.
    entry.uniform = std::all_of(begin, end, [&](uint8_t b) { return b == *begin; });
    if (entry.size <= kKeptBytes)
        entry.bytes.assign(begin, end);
    Add(std::move(entry));
    return 0;
}

int RecordingPlayer::OnAudioFrame(audio_buf_t* chunk, int32_t* latencyMs)
{
    const int64_t now = NowMs();
    std::vector<uint8_t> bytes;
    if (!chunk->data) {
        // Nothing to play: like the player's sound output, taken without queuing sound.
        Add({Handed::Audio, now, static_cast<int32_t>(chunk->timeStamp / 1000000000), 0, chunk->listIndex, {}});
        return 0;
    }
    bytes.assign(chunk->data, chunk->data + chunk->size);
    // A device that has run dry starts again from now. Chunks at 5000 and 5200 ms report latencies
    // of 0 and 800, and the sound then ends at 7000; a chunk at 7500 reports 0 again.
    m_soundEnd = std::max(m_soundEnd, now);
    *latencyMs = static_cast<int32_t>(m_soundEnd - now);
    m_soundEnd += 1000;
    Add({Handed::Audio, now, static_cast<int32_t>(chunk->timeStamp / 1000000000), 1, chunk->listIndex,
         std::move(bytes)});
    return 0;
}

int RecordingPlayer::OnEvent(int32_t type, void* argument)
{
    int64_t value = 0;
    // The argument is read as an int just for these four types; other events log 0. The value is
    // copied now, so the log does not depend on the pointer later.
    if (argument && (type == kPlayEventPosition || type == kPlayEventTotalFrames || type == kPlayEventListIndex ||
                     type == kPlayEventSpeed))
        value = *static_cast<int*>(argument);
    Add({Handed::Event, NowMs(), type, value, 0, {}});
    return 0;
}

std::vector<Handed> RecordingPlayer::Log()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_log;
}

std::vector<Handed> RecordingPlayer::Frames()
{
    std::vector<Handed> out;
    for (const Handed& h : Log())
        if (h.kind == Handed::Video)
            out.push_back(h);
    return out;
}

std::vector<Handed> RecordingPlayer::Chunks()
{
    std::vector<Handed> out;
    for (const Handed& h : Log())
        if (h.kind == Handed::Audio)
            out.push_back(h);
    return out;
}

// The whole log is searched, so an entry logged before the call also matches; call ClearLog first
// to wait for a new one. The predicate runs with the lock held and must not call Log or other
// methods that take it.
bool RecordingPlayer::WaitFor(const std::function<bool(const Handed&)>& match, int64_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_added.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return std::any_of(m_log.begin(), m_log.end(), match); });
}

bool RecordingPlayer::WaitForEvent(int32_t type, int64_t timeoutMs)
{
    return WaitFor([type](const Handed& h) { return h.kind == Handed::Event && h.number == type; }, timeoutMs);
}

bool RecordingPlayer::WaitIdle(int64_t timeoutMs)
{
    const int64_t until = NowMs() + timeoutMs;
    // This polls because the end of the thread adds no log entry that could wake a waiter.
    while (PlayThreadAlive()) {
        if (NowMs() > until)
            return false;
        platform::SleepMs(5);
    }
    return true;
}

void RecordingPlayer::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_log.clear();
}

}  // namespace playertest

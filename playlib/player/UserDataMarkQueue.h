#pragma once

#include <array>
#include <cstdint>
#include <mutex>

// The user-data marks of the audio chunks handed to the sound output, waiting for the video to
// reach their time. Audio runs ahead of video, so marks queue up; when the queue is full the
// oldest mark is dropped (and traced) to make room, never overwritten unseen.
class UserDataMarkQueue {
public:
    static constexpr size_t kCapacity = 256;

    struct Mark {
        int64_t timeNs;
        uint32_t value;
    };

    void Push(int64_t timeNs, uint32_t value);
    // The oldest mark when its time has come (at or before timeNs), taken out of the queue.
    bool TakeDue(int64_t timeNs, Mark* mark);
    void Clear();
    size_t Count();

private:
    std::mutex m_lock;
    std::array<Mark, kCapacity> m_marks{};
    size_t m_read = 0;
    size_t m_count = 0;
};

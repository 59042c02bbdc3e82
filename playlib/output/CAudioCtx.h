#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/MyThread.h"
#include "output/CDSoundCtx.h"
#include "platform/ui/UiTypes.h"

class WZCtrl;
class CABuffer2;

// The audio context of one controller channel: the channel's idle sound ring. It plays
// nothing of a recording; the player's sound goes through CMyAudio. Init and Stop may come
// from different threads, so the ring is taken under a lock.
class CAudioCtx : public CMyThread, public CDSoundCtx {
public:
    explicit CAudioCtx(WZCtrl* controller);
    ~CAudioCtx() override;

    // Opens the device and the ring when missing; true when the ring exists. The platform's
    // sound is not tied to a window; the window is the channel's display window.
    bool Init(platform::HWND window);
    // Stops the thread (waiting up to the given time) and stops, rewinds and releases the ring.
    int Stop(uint32_t milliseconds) override;
    // The thread has nothing to do.
    uint32_t Run() override;
    // Keeps the queue, readies the ring, starts it playing round and starts the thread; false
    // when there is no ring or the thread does not start.
    virtual bool Setup(platform::HWND window, CABuffer2* queue);

    WZCtrl* Controller() const { return m_controller; }
    CABuffer2* Queue() const { return m_queue; }
    bool HasBuffer();
    bool IsBufferPlaying();

private:
    void ReleaseBuffer();

    WZCtrl* const m_controller;
    CABuffer2* m_queue = nullptr;
    std::mutex m_lock;
    std::unique_ptr<platform::SoundBuffer> m_buffer;  // guarded by m_lock
};

/*
 * Keeps a sound ring playing for a channel, with m_lock guarding the ring and the device. Setup
 * creates both through Init, starts playback and then a thread that ends at once. Stop waits for
 * the thread before it releases the ring but keeps the device, which goes in the destructor.
 */
#include "output/CAudioCtx.h"

#include "base/LibTrace.h"
#include "platform/core/Event.h"

CAudioCtx::CAudioCtx(WZCtrl* controller) : CMyThread("wz-audio"), m_controller(controller) {}

CAudioCtx::~CAudioCtx()
{
    CMyThread::Stop(platform::kInfinite);
    std::lock_guard<std::mutex> guard(m_lock);
    ReleaseBuffer();
    ReleaseDevice();
}

bool CAudioCtx::Init(platform::HWND)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!CreateDevice()) {
        LibTrace("CAudioCtx: can't create DirectSound Object...\n");
        return false;
    }
    if (!m_buffer)
        m_buffer = CreateStreamBuffer();
    return m_buffer != nullptr;
}

int CAudioCtx::Stop(uint32_t milliseconds)
{
    const int result = CMyThread::Stop(milliseconds);
    std::lock_guard<std::mutex> guard(m_lock);
    ReleaseBuffer();
    return result;
}

uint32_t CAudioCtx::Run()
{
    return 0;
}

bool CAudioCtx::Setup(platform::HWND window, CABuffer2* queue)
{
    m_queue = queue;
    if (!Init(window))
        return false;
    {
        // Taken only now because Init locks m_lock itself, and std::mutex is not recursive.
        std::lock_guard<std::mutex> guard(m_lock);
        m_buffer->Play();
    }
    return Start();
}

bool CAudioCtx::HasBuffer()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buffer != nullptr;
}

bool CAudioCtx::IsBufferPlaying()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buffer && m_buffer->IsPlaying();
}

// The caller must hold m_lock. Calling it without a ring is harmless.
void CAudioCtx::ReleaseBuffer()
{
    if (!m_buffer)
        return;
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
    m_buffer.reset();
}

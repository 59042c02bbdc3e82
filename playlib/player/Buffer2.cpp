/*
 * Keeps a page-allocated staging block and a queue of frame records, with one lock over both and
 * an event that holds back a pusher. Alloc leaves the queue closed, Open lets records in, and Wake
 * closes it again. Push hands the record to the subclass's Enqueue and, when the wait flag is set
 * and Full says so, sleeps until Pop, Wake or Flush sets the event.
 */
#include "player/Buffer2.h"

#include <mutex>

#include "base/LibTrace.h"
#include "platform/core/PageBuffer.h"

CBuffer2::~CBuffer2()
{
    platform::FreePages(m_block);
}

// Frees the old block first, so pointers to it from Open or GetBlock are dead after this call,
// even when the new allocation fails.
bool CBuffer2::Alloc(int32_t size, int32_t growth, int32_t waitFlag)
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    platform::FreePages(m_block);
    m_block = size > 0 ? static_cast<uint8_t*>(platform::AllocPages(static_cast<size_t>(size))) : nullptr;
    m_blockSize = m_block ? size : 0;
    m_evn_sync.Reset();
    m_eventReady = true;
    // Minus one in either marker makes Push refuse records; Open sets both to 0.
    m_markers[0] = m_markers[1] = -1;
    m_waitFlag = waitFlag;
    m_growth = growth;
    m_frames.clear();
    return m_block != nullptr;
}

void CBuffer2::Wake()
{
    {
        std::lock_guard<platform::CriticalSection> guard(m_section);
        m_markers[0] = m_markers[1] = -1;
        m_frames.clear();
    }
    if (m_waitFlag)
        m_evn_sync.Set();
}

int32_t CBuffer2::GetWaitFlag()
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    return m_waitFlag;
}

int32_t CBuffer2::GetCount()
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    return static_cast<int32_t>(m_frames.size());
}

int32_t CBuffer2::GetGrowth()
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    return m_growth;
}

bool CBuffer2::Open(_frame_t& frame, bool emptyQueue)
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    m_markers[0] = m_markers[1] = 0;
    frame.fdata = m_block;
    frame.fsize = 0;
    frame.ftype = 0;
    frame.ftime = 0;
    if (emptyQueue)
        m_frames.clear();
    return m_block != nullptr;
}

bool CBuffer2::ResetInto(_frame_t& frame)
{
    return Open(frame, true);
}

bool CBuffer2::OpenInto(_frame_t& frame)
{
    return Open(frame, false);
}

// True means the queue was open, not that the record was kept: Enqueue may drop it or empty the
// queue.
bool CBuffer2::Push(const _frame_t& frame)
{
    bool wait = false;
    {
        std::lock_guard<platform::CriticalSection> guard(m_section);
        if (m_markers[0] == -1 || m_markers[1] == -1)
            return false;
        Enqueue(frame);
        wait = m_waitFlag && Full();
    }
    // The wait is outside the lock; inside, it would keep Pop from taking the lock and so from
    // setting the event.
    if (wait) {
        LibTrace("%s", WaitTrace());
        m_evn_sync.Wait(platform::kInfinite);
    }
    return true;
}

bool CBuffer2::Pop(_frame_t& frame)
{
    bool popped = false;
    {
        std::lock_guard<platform::CriticalSection> guard(m_section);
        if (m_frames.empty()) {
            frame.fdata = nullptr;
            frame.ftype = 0;
            if (ClearsSizeOnEmptyPop())
                frame.fsize = 0;
        } else {
            frame = m_frames.front();
            m_frames.pop_front();
            // A record queued without data is removed too, yet reported as false.
            popped = frame.fdata != nullptr;
        }
    }
    if (m_waitFlag && m_eventReady)
        m_evn_sync.Set();
    return popped;
}

uint8_t* CBuffer2::GetBlock()
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    return m_block;
}

// Unlike Wake, this leaves the markers alone, so pushes are still accepted, and it sets the event
// whatever the wait flag.
void CBuffer2::Flush()
{
    std::lock_guard<platform::CriticalSection> guard(m_section);
    m_frames.clear();
    m_evn_sync.Set();
}

void CVBuffer2::Enqueue(const _frame_t& frame)
{
    if (frame.ftype != 16 && frame.ftype != 32)
        return;
    m_frames.push_back(frame);
    // With the limit at 3600, the 3600th record makes Full true; if the pusher does not wait, the
    // 3601st empties the queue, itself included.
    if (static_cast<int32_t>(m_frames.size()) > m_frameLimit)
        m_frames.clear();
}

bool CVBuffer2::Full() const
{
    return static_cast<int32_t>(m_frames.size()) >= m_frameLimit;
}

const char* CVBuffer2::WaitTrace() const
{
    return "VideoBuffer:WaitForSingleObject(m_evn_sync, INFINITE)\n";
}

void CABuffer2::Enqueue(const _frame_t& frame)
{
    if (static_cast<int32_t>(m_frames.size()) < kMaxQueued) {
        m_frames.push_back(frame);
        return;
    }
    // With 120 queued, the next record is dropped along with them, and the queue starts again from
    // 0.
    LibTrace("clear audio buffer: %d\n", static_cast<int>(m_frames.size()));
    m_frames.clear();
}

bool CABuffer2::Full() const
{
    return static_cast<int32_t>(m_frames.size()) >= kMaxQueued;
}

const char* CABuffer2::WaitTrace() const
{
    return "CABuffer2:WaitForSingleObject(m_evn_sync, INFINITE)\n";
}

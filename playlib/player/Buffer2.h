#pragma once

#include <cstdint>
#include <deque>

#include "recording/FrameRecord.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/Event.h"

// A channel's frame buffer: one large block that the media player uses as the staging area for
// the data it hands to the channel's output, and a queue of frame records. The queue is closed
// (pushes refused) until ResetInto or OpenInto and again after Wake.
class CBuffer2 {
public:
    CBuffer2() = default;
    virtual ~CBuffer2();
    CBuffer2(const CBuffer2&) = delete;
    CBuffer2& operator=(const CBuffer2&) = delete;

    // (Re)allocates the block and readies the event; true when both exist.
    virtual bool Alloc(int32_t size, int32_t growth, int32_t waitFlag);
    // Closes the queue, empties it and releases a pusher that waits.
    virtual void Wake();
    virtual int32_t GetWaitFlag();
    virtual int32_t GetCount();
    virtual int32_t GetGrowth();
    // Opens the queue, empties it and points the record at the block start; false without a block.
    virtual bool ResetInto(_frame_t& frame);
    // As ResetInto, keeping what is queued.
    virtual bool OpenInto(_frame_t& frame);
    virtual bool Push(const _frame_t& frame);
    // The oldest record; false (with the record's data and type cleared) when none came out.
    virtual bool Pop(_frame_t& frame);
    virtual uint8_t* GetBlock();
    // Empties the queue and releases a pusher that waits.
    void Flush();
    int32_t BlockSize() const { return m_blockSize; }

protected:
    // What the two kinds differ in: which records they queue and how many.
    virtual void Enqueue(const _frame_t& frame) = 0;
    // True when a pusher (with the wait flag set) should wait for a pop.
    virtual bool Full() const = 0;
    virtual const char* WaitTrace() const = 0;
    virtual bool ClearsSizeOnEmptyPop() const { return false; }

    std::deque<_frame_t> m_frames;

private:
    bool Open(_frame_t& frame, bool emptyQueue);

    platform::CriticalSection m_section;
    platform::Event m_evn_sync{false, false};
    bool m_eventReady = false;
    int32_t m_waitFlag = 0;
    uint8_t* m_block = nullptr;
    int32_t m_blockSize = 0;
    int32_t m_markers[2] = {-1, -1};
    int32_t m_growth = 0;
};

// The video buffer: queues only records of the types 16 and 32, and empties itself when it
// holds more than its frame limit.
class CVBuffer2 : public CBuffer2 {
public:
    ~CVBuffer2() override = default;
    void SetFrameLimit(int32_t limit) { m_frameLimit = limit; }
    int32_t FrameLimit() const { return m_frameLimit; }

protected:
    void Enqueue(const _frame_t& frame) override;
    bool Full() const override;
    const char* WaitTrace() const override;

private:
    int32_t m_frameLimit = 3600;
};

// The audio buffer: queues while fewer than 120 records are queued, else empties itself.
class CABuffer2 : public CBuffer2 {
public:
    static constexpr int32_t kMaxQueued = 120;
    ~CABuffer2() override = default;

protected:
    void Enqueue(const _frame_t& frame) override;
    bool Full() const override;
    const char* WaitTrace() const override;
    bool ClearsSizeOnEmptyPop() const override { return true; }
};

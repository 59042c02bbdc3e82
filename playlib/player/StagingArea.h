#pragma once

#include <cstddef>
#include <cstdint>

#include "recording/FrameRecord.h"

class CBuffer2;

// A channel frame buffer's block used as a ring for the copies of the frames (or sound chunks)
// handed to the channel's output: each copy starts where the last one ended and the position
// returns to the block start once it lies at or past wrapAt. A copy that would run past the
// block's end starts at the block start instead, and one larger than the block is refused.
class StagingArea {
public:
    explicit StagingArea(size_t wrapAt) : m_wrapAt(wrapAt) {}

    // Takes the buffer's block, pointing the record at its start; false when it has none.
    bool Bind(CBuffer2& buffer, _frame_t& record);
    bool Bound() const { return m_buffer != nullptr; }
    // Where the bytes were copied, or null when no block is bound or they do not fit in it.
    uint8_t* Copy(const uint8_t* bytes, size_t size);

private:
    CBuffer2* m_buffer = nullptr;
    size_t m_offset = 0;
    size_t m_wrapAt;
};

/*
 * Packs copies of frame or sound bytes into a block borrowed from a channel buffer; Copy returns
 * null until Bind has succeeded.
 */
#include "player/StagingArea.h"

#include <cstring>

#include "player/Buffer2.h"
#include "base/LibTrace.h"

bool StagingArea::Bind(CBuffer2& buffer, _frame_t& record)
{
    if (!buffer.ResetInto(record) || !buffer.GetBlock() || buffer.BlockSize() <= 0)
        return false;
    m_buffer = &buffer;
    m_offset = 0;
    return true;
}

uint8_t* StagingArea::Copy(const uint8_t* bytes, size_t size)
{
    if (!m_buffer)
        return nullptr;
    const size_t blockSize = static_cast<size_t>(m_buffer->BlockSize());
    if (size > blockSize) {
        LibTrace("MediaPlayCtrl - a frame of %zu bytes does not fit the staging area of %zu bytes \n", size, blockSize);
        return nullptr;
    }
    // In a block of 100 bytes with the offset at 80, a copy of 30 starts at 0, replacing what lay
    // there.
    if (m_offset + size > blockSize)
        m_offset = 0;
    uint8_t* at = m_buffer->GetBlock() + m_offset;
    if (size)
        std::memcpy(at, bytes, size);
    m_offset += size;
    if (m_offset >= m_wrapAt)
        m_offset = 0;
    return at;
}

/*
 * Keeps the marks in a fixed ring, described by the oldest mark's index and a count that change
 * together under one mutex.
 */
#include "player/UserDataMarkQueue.h"

#include "base/LibTrace.h"

void UserDataMarkQueue::Push(int64_t timeNs, uint32_t value)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_count == kCapacity) {
        LibTrace("MediaPlayCtrl::OnAudioFrame - user data mark queue full, mark %u dropped \n", m_marks[m_read].value);
        m_read = (m_read + 1) % kCapacity;
        --m_count;
    }
    // With m_read at 255 and two marks held, the new one goes to (255 + 2) % 256 = 1.
    m_marks[(m_read + m_count) % kCapacity] = {timeNs, value};
    ++m_count;
}

bool UserDataMarkQueue::TakeDue(int64_t timeNs, Mark* mark)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Only the oldest mark is tested, so a mark pushed later waits behind it even if its time is
    // earlier.
    if (m_count == 0 || m_marks[m_read].timeNs > timeNs)
        return false;
    *mark = m_marks[m_read];
    m_read = (m_read + 1) % kCapacity;
    --m_count;
    return true;
}

void UserDataMarkQueue::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_read = 0;
    m_count = 0;
}

size_t UserDataMarkQueue::Count()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_count;
}

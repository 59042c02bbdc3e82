/*
 * Hands out snapshot names and remembers the last one, each access under the same lock.
 */
#include "picture/SnapshotNaming.h"

#include "platform/core/Text.h"

SnapshotNaming& SnapshotNaming::Get()
{
    static SnapshotNaming naming;
    return naming;
}

std::u16string SnapshotNaming::NextName(const std::u16string& path, const std::u16string& stamp, int64_t frameTime)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The flag keeps a first frame time of 0 from matching the initial value. Times 5, 5, 5, 6
    // give no suffix, "-1", "-2" and no suffix.
    if (m_haveTime && frameTime == m_lastTime) {
        ++m_sequence;
        return path + stamp + u"-" + platform::ToUtf16(std::to_string(m_sequence)) + u".jpg";
    }
    m_haveTime = true;
    m_lastTime = frameTime;
    m_sequence = 0;
    return path + stamp + u".jpg";
}

void SnapshotNaming::SetLastName(const std::u16string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lastName = name;
}

std::u16string SnapshotNaming::LastName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastName;
}

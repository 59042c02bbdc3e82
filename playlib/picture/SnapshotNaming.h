#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// The library-wide memory of snapshots: the name of the last file written (shown in the
// notice) and the frame time and sequence number that tell two snapshots of the same second
// apart. Snapshots are taken on the player's thread and, when asked for at once, on the
// caller's thread, so all of it is kept under one lock.
class SnapshotNaming {
public:
    static SnapshotNaming& Get();

    // The frame file's name for a snapshot with the notice: path + stamp + ".jpg" for a new
    // frame time, path + stamp + "-N" + ".jpg" for the Nth further one of the same time.
    std::u16string NextName(const std::u16string& path, const std::u16string& stamp, int64_t frameTime);

    void SetLastName(const std::u16string& name);
    std::u16string LastName() const;

private:
    SnapshotNaming() = default;

    mutable std::mutex m_lock;
    std::u16string m_lastName;
    bool m_haveTime = false;
    int64_t m_lastTime = 0;
    int32_t m_sequence = 0;
};

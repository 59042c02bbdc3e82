#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// A memory file system of a few KiB or MiB, mounted for the test's life, that a test fills to
// see how a program takes a full disk. Mounting needs the right to mount; where the test has
// none, Mounted() is false and the caller skips what needs it.
class SmallFileSystem {
public:
    explicit SmallFileSystem(uint64_t kib)
    {
        std::filesystem::create_directories(Path());
        const std::string command = "PATH=\"$PATH:/usr/sbin:/sbin\"; mount -t tmpfs -o size=" + std::to_string(kib) +
                                    "k tmpfs '" + Path() + "' >/dev/null 2>&1";
        m_mounted = std::system(command.c_str()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            m_mounted = std::system(("umount '" + Path() + "' >/dev/null 2>&1").c_str()) != 0;
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string Path() const { return m_dir.File("volume"); }
    std::string File(const std::string& name) const { return Path() + "/" + name; }
    // Fills what room is left with a file of zeros.
    bool Fill() const
    {
        return std::system(("dd if=/dev/zero of='" + File("filler") + "' bs=4k >/dev/null 2>&1; test -s '" +
                            File("filler") + "'")
                               .c_str()) == 0;
    }

private:
    TempDir m_dir;
    bool m_mounted = false;
};

}  // namespace testsupport

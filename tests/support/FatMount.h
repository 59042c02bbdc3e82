#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// A small FAT volume made by mkfs.fat and mounted through a loop device for the test's life.
// Mounting needs the right to mount; where the test has none, Mounted() is false and the caller
// skips what needs the volume.
class FatMount {
public:
    FatMount()
    {
        const std::string image = m_dir.File("fat.img");
        std::filesystem::create_directories(Path());
        const std::string command = "PATH=\"$PATH:/usr/sbin:/sbin\"; truncate -s 4M '" + image + "' && mkfs.fat '" +
                                    image + "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + Path() +
                                    "' >/dev/null 2>&1";
        m_mounted = std::system(command.c_str()) == 0;
    }
    ~FatMount()
    {
        if (m_mounted)
            m_mounted = std::system(("umount '" + Path() + "' >/dev/null 2>&1").c_str()) != 0;
    }
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string Path() const { return m_dir.File("volume"); }
    std::string File(const std::string& name) const { return Path() + "/" + name; }

private:
    TempDir m_dir;
    bool m_mounted = false;
};

}  // namespace testsupport

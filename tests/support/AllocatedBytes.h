#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testsupport {

// A sparse image's content as one text: its size, then each allocated extent's offset and
// bytes. Two equal texts mean byte-identical images; holes read as zeros either way, so only
// what the file system holds is read, and a 4 GiB card costs no more than its written sectors.
inline std::string AllocatedBytes(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    const off_t size = lseek(fd, 0, SEEK_END);
    std::string content = "size " + std::to_string(size) + "\n";
    off_t data = lseek(fd, 0, SEEK_DATA);
    while (data >= 0 && data < size) {
        const off_t hole = lseek(fd, data, SEEK_HOLE);
        const off_t end = hole < 0 ? size : hole;
        content += "at " + std::to_string(data) + "\n";
        std::string bytes(static_cast<size_t>(end - data), '\0');
        if (pread(fd, bytes.data(), bytes.size(), data) != static_cast<ssize_t>(bytes.size()))
            content += "unreadable\n";
        content += bytes;
        data = lseek(fd, end, SEEK_DATA);
    }
    close(fd);
    return content;
}

}  // namespace testsupport

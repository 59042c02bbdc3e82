/*
 * Keeps one input file at a fixed path, truncated and refilled by each Write, and removes its
 * folder at the end.
 */
#include "support/InputFile.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/core/Text.h"
#include "support/ScratchFolder.h"

namespace fuzz {

InputFile::InputFile(const std::string& name) : m_folder(MakeScratchFolder()), m_path(m_folder + "/" + name)
{
    m_widePath = platform::ToUtf16(m_path);
}

InputFile::~InputFile()
{
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

bool InputFile::Write(const uint8_t* data, size_t size)
{
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        // A write may take fewer bytes than asked, so the loop resumes at done; an error leaves
        // done short of size.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == size;
}

}  // namespace fuzz

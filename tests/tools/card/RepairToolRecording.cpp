/*
 * Runs the command-line tools with their output captured for searching, and patches or reads raw
 * bytes of a card image at absolute offsets.
 */
#include "RepairToolRecording.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

namespace repairtool {

testsupport::ToolRun RunTimed(const std::string& tool, const std::string& arguments)
{
    // Error text is merged into the output, so Has finds it too; a hung tool is ended after 300
    // seconds.
    return testsupport::RunCommandLine("timeout 300 " + std::string(ONDRA_BIN_DIR) + "/" + tool + " " + arguments +
                                       " 2>&1");
}

bool Has(const testsupport::ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

bool WriteImage(const std::string& image, uint64_t at, const void* bytes, size_t count)
{
    // Without O_CREAT or O_TRUNC, a missing image fails and the bytes around the write stay.
    const int fd = ::open(image.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::pwrite(fd, bytes, count, static_cast<off_t>(at)) == static_cast<ssize_t>(count);
    if (fd >= 0)
        ::close(fd);
    return written;
}

bool Write32(const std::string& image, uint64_t at, uint32_t value)
{
    return WriteImage(image, at, &value, sizeof(value));
}

uint32_t Read32(const std::string& image, uint64_t at)
{
    std::ifstream in(image, std::ios::binary);
    // Stays 0 when the image cannot be opened, just like a stored 0.
    uint32_t value = 0;
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(&value), sizeof(value));
    return value;
}

}  // namespace repairtool

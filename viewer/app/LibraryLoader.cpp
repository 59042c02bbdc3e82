#include "app/LibraryLoader.h"

#include "api/LibraryExportBinding.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Writes the image into a new anonymous memory file; -1 with the reason on failure.
int MemoryFileWith(const uint8_t* image, size_t size, std::string* error)
{
    const int fd = memfd_create("WZPlayLib", MFD_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot make a memory file for the library: ") + std::strerror(errno);
        return -1;
    }
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, image + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = std::string("cannot write the library into memory: ") + std::strerror(errno);
            close(fd);
            return -1;
        }
        written += static_cast<size_t>(n);
    }
    return fd;
}

}  // namespace

bool LibraryLoader::Load(const uint8_t* image, size_t size, LibraryExportTable* table, std::string* error)
{
    *table = LibraryExportTable{};
    if (!image || size == 0) {
        *error = "the program carries no library";
        return false;
    }
    const int fd = MemoryFileWith(image, size, error);
    if (fd < 0)
        return false;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // The mapping stays until the process ends: the library's static objects are destroyed at
    // exit, after everything the program made through it.
    // The memory file stays open as long as the process: the dynamic loader knows a library
    // by the path it was opened from, so a later load through a reused descriptor number would
    // be handed the earlier library.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = dlerror();
        *error = std::string("the library cannot be started: ") + (reason ? reason : "unknown reason");
        close(fd);
        return false;
    }
    if (!BindLibraryExports(handle, table, error)) {
        *table = LibraryExportTable{};
        dlclose(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

void LibraryLoader::Unload()
{
    if (!m_handle)
        return;
    dlclose(m_handle);
    m_handle = nullptr;
}

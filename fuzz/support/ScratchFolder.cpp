/*
 * Hands out scratch folders that stay apart between processes by process id, and within one by an
 * atomic counter. Each request first sweeps the chosen parent for folders whose process has ended.
 */
#include "support/ScratchFolder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

namespace {

constexpr char kPrefix[] = "ondra-fuzz-";

std::filesystem::path Parent()
{
    std::error_code error;
    const std::filesystem::path shared = "/dev/shm";
    if (std::filesystem::is_directory(shared, error) && ::access(shared.c_str(), W_OK) == 0)
        return shared;
    return std::filesystem::temp_directory_path();
}

void RemoveStaleFolders(const std::filesystem::path& parent)
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(parent, error)) {
        const std::string name = item.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        // The sizeof counts the closing null, hence the minus one; strtol stops at the dash, so
        // "ondra-fuzz-4242-0" gives 4242.
        const long pid = std::strtol(name.c_str() + sizeof(kPrefix) - 1, nullptr, 10);
        // Signal 0 only probes for the process. A failure with EPERM means it exists under another
        // user, so ESRCH alone permits removal.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(item.path(), error);
    }
}

}  // namespace

std::string MakeScratchFolder()
{
    static std::atomic<int> count{0};
    const std::filesystem::path parent = Parent();
    RemoveStaleFolders(parent);
    const std::filesystem::path folder =
        parent / (kPrefix + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

bool KeepSeed(bool made, const std::string& file, const std::string& seed, const std::string& folder)
{
    std::error_code error;
    if (made) {
        std::filesystem::copy_file(file, seed, std::filesystem::copy_options::overwrite_existing, error);
        made = !error;
    }
    // Must follow the copy when the file lies in this folder; a failed removal leaves the result
    // unchanged.
    std::filesystem::remove_all(folder, error);
    return made;
}

}  // namespace fuzz

/*
 * Judges a folder by its file status and answers with the reason to refuse it, or an empty string;
 * a file's path is judged by its parent folder.
 */
#include "platform/core/OutputFolder.h"

#include <filesystem>

namespace platform {

std::string OutputFolderRefusal(const std::string& folder)
{
    namespace fs = std::filesystem;
    if (folder.empty())
        return {};
    std::error_code failure;
    const fs::file_status status = fs::status(folder, failure);
    if (fs::is_directory(status))
        return {};
    if (fs::exists(status))
        return folder + " is not a folder";
    return "the folder " + folder + " does not exist; make it first (mkdir -p " + folder + ")";
}

std::string OutputFileFolderRefusal(const std::string& path)
{
    // A bare name has an empty parent path, which the check above accepts.
    return OutputFolderRefusal(std::filesystem::path(path).parent_path().string());
}

}  // namespace platform

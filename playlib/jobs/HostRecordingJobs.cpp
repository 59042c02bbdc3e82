/*
 * Deletes files or makes them writable, one path at a time through a shared loop. Each job hands
 * the loop an action; a false result is logged and remembered, and the loop goes on. One failure
 * thus makes the job Failed even though other files were changed.
 */
#include "jobs/HostRecordingJobs.h"

#include <filesystem>
#include <system_error>

#include "base/LibTrace.h"
#include "platform/core/Text.h"

namespace {

namespace fs = std::filesystem;

template <typename Action>
GroupJobResult ForEachPath(const std::vector<std::u16string>& paths, GroupJobRange range,
                           const GroupJobCallbacks& callbacks, Action action)
{
    if (paths.empty())
        return GroupJobResult::Failed;
    bool ok = true;
    for (int i = range.first; i < range.first + range.count; ++i) {
        // A stop keeps the result so far: Done when no path has failed yet, even with paths left
        // over.
        if (!callbacks.Running())
            break;
        if (i < 0 || static_cast<size_t>(i) >= paths.size())
            continue;
        const std::string path = platform::ToUtf8(paths[static_cast<size_t>(i)]);
        if (!action(fs::path(path))) {
            LibTrace("CSourceBoxCtx - %s could not be changed \n", path.c_str());
            ok = false;
        }
    }
    return ok ? GroupJobResult::Done : GroupJobResult::Failed;
}

}  // namespace

GroupJobResult DeleteHostRecordings(const std::vector<std::u16string>& paths, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    return ForEachPath(paths, range, callbacks, [](const fs::path& path) {
        std::error_code error;
        // For a path that does not exist, remove returns false without an error, so a missing file
        // counts as a failure.
        return fs::remove(path, error) && !error;
    });
}

GroupJobResult UnlockHostRecordings(const std::vector<std::u16string>& paths, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    return ForEachPath(paths, range, callbacks, [](const fs::path& path) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error)
            return false;
        if ((status.permissions() & fs::perms::owner_write) != fs::perms::none)
            return true;
        // The add option keeps the other permission bits; without it owner write would replace
        // them all.
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
        return !error;
    });
}

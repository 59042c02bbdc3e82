#include "CardArgument.h"

#include "RecordingFileCause.h"
#include "platform/core/File.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a path that is neither a folder nor able to hold a card names instead.
std::string NotACardKind(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "it is a FIFO (named pipe), not a card image file or a block device";
    if (S_ISCHR(mode))
        return "it is a character device, not a card image file or a block device";
    if (S_ISSOCK(mode))
        return "it is a socket, not a card image file or a block device";
    return "it is neither a card image file nor a block device";
}

}  // namespace

std::optional<platform::DriveInfo> ResolveCard(const std::string& path)
{
    platform::DriveTable& table = platform::DriveTable::Instance();
    if (const auto device = table.ByDevicePath(path))
        return device;
    // An image the user may not read is no card for this run (the library would only ask for
    // the superuser's rights).
    if (!platform::FileExists(path) || platform::IsDirectory(path) || access(path.c_str(), R_OK) != 0)
        return std::nullopt;
    // An empty file holds no card to read: the library would blame an unreadable disk.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0)
        return std::nullopt;
    return table.RegisterImage(path);
}

std::string NoCardReason(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        const int failure = errno;
        platform::SetLastError(platform::ErrorFromErrno(failure));
        return "cannot open " + path + ": " + std::strerror(failure);
    }
    if (!S_ISDIR(status.st_mode) && access(path.c_str(), R_OK) != 0) {
        const int failure = errno;
        platform::SetLastError(platform::kErrorNone);
        return "cannot open " + path + ": " + std::strerror(failure);
    }
    if (S_ISDIR(status.st_mode)) {
        platform::SetLastError(platform::ErrorFromErrno(EISDIR));
        return "cannot use " + path + " as a card: " + std::strerror(EISDIR);
    }
    // The kind of file is the whole reason: no system call failed.
    platform::SetLastError(platform::kErrorNone);
    if (S_ISREG(status.st_mode) && status.st_size == 0)
        return "cannot use " + path + " as a card: it is " + kEmptyFileCause;
    return "cannot use " + path + " as a card: " + NotACardKind(status.st_mode);
}

std::string DriveFacts(const platform::DriveInfo& drive)
{
    std::string facts = std::string(1, drive.letter) + ": is " + drive.devicePath;
    struct stat status {};
    if (stat(drive.devicePath.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        facts += status.st_size == 0 ? std::string(" (") + kEmptyFileCause + ")"
                                     : " (" + std::to_string(status.st_size) + " bytes)";
    return facts;
}

std::u16string DriveText(const platform::DriveInfo& drive)
{
    return {static_cast<char16_t>(drive.letter), u':', u'\\'};
}

#include "CardArgument.h"

#include "platform/core/File.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

std::optional<platform::DriveInfo> ResolveCard(const std::string& path)
{
    platform::DriveTable& table = platform::DriveTable::Instance();
    if (const auto device = table.ByDevicePath(path))
        return device;
    if (!platform::FileExists(path) || platform::IsDirectory(path))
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
    platform::SetLastError(platform::ErrorFromErrno(EISDIR));
    return "cannot use " + path + " as a card: " + std::strerror(EISDIR);
}

std::string DriveFacts(const platform::DriveInfo& drive)
{
    std::string facts = std::string(1, drive.letter) + ": is " + drive.devicePath;
    struct stat status {};
    if (stat(drive.devicePath.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        facts += status.st_size == 0 ? " (an empty file)" : " (" + std::to_string(status.st_size) + " bytes)";
    return facts;
}

std::u16string DriveText(const platform::DriveInfo& drive)
{
    return {static_cast<char16_t>(drive.letter), u':', u'\\'};
}

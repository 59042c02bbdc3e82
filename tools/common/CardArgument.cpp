#include "CardArgument.h"

#include "platform/core/File.h"

std::optional<platform::DriveInfo> ResolveCard(const std::string& path)
{
    platform::DriveTable& table = platform::DriveTable::Instance();
    if (const auto device = table.ByDevicePath(path))
        return device;
    if (!platform::FileExists(path) || platform::IsDirectory(path))
        return std::nullopt;
    return table.RegisterImage(path);
}

std::u16string DriveText(const platform::DriveInfo& drive)
{
    return {static_cast<char16_t>(drive.letter), u':', u'\\'};
}

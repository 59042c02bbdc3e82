/*
 * Reads the platform's drive table to list drives that may hold a card and to find the physical
 * number behind a letter. The scan turns each accepted entry into a record with a root path. The
 * number lookup opens the volume only to learn whether access is granted.
 */
#include "dialogs/DriveScan.h"

#include "platform/core/DriveTable.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFirstPartition = 1;

// Needs room for four characters: 'E' becomes "E:\" and the closing zero.
void CopyRoot(char letter, STRUCT_SOURCE* record)
{
    record->path[0] = static_cast<char16_t>(letter);
    record->path[1] = u':';
    record->path[2] = u'\\';
    record->path[3] = 0;
}

}  // namespace

std::vector<STRUCT_SOURCE> ScanRemovableDrives()
{
    std::vector<STRUCT_SOURCE> drives;
    for (const platform::DriveInfo& info : platform::DriveTable::Instance().Drives()) {
        const bool usable = info.type == platform::DriveType::Removable || info.type == platform::DriveType::RamDisk;
        if (!usable || info.letter == 'A')
            continue;
        STRUCT_SOURCE record;
        record.kind = STRUCT_SOURCE::kCardDrive;
        CopyRoot(info.letter, &record);
        drives.push_back(record);
    }
    return drives;
}

VolumeOpen VolumeOpenFromError(int error)
{
    return error == EACCES || error == EPERM ? VolumeOpen::Refused : VolumeOpen::Failed;
}

DeviceNumber GetDeviceNumber(char16_t letter)
{
    DeviceNumber result;
    // The cast to char below would cut a wider character to a false letter, U+0145 to 'E' for
    // example; the result stays Failed with both numbers -1.
    if (letter > 0x7F)
        return result;
    const auto drive = platform::DriveTable::Instance().ByLetter(static_cast<char>(letter));
    if (!drive)
        return result;
    const int fd = open(drive->volumePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.state = VolumeOpenFromError(errno);
        return result;
    }
    close(fd);
    result.state = VolumeOpen::Opened;
    // The number comes from the table and not from the descriptor, which is why the volume can be
    // closed before this.
    result.device = drive->physicalNumber;
    result.partition = kFirstPartition;
    return result;
}

#include "platform/core/CardRootFile.h"

#include <cerrno>
#include <cstdio>

#include "platform/core/CardFirstVolume.h"
#include "platform/core/CardRegions.h"
#include "platform/core/DriveTable.h"
#include "platform/core/File.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/RawDevice.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {

// A mounted card's root holds whatever was put there: a FIFO or a link to an endless device
// must neither hold the reader up nor fill the memory.
bool ReadHostFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data)
{
    data.clear();
    std::string bytes;
    switch (ReadWholeFile(path, maxBytes, &bytes)) {
    case FileRead::Read:
        data.assign(bytes.begin(), bytes.end());
        SetLastError(kErrorNone);
        return true;
    case FileRead::Missing: SetLastError(kErrorFileNotFound); return false;
    case FileRead::NotAFile: SetLastError(kErrorInvalidFunction); return false;
    case FileRead::TooLarge: SetLastError(kErrorFileTooLarge); return false;
    case FileRead::Unreadable: break;
    }
    SetLastError(kErrorReadFault);
    return false;
}

bool WriteHostFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = OpenFile(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        SetLastErrorFromErrno(written ? errno : writeErrno);
        if (LastError() == kErrorNone)
            SetLastError(kErrorWriteFault);
        return false;
    }
    SetLastError(kErrorNone);
    return true;
}

// The card's drive, opened for writing, when its layout passes the check; null with LastError
// set otherwise, `fault` naming what is damaged.
std::unique_ptr<RawDevice> OpenCheckedCard(const DriveInfo& drive, CardAreas& areas, CardLayoutFault& fault)
{
    auto card = RawDevice::OpenPhysical(drive.physicalNumber, RawDevice::kRead | RawDevice::kWrite);
    if (!card)
        return nullptr;
    if (card->IsReadOnly()) {
        SetLastError(kErrorWriteProtect);
        return nullptr;
    }
    RawDevice& device = *card;
    const auto read = [&device](uint64_t address, uint8_t* sector) {
        return device.SetPointer(address) &&
               device.Read(sector, kCardSectorSize) == static_cast<int64_t>(kCardSectorSize);
    };
    fault = CheckCardLayout(read, card->Size(), &areas);
    if (fault != CardLayoutFault::None) {
        Trace("WriteCardRootFile - the card in drive %c is refused: its %s is damaged\n", drive.letter,
              CardLayoutFaultName(fault));
        SetLastError(kErrorDiskCorrupt);
        return nullptr;
    }
    return card;
}

// The file written when the card passes the layout check and its first volume the writer's own;
// `fault` names what a refused card has damaged.
bool WriteCheckedRootFile(char letter, const std::string& name, const uint8_t* data, size_t size,
                          CardLayoutFault& fault)
{
    const auto drive = DriveTable::Instance().ByLetter(letter);
    if (!drive) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    CardAreas areas;
    const auto card = OpenCheckedCard(*drive, areas, fault);
    if (!card)
        return false;
    if (!drive->mountPoint.empty())
        return WriteHostFile(drive->mountPoint + "/" + name, data, size);
    const auto root = FatRootDirectory::Open(*card, areas.firstVolume.begin);
    if (root && root->WriteFile(name, data, size, areas))
        return true;
    if (LastError() == kErrorDiskCorrupt)
        fault = CardLayoutFault::FileTable;
    return false;
}

// Whether the mounted volume, the one the partition table names, is the card's first volume.
// A card whose raw device may not be opened cannot tell: the mount is then all there is.
bool MountIsTheFirstVolume(const DriveInfo& drive)
{
    const auto card = RawDevice::OpenPhysical(drive.physicalNumber, RawDevice::kRead);
    std::vector<uint8_t> sector(kCardSectorSize);
    if (!card || card->Read(sector.data(), kCardSectorSize) != static_cast<int64_t>(kCardSectorSize))
        return true;
    return LocateFirstVolume(sector.data()).tableAgrees;
}

}  // namespace

bool ReadCardRootFile(char letter, const std::string& name, size_t maxBytes, std::vector<uint8_t>& data)
{
    data.clear();
    const auto drive = DriveTable::Instance().ByLetter(letter);
    if (!drive) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    if (!drive->mountPoint.empty() && MountIsTheFirstVolume(*drive))
        return ReadHostFile(drive->mountPoint + "/" + name, maxBytes, data);
    const auto volume = RawDevice::OpenVolume(letter, RawDevice::kRead);
    if (!volume)
        return false;
    const auto root = FatRootDirectory::Open(*volume);
    return root && root->ReadFile(name, maxBytes, data);
}

bool WriteCardRootFile(char letter, const std::string& name, const uint8_t* data, size_t size, CardLayoutFault* fault)
{
    CardLayoutFault found = CardLayoutFault::None;
    const bool written = WriteCheckedRootFile(letter, name, data, size, found);
    if (fault)
        *fault = found;
    return written;
}

}  // namespace platform

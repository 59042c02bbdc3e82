#include "platform/core/CardRootFile.h"

#include <cerrno>
#include <cstdio>

#include "platform/core/DriveTable.h"
#include "platform/core/File.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/RawDevice.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/SystemError.h"

namespace platform {

namespace {

// A mounted card's root holds whatever was put there: a FIFO or a link to an endless device
// must neither hold the reader up nor fill the memory.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& data)
{
    data.clear();
    std::string bytes;
    switch (ReadWholeFile(path, kMaxSettingsFileBytes, &bytes)) {
    case FileRead::Read:
        data.assign(bytes.begin(), bytes.end());
        SetLastError(kErrorNone);
        return true;
    case FileRead::Missing: SetLastError(kErrorFileNotFound); return false;
    case FileRead::NotAFile:
    case FileRead::TooLarge: SetLastError(kErrorInvalidFunction); return false;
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
        SetLastError(ErrorFromErrno(written ? errno : writeErrno));
        if (LastError() == kErrorNone)
            SetLastError(kErrorWriteFault);
        return false;
    }
    SetLastError(kErrorNone);
    return true;
}

}  // namespace

bool ReadCardRootFile(char letter, const std::string& name, std::vector<uint8_t>& data)
{
    const auto drive = DriveTable::Instance().ByLetter(letter);
    if (!drive) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    if (!drive->mountPoint.empty())
        return ReadHostFile(drive->mountPoint + "/" + name, data);
    const auto volume = RawDevice::OpenVolume(letter, RawDevice::kRead);
    if (!volume)
        return false;
    const auto root = FatRootDirectory::Open(*volume);
    return root && root->ReadFile(name, data);
}

bool WriteCardRootFile(char letter, const std::string& name, const uint8_t* data, size_t size)
{
    const auto drive = DriveTable::Instance().ByLetter(letter);
    if (!drive) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    if (!drive->mountPoint.empty())
        return WriteHostFile(drive->mountPoint + "/" + name, data, size);
    const auto volume = RawDevice::OpenVolume(letter, RawDevice::kRead | RawDevice::kWrite);
    if (!volume)
        return false;
    const auto root = FatRootDirectory::Open(*volume);
    return root && root->WriteFile(name, data, size);
}

}  // namespace platform

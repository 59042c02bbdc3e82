#include "platform/core/CardRootFile.h"

#include <cerrno>
#include <cstdio>

#include "platform/core/DriveTable.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/RawDevice.h"
#include "platform/core/SystemError.h"

namespace platform {

namespace {

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& data)
{
    data.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    SetLastError(failed ? kErrorReadFault : kErrorNone);
    return !failed;
}

bool WriteHostFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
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

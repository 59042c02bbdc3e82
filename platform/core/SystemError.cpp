#include "platform/core/SystemError.h"

#include <cerrno>

namespace platform {

namespace {
thread_local uint32_t t_lastError = kErrorNone;
}

uint32_t LastError()
{
    return t_lastError;
}

void SetLastError(uint32_t code)
{
    t_lastError = code;
}

uint32_t ErrorFromErrno(int err)
{
    switch (err) {
    case 0: return kErrorNone;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrorAccessDenied;
    case EBADF: return kErrorInvalidHandle;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EBUSY: return kErrorSharingViolation;
    case EEXIST: return kErrorFileExists;
    case EINVAL: return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrorDiskFull;
    case ENXIO:
    case ENODEV: return kErrorDeviceNotConnected;
    case ENOMEDIUM: return kErrorNoMediaInDrive;
    case EIO: return kErrorIoDevice;
    default: return kErrorGeneralFailure;
    }
}

}  // namespace platform

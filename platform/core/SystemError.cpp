/*
 * Keeps a last error for each thread as a pair: the code and the errno it came from. The setters
 * all end in the two-argument SetLastError, which writes both halves together so that they cannot
 * drift apart. LastErrorText prefers the kept errno, since mapping to a code loses detail, and
 * falls back to SystemErrorText, which words a code alone.
 */
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
thread_local uint32_t t_lastError = kErrorNone;
// The errno the last error was made from; 0 when it was set as a code alone.
thread_local int t_lastErrno = 0;

// The errno whose words say what a code stands for; 0 for a code that has no errno of its own.
int ErrnoOf(uint32_t code)
{
    // Not the inverse of ErrorFromErrno: EROFS becomes kErrorAccessDenied there, which comes back
    // here as EACCES. A 0 sends SystemErrorText on to OwnWords.
    switch (code) {
    case kErrorFileNotFound: return ENOENT;
    case kErrorPathNotFound: return ENOTDIR;
    case kErrorAccessDenied: return EACCES;
    case kErrorInvalidHandle: return EBADF;
    case kErrorNotEnoughMemory: return ENOMEM;
    case kErrorWriteProtect: return EROFS;
    case kErrorSharingViolation: return EBUSY;
    case kErrorFileExists:
    case kErrorAlreadyExists: return EEXIST;
    case kErrorInvalidParameter: return EINVAL;
    case kErrorDiskFull: return ENOSPC;
    case kErrorDeviceNotConnected: return ENXIO;
    case kErrorNoMediaInDrive: return ENOMEDIUM;
    case kErrorIoDevice:
    case kErrorReadFault:
    case kErrorWriteFault: return EIO;
    case kErrorNegativeSeek:
    case kErrorSeek: return ESPIPE;
    default: return 0;
    }
}

// The words for the codes no errno stands for.
const char* OwnWords(uint32_t code)
{
    switch (code) {
    case kErrorInvalidFunction: return "Operation not supported";
    case kErrorNotReady: return "The device is not ready";
    case kErrorSectorNotFound: return "The sector lies beyond the end of the device";
    case kErrorGeneralFailure: return "The device failed";
    case kErrorHandleEof: return "The file or device ends before the data";
    case kErrorInsufficientBuffer: return "The buffer is too small for the data";
    case kErrorUnrecognizedVolume: return "The volume holds no file system that can be read";
    case kErrorFileCorrupt: return "The file is damaged and cannot be read";
    case kErrorDiskCorrupt: return "The card's structures are damaged";
    case kErrorFileTooLarge: return "The file is larger than its reader takes";
    default: return nullptr;
    }
}

}  // namespace

uint32_t LastError()
{
    return t_lastError;
}

void SetLastError(uint32_t code)
{
    // Passing 0 drops an errno left by an earlier failure, whose words would otherwise be given
    // for this code.
    SetLastError(code, 0);
}

void SetLastError(uint32_t code, int err)
{
    t_lastError = code;
    // Success carries no errno, whatever was passed.
    t_lastErrno = code == kErrorNone ? 0 : err;
}

void SetLastErrorFromErrno(int err)
{
    SetLastError(ErrorFromErrno(err), err);
}

uint32_t ErrorFromErrno(int err)
{
    // Several errnos share a code, so the exact reason survives only if the errno is kept beside
    // it, as SetLastErrorFromErrno does.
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
    // Errnos without a case end here. ESPIPE, for one, gives kErrorGeneralFailure and not
    // kErrorSeek, though LastErrorText still has its own words when the errno was kept.
    default: return kErrorGeneralFailure;
    }
}

std::string LastErrorText()
{
    if (t_lastError == kErrorNone)
        return {};
    // After EFBIG the code is kErrorDiskFull, whose own words would speak of a lack of space; the
    // kept errno gives the file-size reason instead.
    return t_lastErrno != 0 ? std::strerror(t_lastErrno) : SystemErrorText(t_lastError);
}

std::string SystemErrorText(uint32_t code)
{
    // The system's words come first, then the local table. kErrorNone is in neither, so it reaches
    // the last line and gives the empty text.
    if (const int err = ErrnoOf(code))
        return std::strerror(err);
    if (const char* words = OwnWords(code))
        return words;
    return code == kErrorNone ? std::string() : "Unknown error";
}

}  // namespace platform

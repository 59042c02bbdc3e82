#pragma once

#include <cstdint>

namespace platform {

// The system error codes that the library reports and the viewer maps to messages.
// Their numbers are the ones the stored messages and the callers' checks are written for.
enum SystemError : uint32_t {
    kErrorNone = 0,
    kErrorInvalidFunction = 1,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorWriteProtect = 19,  // the device was opened read-only because writing it is refused
    kErrorNotReady = 21,
    kErrorSeek = 25,
    kErrorSectorNotFound = 27,
    kErrorWriteFault = 29,
    kErrorReadFault = 30,
    kErrorGeneralFailure = 31,
    kErrorSharingViolation = 32,
    kErrorHandleEof = 38,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorInsufficientBuffer = 122,
    kErrorNegativeSeek = 131,
    kErrorAlreadyExists = 183,
    kErrorFileTooLarge = 223,  // a file is larger than its reader takes; it is refused unread
    kErrorIoDevice = 1117,
    kErrorNoMediaInDrive = 1112,
    kErrorDeviceNotConnected = 1167,
    kErrorUnrecognizedVolume = 1005,
    kErrorFileCorrupt = 1392,
    kErrorDiskCorrupt = 1393,  // the card's structures are damaged: it is refused and not written
};

// The calling thread's last error, as set by the platform operation that failed last.
uint32_t LastError();
void SetLastError(uint32_t code);
// Maps an errno value to the system error code above.
uint32_t ErrorFromErrno(int err);

}  // namespace platform

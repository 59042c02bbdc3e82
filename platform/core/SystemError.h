#pragma once

#include <cstdint>
#include <string>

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
// The same with the errno the code was made from, kept for the words that say the reason: one
// code stands for several reasons (a full disk and a file-size limit are both kErrorDiskFull).
void SetLastError(uint32_t code, int err);
// The last error as ErrorFromErrno maps the errno given, with that errno kept.
void SetLastErrorFromErrno(int err);
// Maps an errno value to the system error code above.
uint32_t ErrorFromErrno(int err);

// The last error's reason in the system's words ("No space left on device", "File too large"):
// the kept errno's where the code was made from one, else the code's own; empty without an error.
std::string LastErrorText();
// The reason a code stands for, in words; the words for an unknown code name its number.
std::string SystemErrorText(uint32_t code);

}  // namespace platform

#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// Opens a file the program writes, or reads by a path a person gave, without ever waiting on
// what the path holds: the open is made with O_NONBLOCK (a FIFO without a reader or a device
// that waits for a carrier does not hold the caller up), the file is examined with fstat and the
// flag is cleared again. Only a regular file is kept, one that was there or one the open made;
// a FIFO, a device, a folder or a socket, also at the end of a symbolic link, is closed as it
// was found. O_TRUNC empties a regular file only once it is known to be one.
// `flags` are open(2)'s; close-on-exec is always added. The descriptor, or -1 with errno set:
// the system's reason, or EISDIR for a folder and ENXIO for anything else that is no regular
// file (the system's own answer for a FIFO without a reader or a socket).
int OpenRegularFile(const std::string& utf8Path, int flags, mode_t mode = 0666);

// Why an open, read, write or close of the file failed with the errno given, as the system says
// it; a path that holds something other than a regular file is named for what it holds ("a FIFO,
// not a regular file").
std::string FileFailureReason(const std::string& utf8Path, int error);
// "PATH: reason".
std::string FileFailureText(const std::string& utf8Path, int error);

}  // namespace platform

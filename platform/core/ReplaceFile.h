#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The most a settings or registry file of the program may hold. A larger file is not one the
// program wrote; it is refused rather than read into memory.
constexpr size_t kMaxSettingsFileBytes = 1 << 20;

// Writes the bytes to a temporary file beside the target, flushes it to the disk and renames
// it over the target, so that a reader sees the old or the new contents and never a half-written
// file. A symbolic link is written through: its final target is replaced and the link stays.
// A missing parent folder is created. False (and the target untouched) on any failure, and when
// the target is something other than a regular file; errno then holds the reason (EISDIR for a
// folder, ENXIO for anything else that is no regular file).
bool ReplaceFileContents(const std::string& utf8Path, const std::string& bytes);

// What reading a file that a person may have put anything at found.
enum class FileRead { Read, Missing, NotAFile, TooLarge, Unreadable };

// The whole of a regular file of at most `limit` bytes. The file is opened without waiting (a
// FIFO or a device never holds the caller up) and read no further than the limit, so that a
// link to an endless device cannot fill the memory; anything but a regular file is left unread.
FileRead ReadWholeFile(const std::string& utf8Path, size_t limit, std::string* bytes);

}  // namespace platform

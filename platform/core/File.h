#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Opens a file by UTF-16 path with a C stream mode ("rb", "w+b", ...); positions are 64-bit
// (use SeekFile/TellFile). The open never waits and keeps only a regular file (OpenRegularFile):
// a FIFO, a device, a folder or a socket at the path is refused and left as it was. Null with
// errno and LastError set on failure.
FILE* OpenFile(std::u16string_view path, std::u16string_view mode);
FILE* OpenFile(const std::string& utf8Path, const char* mode);

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
// An open stream that closes itself.
using FileHandle = std::unique_ptr<FILE, FileCloser>;
int SeekFile(FILE* file, int64_t offset, int origin);
int64_t TellFile(FILE* file);
// Hands what the stream has written so far to the disk and goes on without waiting for it: a
// sync of the file later waits only for what was written since. False with errno set when the
// stream's buffered bytes cannot go to the file.
bool StartWriteback(FILE* file);

bool FileExists(const std::string& utf8Path);
bool IsDirectory(const std::string& utf8Path);
// -1 when the file cannot be examined.
int64_t FileSize(const std::string& utf8Path);

// The running program's own path.
std::string ProgramPath();

}  // namespace platform

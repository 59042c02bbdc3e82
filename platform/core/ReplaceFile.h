#pragma once

#include <string>

namespace platform {

// Writes the bytes to a temporary file beside the target, flushes it to the disk and renames
// it over the target, so that a reader sees the old or the new contents and never a half-written
// file. A missing parent folder is created. False (and the target untouched) on any failure.
bool ReplaceFileContents(const std::string& utf8Path, const std::string& bytes);

// The whole file; false when it cannot be read (a missing file among others).
bool ReadWholeFile(const std::string& utf8Path, std::string* bytes);

}  // namespace platform

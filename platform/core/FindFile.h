#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DriveTable.h"

namespace platform {

// What a folder listing or a look-up tells of one file. Linux keeps no archive or system
// attribute: every regular file counts as an archive file, and none is a system file.
struct FoundFile {
    std::u16string name;  // the last component of the path
    bool directory = false;
    bool regular = false;
    uint64_t size = 0;
    bool readOnly = false;  // the owner may not write it
};

// The file a path names, following links; none when it does not exist or cannot be examined.
std::optional<FoundFile> FindFile(std::u16string_view path);

// The entries of a folder in the order the file system returns them, without "." and "..";
// false when the folder cannot be read. Entries that vanish while the folder is read are left out.
bool ListFolder(std::u16string_view folder, std::vector<FoundFile>* entries);

// Whether a file name ends with the extension (given with its full stop), ignoring the case of
// ASCII letters.
bool HasExtension(std::u16string_view name, std::u16string_view extension);

// The drive whose mounted file system holds the path (the longest mount point that contains it).
std::optional<DriveInfo> DriveOfPath(std::u16string_view path);

}  // namespace platform

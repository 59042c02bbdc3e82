#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace platform {

// An output file as the program knows it: whether its own open made it, and which file that is.
// A failed output is removed only where the program made it and the name still holds that very
// file; a file that was there before, a FIFO or a device at the name is never removed.
struct MadeFile {
    bool made = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The open mode that makes the file or fails with EEXIST when something is at the name
// ("w+b" gives "w+bx").
std::string MakingMode(const std::string& mode);
// What the name holds right after an open with MakingMode made the file.
MadeFile NoteMadeFile(const std::string& utf8Path);
// Opens an output as OpenFile does with a mode that writes ("wb", "w+b"), and tells whether the
// open made the file: it is made where nothing was at the name, else what is there is opened.
FILE* OpenOutputFile(const std::string& utf8Path, const char* mode, MadeFile* made);
// Makes an empty file at the name for a writer that opens it later by name, where nothing is
// there; not made (and nothing changed) when something is at the name or the file cannot be made.
MadeFile MakeOutputFile(const std::string& utf8Path);
// Removes the file at the name when the program made it and it is still that regular file.
// The errno of the caller's failure is left as it was.
void RemoveMadeFile(const std::string& utf8Path, const MadeFile& made);

}  // namespace platform

#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace platform {

// Which file a name held when the program looked: a file it made is removed again only while
// the name still holds that very file.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The folder a path names its file in ("." for a bare name).
std::string FolderOf(const std::string& path);
// The path that a chain of symbolic links ends at (the path itself when it is no link; a
// missing file ends the chain). False for a chain that does not end.
bool FinalPath(std::string path, std::string* target);

// The identity of the regular file at the name (not followed when it is a link); unknown for
// anything else.
FileIdentity IdentityOf(const std::string& utf8Path);
// Removes the file at the name when it is still the one identified. The errno of the caller's
// failure is left as it was.
void RemoveOwnFile(const std::string& utf8Path, const FileIdentity& identity);

// An output that the program writes for the user. It is written into a new file of its own in
// the target's folder, and put in place of the target only by Commit, once the writer has
// written it whole: the file that was at the name stays byte for byte until then, and a failed
// or abandoned output (never committed) is removed. A target that is a symbolic link is
// followed: the file at its end is replaced and the link stays. A FIFO, a device or a folder at
// the target (also at the end of a link) is refused at once.
//
// The new file has the permissions of the file it replaces, or those a fresh file gets
// (0666 less the umask).
class MadeFile {
public:
    MadeFile() = default;
    // Removes the new file when it was not committed.
    ~MadeFile();
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;

    // Makes the new, empty file for the target (any earlier uncommitted one is removed). False
    // with errno set: EISDIR for a folder at the target, ENXIO for anything else that is no
    // regular file, EACCES for a target the program may not write, or the system's reason.
    bool Make(const std::string& target);
    bool IsMade() const { return m_own.known; }
    // The new file, where the writer writes.
    const std::string& Path() const { return m_path; }
    // The file the output replaces: the target with its links followed.
    const std::string& Target() const { return m_target; }
    // The new file opened as OpenFile opens ("wb", "w+b"); null with errno set.
    FILE* Open(const char* mode) const;
    // Once the writer has closed the file, complete: its data goes to the disk and it is renamed
    // over the target. False with errno set (and the new file removed, the target untouched)
    // when it cannot.
    bool Commit();
    // Removes the new file while it is still the one made; the target stays as it was.
    void Discard();

private:
    std::string m_target;
    std::string m_path;
    FileIdentity m_own;
};

}  // namespace platform

/*
 * Keeps a file's bytes in memory between Load and Save. Load drops what was held and remembers the
 * path; Save writes the bytes back there through a temporary that takes the name on Commit. A
 * successful Save gives the buffer up, so another needs a new Load first.
 */
#include "controls/FileContainer/FileContainer.h"

#include "platform/core/File.h"
#include "platform/core/MadeFile.h"
#include "platform/core/Text.h"

#include <cstdio>
#include <limits>
#include <new>

namespace {

using platform::FileHandle;

// The file's length from its end; -1 when it cannot be found.
int64_t LengthOf(FILE* file)
{
    if (platform::SeekFile(file, 0, SEEK_END) != 0)
        return -1;
    const int64_t length = platform::TellFile(file);
    return platform::SeekFile(file, 0, SEEK_SET) == 0 ? length : -1;
}

bool ReadWhole(FILE* file, uint8_t* buffer, uint64_t size)
{
    uint64_t done = 0;
    while (done < size) {
        // A read may bring fewer bytes than asked for, so it goes on until all are there. Zero
        // means the end or an error, so a file that shrank after it was measured fails.
        const size_t got = std::fread(buffer + done, 1, static_cast<size_t>(size - done), file);
        if (got == 0)
            return false;
        done += got;
    }
    return true;
}

}  // namespace

uint64_t CFileContainer::Load(const std::u16string& path)
{
    // Done before the path changes, so a failed load cannot leave old content to be saved under
    // the new path.
    Release();
    m_path = path;
    const FileHandle file(platform::OpenFile(path, u"rb"));
    if (!file)
        return 0;
    const int64_t length = LengthOf(file.get());
    // Where size_t has 32 bits, a longer file would have its length cut off by the cast below.
    if (length <= 0 || static_cast<uint64_t>(length) > std::numeric_limits<size_t>::max())
        return 0;
    const auto size = static_cast<uint64_t>(length);
    // Running out of memory gives a null buffer and the answer 0, not an exception.
    m_buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!m_buffer || !ReadWhole(file.get(), m_buffer.get(), size)) {
        Release();
        return 0;
    }
    m_size = size;
    return m_size;
}

bool CFileContainer::Save()
{
    if (!m_buffer || m_size == 0)
        return false;
    // The file takes its name only once it is written whole; what was there stays until then.
    platform::MadeFile made;
    FileHandle file(made.Make(platform::ToUtf8(m_path)) ? made.Open("wb") : nullptr);
    if (!file)
        return false;
    const bool written = std::fwrite(m_buffer.get(), 1, static_cast<size_t>(m_size), file.get()) == m_size;
    // Closed by hand because buffered bytes may fail to reach the disk only now; Commit must not
    // follow such a failure. The release keeps the handle from closing the file twice.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed || !made.Commit())
        return false;
    // Reached on success alone: after a failure the content is still held and Save can be tried
    // again.
    m_buffer.reset();
    return true;
}

void CFileContainer::Release()
{
    m_buffer.reset();
    m_size = 0;
}

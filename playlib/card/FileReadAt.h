#pragma once

#include <cstdint>

#include "card/FileIOInstance.h"

// Reads exactly count bytes at a file offset; false when the file gives fewer.
inline bool ReadAt(FileIOInstance& file, int64_t offset, void* buffer, int32_t count)
{
    return offset >= 0 && count >= 0 && file.Seek(offset, kFileSeekSet) == offset && file.Read(buffer, count) == count;
}

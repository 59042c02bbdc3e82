#pragma once

#include "app/LibraryExportTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Maps the library from bytes the program carries, never from a file on disk: the bytes go into
// an anonymous memory file, which the dynamic loader maps (running the library's start-up, its
// static objects), and every export is bound by name in ordinal order.
class LibraryLoader {
public:
    LibraryLoader() = default;
    ~LibraryLoader() = default;
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // True when the library is mapped and every export bound into `table`; otherwise false with
    // what went wrong (a missing export is named) and the table left empty.
    bool Load(const uint8_t* image, size_t size, LibraryExportTable* table, std::string* error);
    // Forgets the library. Its mapping stays until the process ends, so addresses into it stay
    // readable; after a failed load there is nothing to undo.
    void Unload();
    bool Loaded() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};

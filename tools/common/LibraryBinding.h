#pragma once

#include <memory>
#include <string>

#include "api/LibraryExports.h"

// WZPlayLib loaded for a tool: the shared library beside the tools in the build tree
// (lib/libWZPlayLib.so next to bin/), every export bound by name in ordinal order.
class LibraryBinding {
public:
    // The library and its exports, or none with what went wrong: the library is missing or
    // does not load, or one of the exports is missing (the first one is named).
    static std::unique_ptr<LibraryBinding> Load(const std::string& path, std::string* error);
    // Where the tools find the library: ../lib/libWZPlayLib.so from the running program.
    static std::string DefaultPath();
    ~LibraryBinding();

    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    const LibraryExports& Exports() const { return m_exports; }
    const LibraryExports* operator->() const { return &m_exports; }

private:
    explicit LibraryBinding(void* handle);

    void* m_handle;
    LibraryExports m_exports;
};

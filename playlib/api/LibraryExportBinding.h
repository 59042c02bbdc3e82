#pragma once

// Binds the library's exports by name, in ordinal order, into a table of pointers: what every
// caller that loads the library does (the viewer from its own bytes, the tools from disk).

#include "api/ExportNames.h"
#include "api/LibraryExports.h"

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace wzbinding {

// One export: its name must be the one the ordinal list gives at this place, so that the table
// keeps the library's order.
template <typename Pointer>
bool BindExport(void* handle, int ordinal, const char* name, Pointer* slot, std::string* error)
{
    if (ordinal >= kWZExportCount || std::strcmp(kWZExportNames[ordinal], name) != 0) {
        *error = std::string("the export table puts ") + name + " at ordinal " + std::to_string(ordinal + 1) +
                 ", where the library has " + (ordinal < kWZExportCount ? kWZExportNames[ordinal] : "nothing");
        return false;
    }
    void* address = dlsym(handle, name);
    if (!address) {
        *error = std::string("the library has no export ") + name + " (ordinal " + std::to_string(ordinal + 1) + ")";
        return false;
    }
    *slot = reinterpret_cast<Pointer>(address);
    return true;
}

}  // namespace wzbinding

#define WZ_EXPORT_COUNT(name) +1
static_assert(0 WZ_LIBRARY_EXPORTS(WZ_EXPORT_COUNT) == kWZExportCount, "the export table lists every export");
#undef WZ_EXPORT_COUNT

// Every slot bound, or false with the first export that is missing named in `error`.
inline bool BindLibraryExports(void* handle, LibraryExports* exports, std::string* error)
{
    int ordinal = 0;
    bool bound = true;
#define WZ_EXPORT_BIND(name) bound = bound && wzbinding::BindExport(handle, ordinal++, #name, &exports->name, error);
    WZ_LIBRARY_EXPORTS(WZ_EXPORT_BIND)
#undef WZ_EXPORT_BIND
    return bound;
}

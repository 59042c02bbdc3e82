#include "LibraryBinding.h"

#include <cstring>
#include <dlfcn.h>

#include "ExportNames.h"
#include "platform/core/File.h"

namespace {

// Binds one export: its name must be the one the ordinal list gives at this place, so that the
// table keeps the library's order.
template <typename Pointer>
bool Bind(void* handle, int ordinal, const char* name, Pointer* slot, std::string* error)
{
    if (ordinal >= kWZExportCount || std::strcmp(kWZExportNames[ordinal], name) != 0) {
        *error = std::string("the tools' export table puts ") + name + " at ordinal " + std::to_string(ordinal + 1) +
                 ", where the library has " + (ordinal < kWZExportCount ? kWZExportNames[ordinal] : "nothing");
        return false;
    }
    void* address = dlsym(handle, name);
    if (!address) {
        *error = std::string("the library has no export ") + name + " (ordinal " + std::to_string(ordinal + 1) +
                 "); it is older or newer than the tools";
        return false;
    }
    *slot = reinterpret_cast<Pointer>(address);
    return true;
}

}  // namespace

std::string LibraryBinding::DefaultPath()
{
    const std::string program = platform::ProgramPath();
    const size_t slash = program.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : program.substr(0, slash);
    return dir + "/../lib/libWZPlayLib.so";
}

std::unique_ptr<LibraryBinding> LibraryBinding::Load(const std::string& path, std::string* error)
{
    // The library stays mapped until the process ends, as the viewer's copy does: its static
    // objects go at exit, after everything the tool made through it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = dlerror();
        *error = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    std::unique_ptr<LibraryBinding> binding(new LibraryBinding(handle));
    int ordinal = 0;
    bool bound = true;
#define WZ_EXPORT_BIND(name) bound = bound && Bind(handle, ordinal++, #name, &binding->m_exports.name, error);
    WZ_LIBRARY_EXPORTS(WZ_EXPORT_BIND)
#undef WZ_EXPORT_BIND
    if (bound && ordinal != kWZExportCount) {
        *error = "the tools bind " + std::to_string(ordinal) + " exports; the library has " +
                 std::to_string(kWZExportCount);
        bound = false;
    }
    if (!bound) {
        *error = path + ": " + *error;
        return nullptr;
    }
    return binding;
}

LibraryBinding::LibraryBinding(void* handle) : m_handle(handle) {}

LibraryBinding::~LibraryBinding()
{
    dlclose(m_handle);
}

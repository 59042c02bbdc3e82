#include "LibraryBinding.h"

#include <dlfcn.h>

#include "api/LibraryExportBinding.h"
#include "platform/core/File.h"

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
    if (!BindLibraryExports(handle, &binding->m_exports, error)) {
        *error = path + ": " + *error + "; it is older or newer than the tools";
        return nullptr;
    }
    return binding;
}

LibraryBinding::LibraryBinding(void* handle) : m_handle(handle) {}

LibraryBinding::~LibraryBinding()
{
    dlclose(m_handle);
}

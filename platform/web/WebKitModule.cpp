/*
 * Loads the WebKit module on the first request for a view and makes views through its one entry
 * point. The outcome of that first attempt, good or bad, is kept, and a failure's reason stays
 * readable through WebKitModuleError.
 */
#include "platform/web/WebKitModule.h"

#include "platform/core/Trace.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace platform::web {

namespace {

// The module lies beside the library that holds this code.
std::string ModulePath()
{
    Dl_info info{};
    // The address of a function in this library leads to the library's own path, so the working
    // directory does not matter. Without it, the bare name leaves the search to dlopen.
    if (!dladdr(reinterpret_cast<void*>(&CreateModuleWebView), &info) || !info.dli_fname)
        return kWebKitModuleName;
    return std::filesystem::path(info.dli_fname).replace_filename(kWebKitModuleName).string();
}

std::mutex g_errorLock;
std::string g_error;

void KeepError(std::string error)
{
    Trace("the web view cannot be made: %s", error.c_str());
    const std::lock_guard<std::mutex> hold(g_errorLock);
    g_error = std::move(error);
}

// Loaded once and kept for the process's life: WebKit's threads outlive any one view.
CreateWebViewEntry* ModuleEntry()
{
    static CreateWebViewEntry* entry = nullptr;
    static std::once_flag loaded;
    // A failed load is not tried again: entry stays null for later calls.
    std::call_once(loaded, [] {
        const std::string path = ModulePath();
        // RTLD_NOW makes unresolved functions fail here, with a reason, instead of at a later
        // call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            const char* reason = dlerror();
            KeepError(reason ? reason : path);
            return;
        }
        entry = reinterpret_cast<CreateWebViewEntry*>(dlsym(module, kCreateWebViewEntryName));
        if (!entry)
            KeepError(path + " has no " + kCreateWebViewEntryName);
    });
    return entry;
}

}  // namespace

std::unique_ptr<WebView> CreateModuleWebView(HWND host)
{
    CreateWebViewEntry* const create = ModuleEntry();
    return std::unique_ptr<WebView>(create ? create(host) : nullptr);
}

std::string WebKitModuleError()
{
    const std::lock_guard<std::mutex> hold(g_errorLock);
    return g_error;
}

}  // namespace platform::web

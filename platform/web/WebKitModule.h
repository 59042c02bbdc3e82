#pragma once

#include "platform/web/WebView.h"

#include <memory>
#include <string>

namespace platform::web {

// The WebKit web view lives in a module of its own (libondra_webkit.so, beside this library):
// WebKit and the hundred libraries it brings take longer to map and relocate than the rest of a
// program's start, so a program loads them when it makes its first web view, not when it starts.

// The module's one entry point, which makes a web view over `host`.
using CreateWebViewEntry = WebView*(HWND host);
constexpr char kWebKitModuleName[] = "libondra_webkit.so";
constexpr char kCreateWebViewEntryName[] = "ondra_webkit_create_view";

// A web view made by the module; nullptr when the module cannot be loaded (the reason goes to
// the trace, once).
std::unique_ptr<WebView> CreateModuleWebView(HWND host);
// Why the module could not be loaded, as the loader says; empty while none was tried or it
// loaded.
std::string WebKitModuleError();

}  // namespace platform::web

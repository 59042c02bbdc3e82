#include "platform/ui/Backend.h"
#include "platform/web/GtkWebView.h"
#include "platform/web/WebKitModule.h"

#include <type_traits>

// What the web view module offers the library that loads it.
extern "C" __attribute__((visibility("default"))) platform::web::WebView* ondra_webkit_create_view(platform::HWND host)
{
    return new platform::web::GtkWebView(platform::GetBackend(), host);
}

// The loader calls the entry through this type.
static_assert(std::is_same_v<decltype(ondra_webkit_create_view), platform::web::CreateWebViewEntry>);

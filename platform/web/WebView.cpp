/*
 * Checks that a view is possible, then leaves its making to the WebKit module.
 */
#include "platform/web/WebView.h"

#include "platform/backend/gtk/GtkBackend.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitModule.h"

namespace platform::web {

bool WebView::Available()
{
    return dynamic_cast<GtkBackend*>(GetBackend().get()) != nullptr;
}

std::unique_ptr<WebView> WebView::Create(HWND host)
{
    // Both checks come before the module is touched, so a headless program does not load WebKit
    // here.
    if (!Available() || !IsWindow(host))
        return nullptr;
    return CreateModuleWebView(host);
}

std::string WebView::CreateError()
{
    return WebKitModuleError();
}

}  // namespace platform::web

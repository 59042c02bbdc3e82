/*
 * Ties the map to the platform's web view and to a connection monitor. Without a web view the
 * runtime is returned empty, before a monitor is made.
 */
#include "map/MapRuntime.h"

#include "map/CInetConnectionAsync.h"
#include "map/MapProbeSetting.h"
#include "map/WebViewPageHost.h"

#include <memory>

MapRuntime DefaultMapRuntime(const std::u16string& settingsPath)
{
    MapRuntime runtime;
    if (!platform::web::WebView::Available())
        return runtime;
    runtime.webView = [](platform::HWND host) -> std::unique_ptr<MapPageHost> {
        std::unique_ptr<platform::web::WebView> view = platform::web::WebView::Create(host);
        if (!view)
            return nullptr;
        return std::make_unique<WebViewPageHost>(std::move(view));
    };
    runtime.webViewError = [] { return platform::web::WebView::CreateError(); };
    // The monitor's thread starts now and lives as long as the flag is asked for.
    auto monitor = std::make_shared<CInetConnectionAsync>(ReadMapProbeUrl(settingsPath));
    // The lambda shares ownership of the monitor, so copies of the runtime use the same one and it
    // ends with the last copy.
    runtime.connected = [monitor] { return monitor->Connected(); };
    return runtime;
}

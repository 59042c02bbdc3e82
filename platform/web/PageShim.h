#pragma once

namespace platform::web {

// The script every page gets before its own scripts run: `chrome.webview` (synchronous host
// objects, postMessage and message events) and `window.external`, both calling the host over
// ondra://<host>/call.
const char* PageShimScript();

// The name of the script message channel postMessage uses.
constexpr char kMessageChannel[] = "ondra";

}  // namespace platform::web

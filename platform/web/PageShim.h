#pragma once

#include <string>

namespace platform::web {

// The script every page gets before its own scripts run: `chrome.webview` (synchronous host
// objects, postMessage and message events) and `window.external`, both calling the host over
// ondra://<host>/call.
const char* PageShimScript();

// A page function passed to a host call arrives among the arguments as {"ondraCallback": id};
// this script, run in the page (WebView::RunScript), calls it once without arguments and lets it
// go. Calling it again, or with an id never given, does nothing.
std::string RunPageCallbackScript(long id);

// The name of the script message channel postMessage uses.
constexpr char kMessageChannel[] = "ondra";

}  // namespace platform::web

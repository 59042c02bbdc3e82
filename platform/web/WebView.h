#pragma once

#include "platform/ui/UiTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::web {
// A resource served on the ondra:// scheme (the page, scripts, pictures, test tiles).
struct WebResource {
    std::string mimeType;
    std::string bytes;
};

class WebView {
public:
    // The page's synchronous host call: method name and the JSON array of its arguments;
    // returns the JSON text of the result value (e.g. "\"abc\"", "3", "null").
    using HostCallHandler = std::function<std::string(const std::string& method, const std::string& argsJson)>;
    // ondra://<host>/<path> requests other than the host calls; nullopt answers 404.
    using ResourceHandler = std::function<std::optional<WebResource>(const std::string& url)>;
    using LoadFinishedHandler = std::function<void(bool ok)>;
    // Asynchronous message the page posts (chrome.webview.postMessage(x)): x as JSON.
    using MessageHandler = std::function<void(const std::string& json)>;

    // True where a web view can be made: the GTK backend runs on a display. False on the
    // headless backend (the map then says "runtime missing").
    static bool Available();
    // A web view covering the client area of `host` (one of our windows, typically a dialog or
    // a child window); it follows the window's position, size and visibility. nullptr when not
    // Available(). Created lazily by the caller (on the map dialog's first show).
    static std::unique_ptr<WebView> Create(HWND host);
    // Why no web view can be made where one is Available(): the loader's words about the web
    // module or a library it needs; empty when nothing is known to be missing.
    static std::string CreateError();
    virtual ~WebView() = default;

    virtual void SetZoom(double level) = 0;                // map dialog uses 0.65
    virtual void SetHostCallHandler(HostCallHandler) = 0;  // answers chrome.webview.hostObjects.sync.<object>.<M>(...)
    virtual void SetResourceHandler(ResourceHandler) = 0;
    virtual void SetLoadFinishedHandler(LoadFinishedHandler) = 0;
    virtual void SetMessageHandler(MessageHandler) = 0;
    virtual void LoadHtml(const std::string& html, const std::string& baseUri) = 0;  // "ondra://map/"
    virtual void Reload() = 0;
    // Runs a script in the page; scripts run one after another in the order given; the result is dropped.
    virtual void RunScript(const std::string& script) = 0;
    // Delivers JSON text to the page as a `message` event of chrome.webview (event.data = the parsed value...
    // or the string itself when postMessageAsString semantics are wanted: PostMessageString).
    virtual void PostMessageJson(const std::string& json) = 0;
    virtual void PostMessageString(const std::string& text) = 0;
};
}  // namespace platform::web

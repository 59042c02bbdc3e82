#pragma once

#include "map/MapPages.h"

#include "platform/ui/UiTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The web view a map page runs in, as the map dialog uses it: the page loaded once with its
// handlers, scripts run in the order given, and state messages delivered to the page.
class MapPageHost {
public:
    // A synchronous call of the page into the viewer: method name and the JSON array of its
    // arguments; answers the JSON text of the result.
    using HostCall = std::function<std::string(const std::string& method, const std::string& argsJson)>;
    // A file below the page's base address; nothing answers "not found".
    using Resource = std::function<std::optional<mappage::MapPageResponse>(const std::string& url)>;
    // A message the page posts, as JSON.
    using Message = std::function<void(const std::string& json)>;
    struct Handlers {
        HostCall hostCall;
        Resource resource;
        Message message;
    };

    virtual ~MapPageHost() = default;

    // Sets the zoom and the handlers, then loads the page's HTML at the base address.
    virtual void Open(const std::string& html, const std::string& baseUri, double zoom, Handlers handlers) = 0;
    virtual void RunScript(const std::string& script) = 0;
    virtual void PostMessageJson(const std::string& json) = 0;
};

// Makes the web view over a window of ours; null when no web view can be made there.
using MapPageHostFactory = std::function<std::unique_ptr<MapPageHost>(platform::HWND)>;

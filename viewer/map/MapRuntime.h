#pragma once

#include "map/MapPageHost.h"

#include <functional>
#include <string>

// Where the map's web view and its connection flag come from.
struct MapRuntime {
    // Makes the web view; null where none can be made (the web runtime is missing).
    MapPageHostFactory webView;
    // Why the web view could not be made, as far as the platform knows; null or empty: unknown.
    std::function<std::string()> webViewError;
    // Whether the map server answers; null: no connectivity monitor, never connected.
    std::function<bool()> connected;
};

// The platform's web view where one can be made, with a connectivity monitor probing the map
// server the settings name. Without a web view there is no map to show and nothing is probed.
MapRuntime DefaultMapRuntime(const std::u16string& settingsPath);

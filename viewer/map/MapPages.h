#pragma once

#include "map/MapTileSource.h"

#include <optional>
#include <string>

namespace mappage {

// The resource ids of the two map pages.
constexpr int kMapPageId = 316;    // the web view's page
constexpr int kIeMapPageId = 167;  // the IE dialog's page

// The address both pages are loaded at; their scripts, the map library and the pictures lie
// below it.
constexpr char kMapBaseUri[] = "ondra://map/";
// Where the IE dialog's page is loaded: its pictures are found by taking "167" out of its own
// address.
constexpr char kIeMapPageUri[] = "ondra://map/167";
// The map library's script address below kMapBaseUri.
constexpr char kMapScriptPath[] = "maps/api/js";

// Registers the two pages as HTML resources (UTF-8 text) under their ids.
void RegisterMapPages();

// A file of the map pages as the web view serves it.
struct MapPageResponse {
    std::string mimeType;
    std::string bytes;
};

// Answers an ondra://map/ address (query and fragment ignored) with the pages' file there: the
// shared script, the map-library adapter (its tile source set before it) or a marker picture.
// Nothing for any other address.
std::optional<MapPageResponse> ServeMapPageFile(const std::string& url, const MapTileSource& tiles);

}  // namespace mappage

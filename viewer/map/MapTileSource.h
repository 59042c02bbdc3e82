#pragma once

#include <string>

namespace mappage {

// Where the map's tiles come from: a URL template with {z}, {x}, {y} (and optionally {s}) and
// the attribution line the map shows for them.
struct MapTileSource {
    std::string urlTemplate;
    std::string attribution;
};

// The public OpenStreetMap tile server and its attribution.
MapTileSource DefaultMapTileSource();

// [Map] TileUrl and TileAttribution of the settings file; a missing or empty value keeps the
// default's. An attribution is kept only with its own URL: the default's credit belongs to the
// default server.
MapTileSource ReadMapTileSource(const std::u16string& settingsPath);

}  // namespace mappage

#pragma once

#include <string_view>
#include <vector>

namespace mapfiles {

// One file of the map pages as the program carries it.
struct MapPageFile {
    std::string_view path;      // below ondra://map/, e.g. "PNG/300"
    std::string_view mimeType;  // e.g. "image/png"
    std::string_view bytes;
};

// Every file of the map pages: the pages (map_page.html, ie_map_page.html), their shared script,
// the map-library adapter ("maps/api/js") and the marker pictures ("PNG/<id>").
const std::vector<MapPageFile>& MapPageFiles();

}  // namespace mapfiles

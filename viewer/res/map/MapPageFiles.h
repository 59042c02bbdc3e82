#pragma once

#include "platform/core/EmbeddedFile.h"

#include <vector>

namespace mapfiles {

// Every file of the map pages as the program carries it, by its path below ondra://map/: the
// pages (map_page.html, ie_map_page.html), their shared script, the map-library adapter
// ("maps/api/js") and the marker pictures ("PNG/<id>").
const std::vector<platform::EmbeddedFile>& MapPageFiles();

}  // namespace mapfiles

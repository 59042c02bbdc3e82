#pragma once

#include "platform/core/EmbeddedFile.h"

#include <vector>

namespace platform::web {

// The files built into the web view's library (Leaflet's script, style sheet and pictures),
// served on the ondra scheme at their paths ("/leaflet/leaflet.js").
const std::vector<EmbeddedFile>& BuiltInFiles();

}  // namespace platform::web

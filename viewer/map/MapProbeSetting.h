#pragma once

#include <string>

// The address the connectivity monitor probes: [Map] ProbeUrl of the settings file; without one,
// the home of the tile server the map draws from ([Map] TileUrl, scheme and host with any port),
// else the public OpenStreetMap tile server.
std::string ReadMapProbeUrl(const std::u16string& settingsPath);

// The scheme and host (with its port) of a tile address template, as "scheme://host/": a "{s}"
// server letter becomes "a". Empty when the template has no scheme and host.
std::string TileServerHome(const std::string& tileTemplate);

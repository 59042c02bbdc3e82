#pragma once

#include "app/LibraryExportTable.h"

#include <vector>

// The GPS samples of the recording at a 0-based row of the player's loaded list, in the library's
// order; none when the library has none for it.
std::vector<_GpsValEntry> ReadLibraryGps(const LibraryExportTable& lib, MediaPlayCtrl* player, int row);

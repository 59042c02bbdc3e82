#pragma once

#include <cstdint>
#include <string>

// One entry of the player's play list. The engine uses only the path.
struct ListFileInfo {
    std::u16string path;
    int64_t fileSize = 0;
    uint8_t attributes = 0;
};

#pragma once

#include <cstdint>
#include <string>

// One entry of the player engine's play list: the recording's path, its file size and
// attribute flags, taken from the loaded record list. The engine plays by path only.
struct ListFileInfo {
    std::u16string path;
    uint64_t fileSize = 0;
    uint8_t attributes = 0;
};

#pragma once

#include "LibraryLoader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The library loaded once for the whole test program, as the viewer loads it.
inline const LibraryExportTable& Library()
{
    static LibraryLoader loader;
    static bool loaded = [] {
        std::ifstream in(WZPLAYLIB_PATH, std::ios::binary);
        const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        return loader.Load(image.data(), image.size(), &ExportTable(), &error);
    }();
    (void)loaded;
    return ExportTable();
}

#pragma once

#include "app/LibraryLoader.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// The library's image read in one piece: a byte-wise read costs seconds per test program in the
// unoptimized sanitizer build, and every test runs in a process of its own.
inline std::vector<uint8_t> LibraryImage()
{
    std::ifstream in(WZPLAYLIB_PATH, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size <= 0)
        return {};
    std::vector<uint8_t> image(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(image.data()), size);
    image.resize(static_cast<size_t>(in.gcount()));
    return image;
}

// The library loaded once for the whole test program, as the viewer loads it.
inline const LibraryExportTable& Library()
{
    static LibraryLoader loader;
    static bool loaded = [] {
        const std::vector<uint8_t> image = LibraryImage();
        std::string error;
        return loader.Load(image.data(), image.size(), &ExportTable(), &error);
    }();
    (void)loaded;
    return ExportTable();
}

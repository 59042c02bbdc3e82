#pragma once

#include <string_view>
#include <vector>

namespace platform {

// A file built into the program as it is (cmake/WebFiles.cmake), read at its path.
struct EmbeddedFile {
    std::string_view path;      // as the program asks for it, e.g. "/leaflet/leaflet.js", "PNG/300"
    std::string_view mimeType;  // e.g. "image/png"
    std::string_view bytes;
};

// The file at that path in a table of built-in files, or null.
inline const EmbeddedFile* FindEmbeddedFile(const std::vector<EmbeddedFile>& files, std::string_view path)
{
    for (const EmbeddedFile& file : files)
        if (file.path == path)
            return &file;
    return nullptr;
}

}  // namespace platform

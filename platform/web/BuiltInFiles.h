#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::web {

// A file built into the program (Leaflet's script, style sheet and pictures), served on the
// ondra scheme at its path.
struct BuiltInFile {
    std::string_view path;  // "/leaflet/leaflet.js"
    std::string_view mimeType;
    const char* bytes = nullptr;
    size_t size = 0;
};

// The built-in file at that path, or none.
std::optional<BuiltInFile> FindBuiltInFile(std::string_view path);

}  // namespace platform::web

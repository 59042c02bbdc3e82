#pragma once

#include <cstddef>
#include <cstdint>

// The library's bytes as the program carries them, linked in at build time.
struct EmbeddedLibrary {
    const uint8_t* data;
    size_t size;
};
EmbeddedLibrary EmbeddedLibraryImage();

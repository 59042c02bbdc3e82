#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The kinds of resource a program registers.
enum class ResourceKind { Dialog, Menu, Bitmap, Icon, Html, Raw };

// A registered resource's bytes; empty when none is registered under that kind and id.
struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool Empty() const { return size == 0; }
};

// One registry of the program's resources by kind and id. The viewer registers its own at
// start-up and tests theirs; registering again under a kind and id replaces the earlier bytes
// (which stay readable for those who hold them until the process ends).
void RegisterResource(ResourceKind kind, int id, std::vector<uint8_t> bytes);
// Registers bytes that stay where they are as long as the process (data the program carries),
// without copying them.
void RegisterProgramResource(ResourceKind kind, int id, const uint8_t* data, size_t size);
ResourceBytes FindResource(ResourceKind kind, int id);
bool HasResource(ResourceKind kind, int id);

// A bitmap resource (the bytes of a bitmap file) as a colour bitmap; none when missing or
// damaged.
std::shared_ptr<Bitmap> LoadBitmapResource(int id);
// A bitmap file, by the path the program gives: '\' separators become '/', and a relative path
// is taken from the current folder. None when missing or damaged.
std::shared_ptr<Bitmap> LoadBitmapFile(const std::u16string& path);

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The pictures the generator draws travel to the program as one pack: the magic "OVPK", then
// one entry after another, each a little-endian header (kind, id, byte count) and that many
// bytes of a bitmap file or an icon file, padded to four bytes.
namespace pictures {

enum class PackKind : uint32_t { Bitmap = 0, Icon = 1 };

constexpr char kPackMagic[4] = {'O', 'V', 'P', 'K'};
constexpr size_t kPackEntryHeader = 12;

struct PackEntry {
    PackKind kind;
    int id;
    const uint8_t* data;
    size_t size;
};

// Calls `visit` for each entry; false (after visiting the whole entries before it) when the pack
// is damaged: a wrong magic, an unknown kind, or an entry running past the end.
bool ReadPicturePack(const uint8_t* data, size_t size, const std::function<void(const PackEntry&)>& visit);

}  // namespace pictures

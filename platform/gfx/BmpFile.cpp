/*
 * Turns the bytes of a bitmap file into a colour bitmap whose pixels have the form 0x00RRGGBB.
 * LoadBmpFile reads the whole file into memory and hands it to DecodeBmp, which works through the
 * headers, the channel masks, the palette and then the rows. Offsets are built from numbers found
 * earlier in the data, so each range is checked before it is read. A failed check returns null,
 * and the output bitmap is allocated only after the checks on the data have passed.
 */
#include "platform/gfx/BmpFile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint64_t kMaxPixels = 1u << 28;  // far beyond any skin, small enough to allocate

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // Moving the mask down to its lowest set bit gives the channel's largest value: 0x7C00 has
    // shift 10 and max 31. A zero mask returns early because the loop would find no set bit to
    // stop at; max stays 0 and Get answers 0.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    // Adding half of max rounds to the nearest value: with max 31, a stored 16 becomes (4080 + 15)
    // / 31 = 132, and 31 becomes 255.
    uint32_t Get(uint32_t v) const { return max ? (((v & mask) >> shift) * 255 + max / 2) / max : 0; }
};

}  // namespace

std::shared_ptr<Bitmap> DecodeBmp(const uint8_t* data, size_t size)
{
    // Requiring the 14-byte file header and the smallest info header also keeps size - 14 below
    // from wrapping.
    if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    const uint32_t offBits = U32(data + 10);
    const uint8_t* info = data + 14;
    const uint32_t infoSize = U32(info);
    if (infoSize < 12 || infoSize > size - 14)
        return nullptr;

    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = kRgb, colorsUsed = 0;
    size_t paletteEntrySize = 4;
    uint32_t masks[3] = {0, 0, 0};
    size_t paletteOffset = 14 + static_cast<size_t>(infoSize);
    if (infoSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
        width = U16(info + 4);
        // Read as signed, so a core header can also mark top-down rows with a negative height.
        height = static_cast<int16_t>(U16(info + 6));
        bpp = U16(info + 10);
        paletteEntrySize = 3;
    } else {
        if (infoSize < 40)
            return nullptr;
        width = static_cast<int32_t>(U32(info + 4));
        height = static_cast<int32_t>(U32(info + 8));
        bpp = U16(info + 14);
        compression = U32(info + 16);
        colorsUsed = U32(info + 32);
        if (compression == kBitFields) {
            // The masks follow a plain 40-byte header, or lie inside a longer one.
            const size_t at = 14 + 40;
            if (at + 12 > size)
                return nullptr;
            masks[0] = U32(data + at);
            masks[1] = U32(data + at + 4);
            masks[2] = U32(data + at + 8);
            if (infoSize == 40)
                paletteOffset += 12;
        }
    }
    if (width <= 0 || height == 0 || U16(info + (infoSize == 12 ? 8 : 12)) != 1)
        return nullptr;
    // The height is held in 64 bits, so negating the lowest 32-bit value does not overflow, and
    // neither does the product below.
    const int64_t rows = height < 0 ? -height : height;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) > kMaxPixels)
        return nullptr;
    if (compression == kBitFields
            ? (bpp != 16 && bpp != 32)
            : (compression != kRgb || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)))
        return nullptr;
    if (compression == kRgb && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t full = 1u << bpp;
        const uint32_t count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        if (paletteOffset > size || (size - paletteOffset) / paletteEntrySize < count)
            return nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + paletteOffset + i * paletteEntrySize;
            palette.push_back(static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) |
                              (static_cast<uint32_t>(e[2]) << 16));
        }
        // Indexes past a short palette read as black rather than past its end.
        palette.resize(full, 0);
    }

    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits make 72 bits, which take 12
    // bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    if (offBits > size || (size - offBits) / stride < static_cast<uint64_t>(rows))
        return nullptr;

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const bool topDown = height < 0;
    auto bitmap = Bitmap::CreateColor(static_cast<int>(width), static_cast<int>(rows));
    if (!bitmap)
        return nullptr;
    for (int64_t y = 0; y < rows; ++y) {
        // Output rows run from the top, so a bottom-up file is read from its last stored row: with
        // 10 rows, y 0 takes row 9.
        const uint8_t* row = data + offBits + static_cast<size_t>((topDown ? y : rows - 1 - y) * stride);
        uint32_t* out = bitmap->Pixels().Row(static_cast<int>(y));
        for (int64_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            switch (bpp) {
            // The leftmost pixel sits in the highest bits, so x 0 shifts by 7 here and even x
            // takes the upper half of a 4-bit pair.
            case 1: pixel = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: pixel = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: pixel = palette[row[x]]; break;
            case 24: pixel = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16); break;
            case 16:
            case 32: {
                const uint32_t v = bpp == 16 ? U16(row + x * 2) : U32(row + x * 4);
                if (compression == kRgb && bpp == 32)
                    pixel = v & 0x00FFFFFF;
                else
                    pixel = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
                break;
            }
            }
            out[x] = pixel;
        }
    }
    return bitmap;
}

std::shared_ptr<Bitmap> LoadBmpFile(const std::string& utf8Path)
{
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in)
        return nullptr;
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeBmp(data.data(), data.size());
}

}  // namespace platform

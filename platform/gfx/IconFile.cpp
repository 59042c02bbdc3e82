/*
 * Turns the bytes of an icon file into an Icon and back. DecodeIcon walks the directory and passes
 * each entry's byte range to DecodeImage, which chooses the PNG or the bitmap decoder by the
 * leading bytes. Both decoders produce top-down bitmaps with straight alpha in the top byte, so
 * later code need not know the source format. EncodeIcon builds the image bodies first, because
 * the directory in front of them needs their sizes and offsets.
 */
#include "platform/gfx/IconFile.h"
#include "platform/core/LittleEndianBytes.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint16_t kIconType = 1;
constexpr int kMaxSide = 256;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p)
{
    // The widening casts come before the shifts, so a high byte of 0x80 or more is not shifted
    // into the sign bit of an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The part of the PNG not yet read: ReadFromSpan moves data forward and shrinks size by the same
// amount.
struct ByteSpan {
    const uint8_t* data;
    size_t size;
};

// Cairo needs exactly the length it asks for, so a request beyond the remaining bytes fails as a
// whole and copies nothing.
cairo_status_t ReadFromSpan(void* closure, unsigned char* out, unsigned int length)
{
    auto* span = static_cast<ByteSpan*>(closure);
    if (length > span->size)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, span->data, length);
    span->data += length;
    span->size -= length;
    return CAIRO_STATUS_SUCCESS;
}

// A PNG image with its alpha (cairo keeps colours premultiplied; icons keep them straight).
std::shared_ptr<Bitmap> DecodePng(const uint8_t* data, size_t size)
{
    // The header chunk's size is read first, so a damaged size never reaches the decoder.
    constexpr size_t kHeaderEnd = 24;
    // A PNG has 8 signature bytes, then the first chunk's length at 8, its type at 12, the width
    // at 16 and the height at 20, so 24 bytes must be there before these reads.
    if (size < kHeaderEnd || std::memcmp(data + 12, "IHDR", 4) != 0)
        return nullptr;
    // PNG numbers are stored high byte first, so Read32 would give the wrong value here.
    const auto big32 = [](const uint8_t* p) {
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    };
    if (big32(data + 16) == 0 || big32(data + 16) > kMaxSide || big32(data + 20) == 0 || big32(data + 20) > kMaxSide)
        return nullptr;
    ByteSpan span{data, size};
    // Cairo returns a surface object even on failure, with the error in its status. That is why
    // the status is checked before the getters count, and why the single destroy at the end serves
    // success and failure alike.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadFromSpan, &span);
    std::shared_ptr<Bitmap> image;
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    const int width = ok ? cairo_image_surface_get_width(surface) : 0;
    const int height = ok ? cairo_image_surface_get_height(surface) : 0;
    const cairo_format_t format = ok ? cairo_image_surface_get_format(surface) : CAIRO_FORMAT_INVALID;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
        (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24))
        image = Bitmap::CreateColor(width, height);
    if (image) {
        cairo_surface_flush(surface);
        const unsigned char* base = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            // Rows lie stride bytes apart, which cairo may make larger than width * 4, so the row
            // address is taken from the stride.
            const auto* row =
                reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(stride));
            for (int x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                // The top byte of an RGB24 pixel is undefined in cairo, so such pixels are taken
                // as opaque.
                const uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
                uint32_t straight = a << 24;
                // Undoes the premultiplying with rounding: a stored 64 at alpha 128 becomes (64 *
                // 255 + 64) / 128 = 128. Alpha 0 skips the loop, which avoids dividing by zero and
                // leaves the pixel 0.
                for (int shift = 0; shift < 24 && a; shift += 8)
                    straight |= std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
                image->Pixels().At(x, y) = straight;
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// Bitmap rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so (120 + 31) /
// 32 = 4 units, or 16 bytes.
size_t RowBytes(int width, int bits)
{
    return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

// A bitmap image: the header, the colour rows bottom-up, then the 1-bit mask rows (1: clear).
std::shared_ptr<Bitmap> DecodeBitmapImage(const uint8_t* data, size_t size)
{
    if (size < kInfoHeaderSize)
        return nullptr;
    const uint32_t headerSize = Read32(data);
    const auto width = static_cast<int32_t>(Read32(data + 4));
    const auto doubleHeight = static_cast<int32_t>(Read32(data + 8));
    const uint16_t planes = Read16(data + 12);
    const uint16_t bits = Read16(data + 14);
    const uint32_t compression = Read32(data + 16);
    // The header size is held to at most size here, so that size - headerSize below cannot wrap
    // around.
    if (headerSize < kInfoHeaderSize || headerSize > size || planes != 1 || compression != 0 ||
        (bits != 32 && bits != 24))
        return nullptr;
    // The stored height counts the colour and mask rows together, so a 32-pixel image says 64. An
    // odd value cannot be halved and is refused, as are zero and negative ones.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide)
        return nullptr;
    const int height = doubleHeight / 2;
    const size_t colorRow = RowBytes(width, bits);
    const size_t maskRow = RowBytes(width, 1);
    const size_t colorBytes = colorRow * static_cast<size_t>(height);
    const size_t maskBytes = maskRow * static_cast<size_t>(height);
    // A 32-bit image may lack the mask, since its alpha can stand in; a 24-bit image has no other
    // transparency and is refused without one. The mask is read only when hasMask is set.
    const bool hasMask = size - headerSize >= colorBytes + maskBytes;
    if (size - headerSize < colorBytes || (bits != 32 && !hasMask))
        return nullptr;
    auto image = Bitmap::CreateColor(width, height);
    if (!image)
        return nullptr;
    const uint8_t* colors = data + headerSize;
    const uint8_t* mask = colors + colorBytes;
    const size_t step = bits / 8;
    bool anyAlpha = false;
    // If all alpha bytes of a 32-bit image are 0, the alpha is taken as unused: the mask then
    // decides, and without a mask the image is opaque. Otherwise it would come out wholly
    // invisible.
    for (int y = 0; y < height && bits == 32; ++y)
        for (int x = 0; x < width; ++x)
            anyAlpha = anyAlpha || colors[static_cast<size_t>(y) * colorRow + static_cast<size_t>(x) * 4 + 3] != 0;
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture, so y = 0 reads row height - 1, in the
        // mask as well.
        const uint8_t* row = colors + static_cast<size_t>(height - 1 - y) * colorRow;
        const uint8_t* maskBits = mask + static_cast<size_t>(height - 1 - y) * maskRow;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * step;
            uint32_t alpha = 255;
            if (anyAlpha)
                alpha = p[3];
            else if (hasMask && (maskBits[x / 8] & (0x80 >> (x % 8))))
                alpha = 0;
            image->Pixels().At(x, y) =
                (alpha << 24) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
    }
    return image;
}

std::shared_ptr<Bitmap> DecodeImage(const uint8_t* data, size_t size)
{
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return DecodePng(data, size);
    return DecodeBitmapImage(data, size);
}

}  // namespace

std::shared_ptr<Icon> DecodeIcon(const uint8_t* data, size_t size)
{
    if (!data || size < kDirectorySize || Read16(data) != 0 || Read16(data + 2) != kIconType)
        return nullptr;
    const size_t count = Read16(data + 4);
    // Dividing the space left by the entry size tells how many entries fit: 38 bytes hold (38 - 6)
    // / 16 = 2, so a count of 3 is refused.
    if (count == 0 || (size - kDirectorySize) / kEntrySize < count)
        return nullptr;
    std::vector<std::shared_ptr<Bitmap>> images;
    for (size_t i = 0; i < count; ++i) {
        // Only the byte count and offset are used from an entry; the picture's dimensions come
        // from the image data itself.
        const uint8_t* entry = data + kDirectorySize + i * kEntrySize;
        const size_t bytes = Read32(entry + 8);
        const size_t offset = Read32(entry + 12);
        // The offset is tested first, so size - offset cannot wrap, and no sum of offset and
        // length is formed that might overflow.
        if (offset > size || bytes > size - offset || bytes == 0)
            continue;
        if (auto image = DecodeImage(data + offset, bytes))
            images.push_back(std::move(image));
    }
    if (images.empty())
        return nullptr;
    return std::make_shared<Icon>(std::move(images));
}

std::shared_ptr<Icon> LoadIconFile(const std::string& utf8Path)
{
    std::ifstream file(utf8Path, std::ios::binary);
    if (!file)
        return nullptr;
    // An empty file gives a size of 0, which DecodeIcon refuses before reading a byte.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodeIcon(bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeIcon(const Icon& icon)
{
    const auto& images = icon.Images();
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& image : images) {
        const int w = image->Width();
        const int h = image->Height();
        if (w > kMaxSide || h > kMaxSide)
            return {};
        std::vector<uint8_t> body;
        Put32(body, kInfoHeaderSize);
        Put32(body, static_cast<uint32_t>(w));
        Put32(body, static_cast<uint32_t>(h * 2));
        Put16(body, 1);
        Put16(body, 32);
        // The fields so far take 16 bytes, and six zeros fill the header to 40. The first of them
        // is the compression, which DecodeBitmapImage requires to be 0.
        for (int i = 0; i < 6; ++i)
            Put32(body, 0);
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x)
                Put32(body, image->Pixels().At(x, y));
        const size_t maskRow = RowBytes(w, 1);
        // The mask marks the pixels whose alpha is 0. It also keeps a fully transparent image
        // transparent when read back, because DecodeBitmapImage falls back to the mask if it finds
        // no alpha.
        for (int y = h - 1; y >= 0; --y) {
            std::vector<uint8_t> row(maskRow, 0);
            for (int x = 0; x < w; ++x)
                if ((image->Pixels().At(x, y) >> 24) == 0)
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(body));
    }
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, kIconType);
    Put16(out, static_cast<uint32_t>(images.size()));
    // Image data starts right after the directory: with two images the first body lies at 6 + 2 *
    // 16 = 38. Bodies must be appended in the same order as their entries for the offsets to hold.
    size_t offset = kDirectorySize + kEntrySize * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(images[i]->Width() & 0xFF));  // 256 is written as 0
        out.push_back(static_cast<uint8_t>(images[i]->Height() & 0xFF));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(bodies[i].size()));
        Put32(out, static_cast<uint32_t>(offset));
        offset += bodies[i].size();
    }
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace platform

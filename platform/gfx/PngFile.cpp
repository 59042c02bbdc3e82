/*
 * Turns pixel buffers into PNG bytes or files and PNG files back into pixel buffers, with cairo
 * doing the encoding and decoding. Writing copies the pixels to a temporary cairo surface,
 * collects the encoded stream in a string and only then makes the output through MadeFile, which
 * is committed after a complete write and close. Reading lets cairo decode the file and copies the
 * rows out.
 */
#include "platform/gfx/PngFile.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/MadeFile.h"

namespace platform {

namespace {

// A cairo surface holding the pixels; none when they cannot be held.
cairo_surface_t* SurfaceOf(const PixelBuffer& pixels)
{
    // An empty buffer stops here, so WritePngFile returns false before it makes a file.
    if (pixels.width <= 0 || pixels.height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    // cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be asked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(base + static_cast<size_t>(y) * static_cast<size_t>(stride), pixels.Row(y),
                    static_cast<size_t>(pixels.width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_status_t AppendBytes(void* out, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WritePngFile(const PixelBuffer& pixels, const std::string& utf8Path)
{
    const std::string bytes = EncodePng(pixels);
    if (bytes.empty())
        return false;
    // Made as every output is: a FIFO or a device at the name is refused at once, and a picture
    // cut short never takes the name of the one that was there.
    MadeFile made;
    FILE* file = made.Make(utf8Path) ? made.Open("wb") : nullptr;
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose may change errno, so the reason for a failed write is kept across it and put back.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written)
        errno = writeError;
    return written && closed && made.Commit();
}

std::string EncodePng(const PixelBuffer& pixels)
{
    std::string bytes;
    cairo_surface_t* surface = SurfaceOf(pixels);
    if (!surface)
        return bytes;
    // A failed encoding may already have appended bytes; they are dropped because an empty string
    // is the sign of failure.
    if (cairo_surface_write_to_png_stream(surface, &AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_surface_destroy(surface);
    return bytes;
}

bool ReadPngFile(const std::string& utf8Path, PixelBuffer* pixels)
{
    if (!pixels)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(utf8Path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // The loop below reads 32-bit pixels, so other formats are refused before the caller's buffer
    // is touched.
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    const unsigned char* base = cairo_image_surface_get_data(surface);
    pixels->Resize(width, height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(stride));
        // ARGB32 is premultiplied, so dropping alpha leaves the picture as if over black:
        // half-transparent white, 0x80808080, becomes 0x808080.
        for (int x = 0; x < width; ++x)
            pixels->At(x, y) = row[x] & 0x00FFFFFF;
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace platform

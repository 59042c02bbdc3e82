#include "platform/gfx/PngFile.h"

#include <cairo.h>

#include <cstring>

namespace platform {

bool WritePngFile(const PixelBuffer& pixels, const std::string& utf8Path)
{
    if (pixels.width <= 0 || pixels.height <= 0)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(base + static_cast<size_t>(y) * static_cast<size_t>(stride), pixels.Row(y),
                    static_cast<size_t>(pixels.width) * 4);
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, utf8Path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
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
        for (int x = 0; x < width; ++x)
            pixels->At(x, y) = row[x] & 0x00FFFFFF;
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace platform

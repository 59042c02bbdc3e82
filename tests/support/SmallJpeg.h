#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

// An application or comment segment that the encoder writes after its JFIF header.
struct JpegMarker {
    int marker;  // JPEG_APP0 + n or JPEG_COM
    std::string payload;
};

// A small colour picture coded by libjpeg-turbo, with a gradient so that its scan is more than
// a few bytes, and the given segments after the JFIF header.
inline std::vector<uint8_t> SmallJpeg(const std::vector<JpegMarker>& markers = {}, int width = 32, int height = 16)
{
    jpeg_compress_struct coder{};
    jpeg_error_mgr errors{};
    coder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&coder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&coder, &buffer, &size);
    coder.image_width = static_cast<JDIMENSION>(width);
    coder.image_height = static_cast<JDIMENSION>(height);
    coder.input_components = 3;
    coder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&coder);
    jpeg_set_quality(&coder, 90, TRUE);
    jpeg_start_compress(&coder, TRUE);
    for (const JpegMarker& marker : markers)
        jpeg_write_marker(&coder, marker.marker, reinterpret_cast<const JOCTET*>(marker.payload.data()),
                          static_cast<unsigned>(marker.payload.size()));
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    while (coder.next_scanline < coder.image_height) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<JSAMPLE>(x * 255 / width);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(coder.next_scanline * 255 / coder.image_height);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<JSAMPLE>((x * 7 + coder.next_scanline * 13) & 0xFF);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&coder, rows, 1);
    }
    jpeg_finish_compress(&coder);
    jpeg_destroy_compress(&coder);
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

// The bytes from the start-of-scan marker on: the coded picture itself. Empty when the file
// has no scan.
inline std::vector<uint8_t> PictureFromScan(const std::vector<uint8_t>& jpeg)
{
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        if (jpeg[pos + 1] == 0xDA)
            return std::vector<uint8_t>(jpeg.begin() + static_cast<long>(pos), jpeg.end());
        pos += 2 + (size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3]);
    }
    return {};
}

}  // namespace testsupport

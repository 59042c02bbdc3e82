#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// What putting an EXIF block into a JPEG file found.
enum class JpegExifResult {
    Replaced,
    NotJpeg,        // no start-of-image marker
    Truncated,      // a segment or the picture ends before its end, or no end-of-image marker
    BadMarker,      // a byte where a marker belongs, or a marker out of place before the scan
    NoFrameHeader,  // a scan without a frame header before it
    BlockTooLarge,  // the block does not fit into one segment
};

// The JPEG file with its EXIF segments (APP1 "Exif") dropped and one APP1 segment holding the
// TIFF structure `tiff` in their place, first after the JFIF segments that open the file, where
// EXIF readers look for it. Every other segment is copied unchanged, and everything from
// the start-of-scan marker on (the picture itself) byte for byte, so that the picture is not
// coded again. The segments before the scan are walked with their lengths checked against
// the data's end; anything else than Replaced leaves `out` empty.
JpegExifResult ReplaceJpegExif(const uint8_t* data, size_t size, const std::vector<uint8_t>& tiff,
                               std::vector<uint8_t>* out);

}  // namespace platform

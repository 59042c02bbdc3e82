#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A run of bytes inside a JPEG picture.
struct JpegSpan {
    size_t offset;
    size_t length;
};

// Walks a JPEG picture's markers and returns, in order, the runs of bytes that make up the
// picture itself (tables, frame header, restart interval, other application segments, the
// scans and the end-of-image marker), leaving out the start-of-image marker and the JFIF (APP0),
// EXIF (APP1) and comment segments that a writer puts in front of its own. Nothing after the
// end-of-image marker is kept. False, with spans empty, when the data does not start with a
// start-of-image marker, a segment length runs short or past the end, a marker is out of
// place, or the end of image is missing.
bool FindJpegPictureSegments(const uint8_t* data, size_t length, std::vector<JpegSpan>& spans);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A JPEG file as libjpeg-turbo reads it, in YCbCr with the chroma brought to full size.
struct LibJpegPicture {
    bool ok = false;
    std::string error;  // libjpeg's message when it gave up
    int warnings = 0;   // damaged data that libjpeg worked around
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ycbcr;  // three bytes per pixel, rows without padding
};

LibJpegPicture ReadWithLibJpeg(const std::vector<uint8_t>& file);

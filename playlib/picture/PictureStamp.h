#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/frame.h>
}

// The recording time as a text in local time, by strftime's format; empty when the time cannot
// be shown.
std::u16string FormatLocalTime(int64_t seconds, const char* format);

// Burns the time stamp into a decoded half-height picture, 17 lines above its bottom: once near
// the right edge, or, for a 1440-wide (two-camera) picture, once in each half. The picture's
// own line sizes are used; a picture that is not planar 4:2:2 is left as it is.
void DrawPictureStamp(AVFrame& picture, const std::u16string& stamp);

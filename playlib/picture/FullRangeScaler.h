#pragma once

extern "C" {
#include <libswscale/swscale.h>
}

// Scalers for pictures in FFmpeg's full-range "J" formats (what the MJPEG decoder gives and the
// MJPEG encoder takes). The scaler accepts those formats only with a warning that they are
// deprecated; these make it from the plain formats and tell it the range instead, which gives
// the same pixels.

// As sws_getContext.
SwsContext* CreateScaler(int sourceWidth, int sourceHeight, AVPixelFormat source, int width, int height,
                         AVPixelFormat target, int flags);
// As sws_getCachedContext: the context kept when it fits, else a new one.
SwsContext* CachedScaler(SwsContext* context, int sourceWidth, int sourceHeight, AVPixelFormat source, int width,
                         int height, AVPixelFormat target, int flags);

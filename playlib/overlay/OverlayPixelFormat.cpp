/*
 * Maps format codes to bits per pixel and FFmpeg pixel formats to those codes, with zero for
 * whatever is not listed.
 */
#include "overlay/OverlayPixelFormat.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

int OverlayBitsPerPixel(int code)
{
    switch (code) {
    case kOverlayRGB8: return 8;
    case kOverlayRGB555:
    case kOverlayRGB565:
    case kOverlayYUV422: return 16;
    case kOverlayRGB24: return 24;
    case kOverlayRGB32: return 32;
    default: return 0;
    }
}

int OverlayFormatCode(int avPixelFormat)
{
    switch (avPixelFormat) {
    case AV_PIX_FMT_PAL8: return kOverlayRGB8;
    case AV_PIX_FMT_RGB555LE: return kOverlayRGB555;
    case AV_PIX_FMT_RGB565LE: return kOverlayRGB565;
    // FFmpeg names these formats by byte order in memory, so its BGR names match the codes whose
    // bytes begin with blue.
    case AV_PIX_FMT_BGR24: return kOverlayRGB24;
    case AV_PIX_FMT_BGRA:
    case AV_PIX_FMT_BGR0: return kOverlayRGB32;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P: return kOverlayYUV422;
    default: return kOverlayUnknown;
    }
}

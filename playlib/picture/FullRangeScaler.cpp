/*
 * Builds libswscale contexts from plain YUV formats and passes on the full range that a "J" format
 * implies as a separate setting. Both entry points split each format with Plain, obtain a context
 * and let GiveRanges adjust it.
 */
#include "picture/FullRangeScaler.h"

namespace {

// The value of libswscale's range flag for full-range samples, 0 to 255; 0 means the limited
// range.
constexpr int kFullRange = 1;

struct PlainFormat {
    AVPixelFormat format;
    bool fullRange;
};

// The "J" formats have the same memory layout as their plain partners, so only the range has to be
// carried along: YUVJ422P becomes YUV422P with true.
PlainFormat Plain(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return {AV_PIX_FMT_YUV420P, true};
    case AV_PIX_FMT_YUVJ422P: return {AV_PIX_FMT_YUV422P, true};
    case AV_PIX_FMT_YUVJ444P: return {AV_PIX_FMT_YUV444P, true};
    case AV_PIX_FMT_YUVJ440P: return {AV_PIX_FMT_YUV440P, true};
    case AV_PIX_FMT_YUVJ411P: return {AV_PIX_FMT_YUV411P, true};
    default: return {format, false};
    }
}

// Gives the scaler the full range where a side has it, keeping its colour values.
SwsContext* GiveRanges(SwsContext* context, const PlainFormat& source, const PlainFormat& target)
{
    int* inverseTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0;
    int targetRange = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    // A null context is passed through for the caller to test. Where the details cannot be read,
    // the context is returned as it was made.
    if (!context || sws_getColorspaceDetails(context, &inverseTable, &sourceRange, &table, &targetRange, &brightness,
                                             &contrast, &saturation) < 0)
        return context;
    // The setter takes all values at once, so what is not to change is handed back as it was read.
    const int wantedSource = source.fullRange ? kFullRange : sourceRange;
    const int wantedTarget = target.fullRange ? kFullRange : targetRange;
    if (wantedSource != sourceRange || wantedTarget != targetRange)
        sws_setColorspaceDetails(context, inverseTable, wantedSource, table, wantedTarget, brightness, contrast,
                                 saturation);
    return context;
}

}  // namespace

SwsContext* CreateScaler(int sourceWidth, int sourceHeight, AVPixelFormat source, int width, int height,
                         AVPixelFormat target, int flags)
{
    const PlainFormat from = Plain(source);
    const PlainFormat to = Plain(target);
    return GiveRanges(sws_getContext(sourceWidth, sourceHeight, from.format, width, height, to.format, flags, nullptr,
                                     nullptr, nullptr),
                      from, to);
}

SwsContext* CachedScaler(SwsContext* context, int sourceWidth, int sourceHeight, AVPixelFormat source, int width,
                         int height, AVPixelFormat target, int flags)
{
    const PlainFormat from = Plain(source);
    const PlainFormat to = Plain(target);
    // sws_getCachedContext frees a context that no longer fits, so the caller must go on with the
    // returned pointer and not the one passed in.
    return GiveRanges(sws_getCachedContext(context, sourceWidth, sourceHeight, from.format, width, height, to.format,
                                           flags, nullptr, nullptr, nullptr),
                      from, to);
}

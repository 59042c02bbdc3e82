#include "recording/CodecLog.h"

#include "base/LibTrace.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>

namespace {

constexpr int kLineSize = 512;

void TraceCodecMessage(void* context, int level, const char* format, va_list args)
{
    if (level > av_log_get_level())
        return;
    // FFmpeg sends a line in pieces; the "[codec @ address]" prefix belongs at a line's start.
    thread_local int atLineStart = 1;
    char line[kLineSize];
    av_log_format_line2(context, level, format, args, line, sizeof line, &atLineStart);
    LibTrace("%s", line);
}

}  // namespace

void RouteCodecMessagesToTrace()
{
    av_log_set_callback(&TraceCodecMessage);
}

/*
 * Installs a handler that formats each ALSA message into a local buffer and passes it to Trace as
 * one line.
 */
#include "platform/av/AlsaMessages.h"

#include "platform/core/Trace.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

void TraceAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[kTraceBufferSize];
    va_list args;
    va_start(args, format);
    // Text longer than the buffer is cut, but stays null-terminated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Trace("ALSA %s:%d (%s): %s%s%s\n", file, line, function, text, error ? ": " : "", error ? snd_strerror(error) : "");
}

}  // namespace

void RouteAlsaMessagesToTrace()
{
    snd_lib_error_set_handler(&TraceAlsaMessage);
}

}  // namespace platform

/*
 * Thin wrappers that pass traces, the log file and host strings to the platform layer, with the
 * string language fixed.
 */
#include "base/LibTrace.h"

#include <cstdarg>

#include "platform/core/StringTable.h"
#include "platform/core/Trace.h"

void LibTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    platform::TraceV(format, args);
    va_end(args);
}

bool LibOpenLogFile()
{
    return platform::OpenTraceLog();
}

std::u16string LoadHostString(uint32_t id)
{
    return platform::StringTable::Instance().Load(kHostStringLanguage, id);
}

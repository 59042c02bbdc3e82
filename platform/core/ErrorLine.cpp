#include "ErrorLine.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/RegularFile.h"

namespace platform {

namespace {

std::atomic<const char*> g_programName{nullptr};

}  // namespace

void NameProgramOnErrorLines(const char* name)
{
    g_programName = name;
}

void PrintErrorLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list counting;
    va_copy(counting, args);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    // One write for the whole line, so that lines from several threads do not interleave.
    const char* named = g_programName;
    std::fprintf(stderr, "%s: %s\n", named ? named : program_invocation_short_name, text.c_str());
}

void PrintFileFailureLine(const std::string& utf8Path, int error)
{
    PrintErrorLine("%s", FileFailureText(utf8Path, error).c_str());
}

}  // namespace platform

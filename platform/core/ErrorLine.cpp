#include "ErrorLine.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/RegularFile.h"

namespace platform {

namespace {

std::atomic<const char*> g_programName{nullptr};

// Whether standard error's last line was left open, under the lock that every line printed here
// takes, so that a line from another thread cannot fall between the check and the line feed.
std::mutex g_lineLock;
bool g_lineOpen = false;

void EndOpenLineLocked()
{
    if (g_lineOpen)
        std::fputc('\n', stderr);
    g_lineOpen = false;
}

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
    std::lock_guard<std::mutex> lock(g_lineLock);
    EndOpenLineLocked();
    std::fprintf(stderr, "%s: %s\n", named ? named : program_invocation_short_name, text.c_str());
}

void PrintOpenLine(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_lineLock);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    g_lineOpen = true;
}

void EndOpenLine()
{
    std::lock_guard<std::mutex> lock(g_lineLock);
    EndOpenLineLocked();
}

void PrintFileFailureLine(const std::string& utf8Path, int error)
{
    PrintErrorLine("%s", FileFailureText(utf8Path, error).c_str());
}

}  // namespace platform

/*
 * Sends trace messages to standard error and to one log file shared by the whole process. The
 * formatting calls end in TraceText, which does the writing; the file gets nothing until
 * OpenTraceLog has succeeded. The file pointer is used only under one mutex. The directories for
 * the log and the settings come from an environment variable, else the home directory, else /tmp,
 * and are created whenever they are asked for.
 */
#include "platform/core/Trace.h"

#include "platform/core/RegularFile.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kLogMode = 0644;

std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

FILE*& LogFile()
{
    static FILE* file = nullptr;
    return file;
}

// Makes each prefix in turn: "/a/b" gives "/a", then "/a/b". The results of mkdir are ignored
// because it also fails for directories that exist already.
void MakeDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos)
            break;
    }
}

std::string XdgDirectory(const char* variable, const char* fallbackUnderHome)
{
    std::string base;
    // A relative path in the variable is passed over, as if it were not set.
    if (const char* value = std::getenv(variable); value && *value == '/')
        base = value;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + fallbackUnderHome;
    else
        base = "/tmp";
    const std::string dir = base + "/OndraViewer";
    MakeDirectories(dir);
    return dir;
}

}  // namespace

std::string StateDirectory()
{
    return XdgDirectory("XDG_STATE_HOME", "/.local/state");
}

std::string ConfigDirectory()
{
    return XdgDirectory("XDG_CONFIG_HOME", "/.config");
}

std::string TraceLogPath()
{
    return StateDirectory() + "/debug.txt";
}

namespace {

// Opened without waiting: a FIFO or a device where the log goes must not hold the program up
// (there is no log then).
FILE* OpenForWriting(const std::string& path)
{
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, kLogMode);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "w");
    // fdopen takes over the descriptor only when it succeeds, so here it must be closed by hand.
    if (!file)
        close(fd);
    return file;
}

}  // namespace

bool OpenTraceLog()
{
    const std::string path = TraceLogPath();
    std::lock_guard<std::mutex> guard(LogLock());
    if (!LogFile())
        LogFile() = OpenForWriting(path);
    return LogFile() != nullptr;
}

bool TraceLogIsOpen()
{
    std::lock_guard<std::mutex> guard(LogLock());
    return LogFile() != nullptr;
}

void TraceText(const char* text)
{
    if (!text)
        return;
    // Read once, at the first text; setting the variable later has no effect.
    static const bool toStderr = std::getenv("ONDRA_TRACE") != nullptr;
    if (toStderr)
        std::fputs(text, stderr);
    std::lock_guard<std::mutex> guard(LogLock());
    if (LogFile())
        std::fputs(text, LogFile());
}

void TraceV(const char* format, va_list args)
{
    char buffer[kTraceBufferSize];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    TraceText(buffer);
}

void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceV(format, args);
    va_end(args);
}

}  // namespace platform

#pragma once

#include <cstdarg>
#include <string>

namespace platform {

constexpr size_t kTraceBufferSize = 512;

// Where the program keeps its state and settings ($XDG_STATE_HOME/OndraViewer,
// $XDG_CONFIG_HOME/OndraViewer, with the usual fallbacks under $HOME); created on demand.
std::string StateDirectory();
std::string ConfigDirectory();
// The library's log file.
std::string TraceLogPath();

// Opens the log file, truncating it; true when it is open (also when it already was).
bool OpenTraceLog();
bool TraceLogIsOpen();

// Writes a finished text to standard error (when ONDRA_TRACE is set) and to the log file
// (when it is open). Safe from any thread.
void TraceText(const char* text);
// printf-style, cut to kTraceBufferSize - 1 characters.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceV(const char* format, va_list args);

}  // namespace platform

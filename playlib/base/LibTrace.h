#pragma once

#include <cstdint>
#include <string>

// The library's diagnostics: printf-style, cut to 511 characters, written to the trace output
// and to the log file while it is open. Texts carry their own line ends and begin with the
// class and operation that writes them.
void LibTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the library's log file (truncated) when it is not open yet; a failed open leaves the
// traces on the trace output only, and a later call tries again.
bool LibOpenLogFile();

// A string of the host program's Japanese table (language 1041), which is the only language
// the library asks for; the empty text when the host has no such string.
constexpr uint16_t kHostStringLanguage = 1041;
std::u16string LoadHostString(uint32_t id);

#pragma once

#include <cstdint>

// What the tool tells a person when a step fails: the message the system shows for that
// result, the code itself, and the platform's last error when it has one. Returns the exit
// status for a failure (1).
int ReportFailure(const char* message, int code);

// A progress bar on standard error, driven by the library's progress callback with a pointer
// to it as the user value. It redraws only when the percentage changes and ends its line at 100.
struct ProgressBar {
    const char* label;
    int last = -1;
};
void DrawProgress(uintptr_t bar, int32_t percent);

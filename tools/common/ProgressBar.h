#pragma once

#include <cstdint>

// A progress bar on standard error, driven by the library's progress callback (DrawProgress,
// with a pointer to the bar as the user value) or by Step against a known total; a bar without
// a total stays silent until it is finished. It redraws only when its text changes and ends
// its line when it is finished. Its line is left open through platform::PrintOpenLine, so that
// a line printed through platform::PrintErrorLine while the bar is up (the library's failures,
// told on the job's thread) ends it first.
struct ProgressBar {
    const char* label;
    int last = -1;
    int total = 0;  // steps that make 100%; 0: unknown
    int steps = 0;

    void Step();
    // Ends the line: at 100% when `complete`, else where it stands.
    void Finish(bool complete);
};

void DrawProgress(uintptr_t bar, int32_t percent);

#pragma once

#include <string>
#include <vector>

// What ondra-play is asked to do.
struct PlayArguments {
    std::string source;
    double seconds = 0;  // 0: until the end of the list
    std::string pngDir;  // empty: no pictures
    int speed = 4;       // the library's speed index, 0 (slowest) .. 4 (normal) .. 8 (fastest)
    std::string password;
};

// Reads SOURCE [--seconds S] [--png DIR] [--speed N] [--password P]; "--headless" is the
// backend's and passes. False with a message on standard error.
bool ParsePlayArguments(const std::vector<std::string>& arguments, PlayArguments* parsed);

// Whether SOURCE names something there to open (a file, a folder or a device); false with the
// path and the system's reason.
bool SourceIsThere(const std::string& source, std::string* problem);

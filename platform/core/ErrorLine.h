#pragma once

#include <string>

namespace platform {

// Prints one line to standard error led by the running program's own name ("ondra-card: ...",
// "OndraViewer: ..."), so that a line the library prints for whichever program runs it says
// whose it is. printf-style; the line feed is added.
void PrintErrorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for the system's reason a file could not be made or written ("PATH: No space left
// on device"), as a line of its own after the message that says what failed.
void PrintFileFailureLine(const std::string& utf8Path, int error);

}  // namespace platform

#pragma once

#include <string>

namespace platform {

// Prints one line to standard error led by the running program's own name ("ondra-card: ...",
// "OndraViewer: ..."), so that a line the library prints for whichever program runs it says
// whose it is. printf-style; the line feed is added.
// The name is the one the program was started by, unless the program has named itself.
void PrintErrorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for the system's reason a file could not be made or written ("PATH: No space left
// on device"), as a line of its own after the message that says what failed.
void PrintFileFailureLine(const std::string& utf8Path, int error);
// Draws TEXT on standard error as a line left open (a progress bar that redraws itself after a
// carriage return): the next line printed through the functions above, or EndOpenLine, ends it
// first, so that a failure told while the bar is up starts on a line of its own.
void PrintOpenLine(const std::string& text);
// Ends the line PrintOpenLine left open, if it still is.
void EndOpenLine();
// The name every line above is led by from now on, whatever file the program was started from
// (a text that lives as long as the program).
void NameProgramOnErrorLines(const char* name);

}  // namespace platform

#pragma once

#include "app/StartOptions.h"

#include <string>
#include <vector>

// What the command line asks of the viewer, read before anything starts.
struct CommandLine {
    enum class Verdict { Run, Help, Refused };

    Verdict verdict = Verdict::Run;
    // Why the line was refused, for the person who typed it.
    std::string problem;
    StartOptions start;
    std::vector<std::string> cardImages;
    // Images opened for reading only, whatever the user's rights on them.
    std::vector<std::string> readOnlyCardImages;
    bool headless = false;
};

// Takes the viewer's own options out of the arguments ("--headless" stays: the backend reads
// it) and checks their values; what is left is for the backend. "--verbose" turns the traces
// on for the whole process at once.
CommandLine TakeCommandLine(int& argc, char** argv);

// After the backend took its own options: an argument left over is refused.
void RefuseLeftOvers(int argc, char** argv, CommandLine* line);

// The paths the options name must be usable: card images readable, the pictures' folder made
// and writable. Refuses the line with the path and the system's reason when one is not.
void CheckPaths(CommandLine* line);

// The options, as --help prints them and a refused line shows them.
const char* ViewerUsage();

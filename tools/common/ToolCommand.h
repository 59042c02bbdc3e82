#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The exit status for a line the tool cannot take: a missing or unknown command or option, too
// few arguments, or a value a command cannot take.
constexpr int kLineNotTaken = 2;

// One command of a tool: its name, its arguments as shown in the usage, the number of
// arguments it needs (at least), and the function that runs it. A command returns the
// program's exit status; one that returns kLineNotTaken has told what it could not take, in
// one line, and gets its usage printed after it.
struct ToolCommand {
    const char* name;
    const char* usage;
    size_t minArguments;
    int (*run)(const std::vector<std::string>& arguments);
};

// What every tool takes wherever it stands on the line: "--verbose" is taken out of the
// arguments and turns the traces (the library's and the codecs' messages) on for the whole
// process; true when "--help" or "-h" is among the arguments. Every tool calls it first, so it
// also readies the process: a write beyond the file-size limit (ulimit -f) fails with EFBIG
// rather than ending the tool, so that the failure is told and a cut-off output removed.
bool TakeCommonOptions(int& argc, char** argv);

// Runs the command that argv[1] names with the arguments after it, or prints the usage:
// exit status 2 for a missing or unknown command, an option that the command's usage does not
// name ("unknown option"), too few arguments or a value the command cannot take, 0 for --help
// or -h (the command's own usage when one is named).
int RunToolCommand(const char* program, const ToolCommand* commands, size_t count, int argc, char** argv);

#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One command of a tool: its name, its arguments as shown in the usage, the number of
// arguments it needs (at least), and the function that runs it. A command returns the
// program's exit status.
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
// name ("unknown option") or too few arguments, 0 for --help or -h (the command's own usage
// when one is named).
int RunToolCommand(const char* program, const ToolCommand* commands, size_t count, int argc, char** argv);

// Refuses a command's line for a value it cannot take, as RunToolCommand refuses an option it
// does not have: "PROGRAM: PROBLEM" and the command's usage on standard error; the exit status 2.
int RefuseCommandValue(const char* program, const char* command, const char* usage, const std::string& problem);

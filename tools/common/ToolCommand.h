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

// Runs the command that argv[1] names with the arguments after it, or prints the usage:
// exit status 2 for a missing or unknown command or too few arguments, 0 for --help.
int RunToolCommand(const char* program, const ToolCommand* commands, size_t count, int argc, char** argv);

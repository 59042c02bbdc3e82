#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct ToolRun {
    int status = -1;
    std::string output;  // what the run printed; which streams, the function that ran it says
};

// Runs a shell command line; its output is what it writes on standard output.
inline ToolRun RunCommandLine(const std::string& command)
{
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// How often the part stands in a run's output (or any text), overlapping or not.
inline size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A tool that hangs on bad input is a fault: its run is ended (exit status 124) rather than
// holding the test up.
inline std::string TimedTool(const std::string& tool)
{
    return "timeout --kill-after=5 120 " + std::string(ONDRA_BIN_DIR) + "/" + tool;
}

// Runs a built tool ("ondra-rec", "ondra-card") with the arguments, as a person would from a
// shell; input, when given, is what the person types.
inline ToolRun RunTool(const std::string& tool, const std::string& arguments, const std::string& input = "")
{
    // What the person types comes through a pipe; without input, standard input is empty.
    return RunCommandLine("printf '" + input + "' | " + TimedTool(tool) + " " + arguments + " 2>&1");
}

// Runs a built tool with the environment changed as env(1) takes it ("-u NAME NAME=value ...");
// the output is what it writes on standard error alone.
inline ToolRun RunToolForErrors(const std::string& tool, const std::string& arguments, const std::string& environment)
{
    return RunCommandLine("env " + environment + " " + TimedTool(tool) + " " + arguments +
                          " </dev/null 2>&1 >/dev/null");
}

// The same with a time limit, so that a tool that hangs fails the test instead of holding it;
// standard input is empty.
inline ToolRun RunTimedTool(const std::string& tool, const std::string& arguments)
{
    return RunCommandLine("timeout 300 " + std::string(ONDRA_BIN_DIR) + "/" + tool + " " + arguments +
                          " </dev/null 2>&1");
}

}  // namespace testsupport

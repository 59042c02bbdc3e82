#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Runs a built tool ("ondra-rec", "ondra-card") with the arguments, as a person would from a
// shell; input, when given, is what the person types.
inline ToolRun RunTool(const std::string& tool, const std::string& arguments, const std::string& input = "")
{
    ToolRun run;
    // What the person types comes through a pipe; without input, standard input is empty.
    const std::string command =
        "printf '" + input + "' | " + std::string(ONDRA_BIN_DIR) + "/" + tool + " " + arguments + " 2>&1";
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

}  // namespace testsupport

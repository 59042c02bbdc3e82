#include "rec_tool/ToolRun.h"

#include <cstdio>
#include <sys/wait.h>

namespace rectest {

ToolRun RunTool(const std::string& tool, const std::string& arguments, const std::string& input)
{
    ToolRun run;
    // What the person types comes through a pipe; without input, standard input is empty.
    std::string command = std::string(ONDRA_BIN_DIR) + "/" + tool + " " + arguments + " 2>&1";
    command = "printf '" + input + "' | " + command;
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

}  // namespace rectest

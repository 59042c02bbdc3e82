/*
 * Runs the card tool through a shell and collects its exit status and text.
 */
#include "card/CardToolRun.h"

#include <cstdio>
#include <sys/wait.h>

namespace cardtest {

ToolRun RunCardTool(const std::string& arguments)
{
    ToolRun run;
    const std::string command = std::string(ONDRA_BIN_DIR) + "/ondra-card " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // A tool ended by a signal has no exit code and gives -1, as does a pipe that couldn't be
    // opened.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace cardtest

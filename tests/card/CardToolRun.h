#pragma once

#include <string>

namespace cardtest {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Runs the built ondra-card with the arguments, as a person would from a shell.
ToolRun RunCardTool(const std::string& arguments);

}  // namespace cardtest

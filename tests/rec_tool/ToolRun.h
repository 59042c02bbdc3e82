#pragma once

#include <string>

namespace rectest {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Runs a built tool ("ondra-rec", "ondra-card") with the arguments, as a person would from a
// shell; input, when given, is what the person types.
ToolRun RunTool(const std::string& tool, const std::string& arguments, const std::string& input = "");

}  // namespace rectest

#pragma once

#include <string>
#include <vector>

// One command of ondra-rec: its name, its arguments as shown in the usage, the number of
// arguments it needs (at least), and the function that runs it. A command returns the
// program's exit status.
struct RecCommand {
    const char* name;
    const char* usage;
    size_t minArguments;
    int (*run)(const std::vector<std::string>& arguments);
};

int RunMake(const std::vector<std::string>& arguments);
int RunInfo(const std::vector<std::string>& arguments);
int RunAudio(const std::vector<std::string>& arguments);
int RunFrame(const std::vector<std::string>& arguments);

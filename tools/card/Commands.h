#pragma once

#include <string>
#include <vector>

// One command of ondra-card: its name, its arguments as shown in the usage, the number of
// arguments it needs (at least), and the function that runs it. A command returns the
// program's exit status.
struct CardCommand {
    const char* name;
    const char* usage;
    size_t minArguments;
    int (*run)(const std::vector<std::string>& arguments);
};

int RunMake(const std::vector<std::string>& arguments);
int RunUnformat(const std::vector<std::string>& arguments);
int RunInfo(const std::vector<std::string>& arguments);
int RunCheck(const std::vector<std::string>& arguments);
int RunPasswd(const std::vector<std::string>& arguments);
int RunTimeZone(const std::vector<std::string>& arguments);
int RunFirmware(const std::vector<std::string>& arguments);
int RunSpeedTest(const std::vector<std::string>& arguments);
int RunRecord(const std::vector<std::string>& arguments);

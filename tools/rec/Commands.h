#pragma once

#include <string>
#include <vector>

#include "ToolCommand.h"

int RunMake(const std::vector<std::string>& arguments);
int RunInfo(const std::vector<std::string>& arguments);
int RunAudio(const std::vector<std::string>& arguments);
int RunFrame(const std::vector<std::string>& arguments);

/*
 * Declares the functions that run the ondra-card commands, each taking its arguments without the
 * command's name and returning the exit status. RunCheck and RunFirmware read arguments[0] and
 * arguments[1] without testing the count, so the caller has to make sure beforehand that both are
 * there.
 */
#pragma once

#include <string>
#include <vector>

#include "ToolCommand.h"

int RunMake(const std::vector<std::string>& arguments);
int RunUnformat(const std::vector<std::string>& arguments);
int RunInfo(const std::vector<std::string>& arguments);
int RunCheck(const std::vector<std::string>& arguments);
int RunPasswd(const std::vector<std::string>& arguments);
int RunTimeZone(const std::vector<std::string>& arguments);
int RunFirmware(const std::vector<std::string>& arguments);
int RunSpeedTest(const std::vector<std::string>& arguments);
int RunRecord(const std::vector<std::string>& arguments);
int RunBackup(const std::vector<std::string>& arguments);
int RunDelete(const std::vector<std::string>& arguments);
int RunUnlock(const std::vector<std::string>& arguments);
int RunRepair(const std::vector<std::string>& arguments);
int RunKml(const std::vector<std::string>& arguments);
int RunGpsLog(const std::vector<std::string>& arguments);

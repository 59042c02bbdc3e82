/*
 * Holds what the subcommands share: the program name, the argument text of their usages, and the
 * functions that run them on an already split argument list and return an int status.
 */
#pragma once

#include <string>
#include <vector>

#include "ToolCommand.h"

constexpr char kProgram[] = "ondra-rec";
// Each command's arguments as its usage shows them.
constexpr char kMakeUsage[] =
    "OUT.avi [--seconds S] [--fps F] [--size WxH] [--start \"YYYY-MM-DD HH:MM:SS\"] "
    "[--route LAT,LON,HEADING,KMH] [--password P [--hint H]] [--vendor ID] [--sound-rate HZ] "
    "[--gpeak SECOND,AXIS,RAW]... [--tag SECOND[-LAST],TAG]... [--thresholds X,Y,Z|none] [--z-flipped yes|no]";
constexpr char kInfoUsage[] = "FILE [--password P] [--vendor ID]";
constexpr char kAudioUsage[] = "FILE OUT.wav [--password P]";
constexpr char kFrameUsage[] = "FILE N OUT.jpg [--password P]";

int RunMake(const std::vector<std::string>& arguments);
int RunInfo(const std::vector<std::string>& arguments);
int RunAudio(const std::vector<std::string>& arguments);
// Reads arguments[0] to arguments[2] without a count check, so the caller must have all three in
// place.
int RunFrame(const std::vector<std::string>& arguments);

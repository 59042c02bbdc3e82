#pragma once

#include "ProgressBar.h"
#include "platform/core/DriveTable.h"

#include <string>

// What the tool tells a person when a step fails: the message the system shows for that
// result, the code itself, and the reason of the platform's last error in the system's words
// when it has one. Returns the exit status for a failure (1).
int ReportFailure(const char* message, int code);

// For a CARD argument that names no card: first the path and the cause, then the message.
int ReportNoCard(const std::string& path, int code);
// The message, followed by a line with what the drive letter in it stands for.
int ReportCardFailure(const std::string& message, int code, const platform::DriveInfo& drive);
// A card tool's failure: the tool's message, or, when the card's layout is damaged, what part
// of it is damaged (the tool refused to write into it).
int ReportCardToolFailure(int code, const platform::DriveInfo& drive);

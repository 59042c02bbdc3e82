#pragma once

#include "ProgressBar.h"

// What the tool tells a person when a step fails: the message the system shows for that
// result, the code itself, and the platform's last error when it has one. Returns the exit
// status for a failure (1).
int ReportFailure(const char* message, int code);

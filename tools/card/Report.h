#pragma once

#include "ProgressBar.h"
#include "platform/core/DriveTable.h"

#include <string>

// What the tool tells a person when a step fails, always one line: "ondra-card: MESSAGE (code
// N): REASON", the message the system shows for that result, the code itself and a reason.
// Each returns the exit status for a failure (1).

// The reason is that of the platform's last error, in the system's words, when it has one.
int ReportFailure(const std::string& message, int code);
// The reason given.
int ReportFailureBecause(const std::string& message, int code, const std::string& reason);

// For a CARD argument that names no card: the path and the cause alone ("cannot open PATH: No
// such file or directory"); the library's "Please select the disk." would only repeat it.
int ReportNoCard(const std::string& path);
// A failure about the drive: where the message names the drive's letter ("Please make sure your
// disk is E:\ .") or the system gives a reason, what that letter stands for follows the code
// ("(code -1; E: is card.img (4294967296 bytes)): No space left on device").
int ReportCardFailure(const std::string& message, int code, const platform::DriveInfo& drive);
// A card tool's failure: where the card reader refuses the card (not in the recorder's format,
// or its layout damaged) the reader's words and code, as `info` gives them; otherwise the tool's
// message.
int ReportCardToolFailure(int code, const platform::DriveInfo& drive);

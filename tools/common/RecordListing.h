#pragma once

#include <vector>

#include "base/WZPlayLib.h"

// Prints the loaded recordings, one line each with its list index (the INDEX the tools take):
// start time, frames, frame rate, size, lock and repair marks, and the file.
void PrintRecords(const std::vector<WZFileInfo>& records);

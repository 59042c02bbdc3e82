#pragma once

#include <vector>

#include "LibrarySession.h"
#include "base/WZPlayLib.h"

// Prints the loaded recordings, one line each with its list index (the INDEX the tools take):
// start time, frames, frame rate, size, lock and repair marks, and the file; a card's files
// by their names with the dot ("PICT0001.AVI"), as the card's own listing shows them.
void PrintRecords(const std::vector<WZFileInfo>& records, SourceKind source);

#pragma once

#include <string>
#include <vector>

#include "LibrarySession.h"
#include "base/WZPlayLib.h"

// A card recording's name as the card's own listing shows it ("PICT0001.AVI"), from the
// reader's name of it (the entry's name and extension run together, each padded with spaces).
std::string CardFileName(const std::string& entry);

// Prints the loaded recordings, one line each with its list index (the INDEX the tools take):
// start time, frames, frame rate, size, lock and repair marks, and the file; a card's files
// by their names with the dot ("PICT0001.AVI"), as the card's own listing shows them.
void PrintRecords(const std::vector<WZFileInfo>& records, SourceKind source);

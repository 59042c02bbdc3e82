#pragma once

#include "card/CardFileTableCheck.h"

class QDiskSystem;

// The open card's file table as it is on the card, checked as the library's jobs check it
// before they write into a recording: false when the table cannot be read; otherwise *fault
// tells what is wrong with it (Kind::None for a sound table).
bool CheckCardFileTable(QDiskSystem& card, FileTableFault* fault);

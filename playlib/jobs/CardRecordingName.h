#pragma once

#include <string>

#include "card/CardLayout.h"

// The name by which the card reader opens a listed recording ("PICT0001").
std::u16string CardRecordingName(const DirFileEntry& entry);

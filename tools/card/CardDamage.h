#pragma once

#include "platform/core/DriveTable.h"

// Why a card tool refused a card, as the card reader gives it: the reader's code for a card not
// in the recorder's format or with a damaged layout (kDiskInitNotRecorderCard, kDiskInitBadVBR,
// ...), read from the card itself with the writers' layout check; kDiskInitOk when the card
// passes or cannot be read.
int CardReaderRefusal(const platform::DriveInfo& drive);

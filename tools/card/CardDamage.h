#pragma once

#include "platform/core/DriveTable.h"

#include <string>

// Why a card tool failed on a card whose layout is damaged: the message naming the damaged
// part, read from the card itself; empty when the layout is sound or the card cannot be read.
std::string CardDamageMessage(const platform::DriveInfo& drive);

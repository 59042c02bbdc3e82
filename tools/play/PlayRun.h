#pragma once

#include "LibraryBinding.h"
#include "PlayArguments.h"

// Opens the source through the library, lists its recordings and plays them in a window (a
// headless one without a display) until the list ends or the time asked for has passed,
// printing the notifications and a line each second. Returns the exit status.
int RunPlay(const LibraryBinding& library, const PlayArguments& arguments);

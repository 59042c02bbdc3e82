#pragma once

#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace gtktest {

// Drops files on another program's window as a file manager does, through the X drag-and-drop
// protocol (XDND): enters the window, moves to the point (screen coordinates), drops, hands over
// the "text/uri-list" the window asks for and waits until it says it has finished. False, with
// the reason in `error`, when the window does not take part or does not take the files.
bool DropFiles(const std::string& display, unsigned long window, platform::Point at,
               const std::vector<std::string>& paths, std::string* error);

}  // namespace gtktest

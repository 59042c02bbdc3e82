#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace gtktest {

// A window property's 32-bit items (atoms, windows, cardinals), read on the given connection;
// empty when the window has no such property of that type.
std::vector<unsigned long> WindowLongs(_XDisplay* display, unsigned long window, const char* property,
                                       unsigned long type);
// The window's place in a window manager's stacking list (_NET_CLIENT_LIST_STACKING, bottom
// first), bottom 0; -1 while it is not there.
int StackPlace(const std::vector<unsigned long>& stack, unsigned long window);

}  // namespace gtktest

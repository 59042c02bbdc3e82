#pragma once

#include "platform/gfx/Geometry.h"

#include <string>

// Xlib's display, kept out of the header.
struct _XDisplay;

namespace gtktest {

// A plain window of another X client, as another program's window is: the window manager
// manages it and puts it on top of the stack when it is mapped, so that a window a click raises
// is seen to rise above it. Gone with the object.
class OtherProgramWindow {
public:
    OtherProgramWindow(const std::string& display, const platform::Rect& rect);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // Its X id; 0 when the display could not be opened.
    unsigned long Id() const { return m_window; }

private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
};

}  // namespace gtktest

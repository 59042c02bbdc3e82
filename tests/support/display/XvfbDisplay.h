#pragma once

#include <string>
#include <sys/types.h>

namespace gtktest {

// A virtual X server of our own for one test program: Xvfb picks a free display number and
// tells it through a pipe, so that tests running side by side never share a display.
class XvfbDisplay {
public:
    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N" once the server runs; empty when Xvfb is missing or did not start.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// True when a program of that name is found on PATH.
bool ProgramExists(const char* name);

}  // namespace gtktest

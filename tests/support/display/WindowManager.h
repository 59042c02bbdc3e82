#pragma once

#include <string>
#include <sys/types.h>

namespace gtktest {

// A window manager (openbox) on the display for as long as the object lives, as a desktop has
// one: the manager gives the focus, minimises and restores.
class WindowManager {
public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False when openbox is not installed or did not take the screen.
    bool Running() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

}  // namespace gtktest

#include "WindowManager.h"

#include "XvfbDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gtktest {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);

// Whether a window manager names its check window on the root window: it has taken the screen.
bool ManagerPresent(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool present = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                            &format, &count, &after, &data) == Success &&
                         count == 1;
    if (data)
        XFree(data);
    return present;
}

}  // namespace

WindowManager::WindowManager(const std::string& display)
{
    if (display.empty() || !ProgramExists("openbox"))
        return;
    m_pid = fork();
    if (m_pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0)
        return;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return;
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (!m_running && std::chrono::steady_clock::now() < deadline) {
        m_running = ManagerPresent(connection);
        if (!m_running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(connection);
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

}  // namespace gtktest

#include "WindowManager.h"

#include "XvfbDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gtktest {

namespace {

// A loaded machine may take long to start openbox; a manager that came after the tests had begun
// would take their windows from under them (reparent, place and decorate them mid-test), so the
// tests wait for it as long as it may take.
constexpr auto kStartWait = std::chrono::seconds(60);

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
    // Openbox names its check window before it has taken the windows already there and handles
    // new ones: a window mapped in between may never be mapped. It runs its start-up command once
    // it is ready, which leaves this file.
    const std::string ready = "/tmp/ondra-openbox-ready-" + std::to_string(getpid()) + display;
    unlink(ready.c_str());
    const std::string startup = "touch " + ready;
    m_pid = fork();
    if (m_pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0)
        return;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return;
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (!m_running && std::chrono::steady_clock::now() < deadline) {
        m_running = access(ready.c_str(), F_OK) == 0 && ManagerPresent(connection);
        if (!m_running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(connection);
    unlink(ready.c_str());
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

}  // namespace gtktest

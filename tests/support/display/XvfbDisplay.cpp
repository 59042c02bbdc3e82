/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe and stops it
 * on destruction.
 */
#include "XvfbDisplay.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace gtktest {

bool ProgramExists(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    // Empty PATH entries are skipped, not taken as the current directory.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

XvfbDisplay::XvfbDisplay(int width, int height)
{
    if (!ProgramExists("Xvfb"))
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], 3);  // the only descriptor the server inherits besides the standard ones
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers copied from the test program.
        _exit(127);
    }
    // With the parent's copy open, a server that died would never give end of file below.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c;
    // The ten seconds apply to each character; "99" and a newline give ":99".
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        m_name = ":" + number;
}

XvfbDisplay::~XvfbDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Reaps the child, so no zombie stays behind.
        waitpid(m_pid, nullptr, 0);
    }
}

}  // namespace gtktest

/*
 * Finds a process's windows by exact title, waiting or in a single look, and joins titles into one
 * line of text.
 */
#include "JourneySteps.h"

namespace gtktest {

std::optional<TopWindow> WaitForTitle(XScreen& screen, pid_t pid, const std::string& title,
                                      std::chrono::milliseconds limit)
{
    return screen.WaitForWindow(
        pid, [&title](const TopWindow& window) { return window.title == title; }, limit);
}

bool ShowsTitle(XScreen& screen, pid_t pid, const std::string& title)
{
    for (const TopWindow& window : screen.WindowsOf(pid))
        if (window.title == title)
            return true;
    return false;
}

std::string Titles(const std::vector<TopWindow>& windows)
{
    std::string titles;
    // A space follows each quoted title, the last one too; no windows give an empty string.
    for (const TopWindow& window : windows)
        titles += "\"" + window.title + "\" ";
    return titles;
}

}  // namespace gtktest

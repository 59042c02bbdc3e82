#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

// A hidden window that keeps time for a run of the main window: once a second it writes a
// picture of the main window into a folder (when one is given and the screen can take
// pictures), and after a set time it ends the main window's run with IDOK. A picture that
// cannot be written is told on the standard error stream and ends the run at once.
class RunClock {
public:
    RunClock(platform::HWND mainWindow, std::string shotsDir, int32_t quitAfterMs);
    ~RunClock();
    RunClock(const RunClock&) = delete;
    RunClock& operator=(const RunClock&) = delete;

    // The pictures written so far.
    int ShotCount() const { return m_shots; }
    // Whether a picture could not be written.
    bool Failed() const { return m_failed; }

private:
    platform::HWND m_main;
    platform::HWND m_clock = nullptr;
    std::string m_shotsDir;
    int m_shots = 0;
    bool m_failed = false;

    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    void WriteShot();
};

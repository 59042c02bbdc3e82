/*
 * Drives a timed run of the main window from two timers on a window of its own. The shot timer
 * writes numbered pictures, while the quit timer takes a last picture and then posts IDOK to the
 * main window. A failed picture sets m_failed, stops both timers and posts IDOK itself.
 */
#include "main/RunClock.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Backend.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include "platform/core/ErrorLine.h"
#include "platform/core/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

using namespace platform;

namespace {

constexpr char16_t kClockClass[] = u"OndraRunClock";
constexpr uintptr_t kShotTimer = 1;
constexpr uintptr_t kQuitTimer = 2;
constexpr uint32_t kShotPeriodMs = 1000;

}  // namespace

RunClock::RunClock(HWND mainWindow, std::string shotsDir, int32_t quitAfterMs)
    : m_main(mainWindow), m_shotsDir(std::move(shotsDir))
{
    WindowClass windowClass;
    windowClass.name = kClockClass;
    // The window procedure captures this, so the window must not outlive the object; the
    // destructor destroys it, and the class cannot be copied.
    windowClass.proc = [this](HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
        return Proc(hwnd, message, wParam, lParam);
    };
    RegisterClass(windowClass);
    WindowCreate create;
    create.className = kClockClass;
    m_clock = CreateWindowEx(create);
    if (!m_clock)
        return;
    if (!m_shotsDir.empty())
        SetTimer(m_clock, kShotTimer, kShotPeriodMs);
    // A negative time means the run is not ended by the clock.
    if (quitAfterMs >= 0)
        SetTimer(m_clock, kQuitTimer, static_cast<uint32_t>(quitAfterMs));
}

RunClock::~RunClock()
{
    if (m_clock)
        DestroyWindow(m_clock);
}

LRESULT RunClock::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (wParam == kShotTimer) {
        WriteShot();
    } else if (wParam == kQuitTimer) {
        // Timers repeat until killed, so without this the quit would be posted again after the
        // next period.
        KillTimer(hwnd, kQuitTimer);
        WriteShot();
        // After a failure WriteShot has already posted IDOK, and a second one must not follow.
        if (!m_failed)
            PostMessage(m_main, WM_COMMAND, IDOK, 0);
    }
    return 0;
}

void RunClock::WriteShot()
{
    // The cast gives null on a backend that cannot take pictures; the tick then does nothing and
    // does not count as a failure.
    const auto headless = std::dynamic_pointer_cast<HeadlessBackend>(GetBackend());
    if (m_shotsDir.empty() || !headless || !IsWindow(m_main))
        return;
    char name[32];
    std::snprintf(name, sizeof name, "main-%04d.png", m_shots);
    const std::string path = (std::filesystem::path(m_shotsDir) / name).string();
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // picture.
    errno = 0;
    if (headless->WritePng(m_main, path)) {
        // The number advances after a success, so the file names run from main-0000.png without
        // gaps.
        ++m_shots;
        return;
    }
    // A picture that cannot be written ends the run as a failure, with the reason.
    const int error = errno;
    const std::string reason = error ? FileFailureText(path, error) : path + ": the main window gave no picture";
    platform::PrintErrorLine("cannot write the picture %s", reason.c_str());
    m_failed = true;
    KillTimer(m_clock, kShotTimer);
    KillTimer(m_clock, kQuitTimer);
    PostMessage(m_main, WM_COMMAND, IDOK, 0);
}

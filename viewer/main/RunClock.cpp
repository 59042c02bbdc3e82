#include "main/RunClock.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Backend.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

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
        KillTimer(hwnd, kQuitTimer);
        WriteShot();
        PostMessage(m_main, WM_COMMAND, IDOK, 0);
    }
    return 0;
}

void RunClock::WriteShot()
{
    const auto headless = std::dynamic_pointer_cast<HeadlessBackend>(GetBackend());
    if (m_shotsDir.empty() || !headless || !IsWindow(m_main))
        return;
    char name[32];
    std::snprintf(name, sizeof name, "main-%04d.png", m_shots);
    if (headless->WritePng(m_main, (std::filesystem::path(m_shotsDir) / name).string()))
        ++m_shots;
}

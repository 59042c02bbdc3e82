// A library the journeys preload into the real viewer (LD_PRELOAD) to make a load last as long as
// a test needs to look at the wait dialog it brings up: a stand-in for a machine too busy to build
// the list quickly. It only delays; every call goes on to the C library's own, with the same
// arguments and result.
//
// What it holds: std::mktime called on any thread but the program's first, while the file named
// by ONDRA_LOAD_GATE exists. The card and the folders are read on the window's own thread before
// the wait dialog is made, so a slow card would hold the window, not the dialog's job; the job
// (the dialog's worker thread) turns each recording's recorder date into a time with mktime
// while it builds the list, and waits there. The window's thread is never held: it keeps
// drawing the windows and taking the person's clicks. Only the test makes and removes the gate
// file, and a call is held at most kLongestHold, so that a test that fails before removing it
// cannot leave the viewer waiting for ever.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

constexpr char kGateVariable[] = "ONDRA_LOAD_GATE";
constexpr auto kLook = std::chrono::milliseconds(20);
constexpr auto kLongestHold = std::chrono::seconds(120);

using MakeTime = std::time_t (*)(std::tm*);

bool OnFirstThread()
{
    return syscall(SYS_gettid) == getpid();
}

void WaitWhileTheGateStands()
{
    const char* gate = std::getenv(kGateVariable);
    if (!gate || !*gate || OnFirstThread())
        return;
    const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
    while (access(gate, F_OK) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kLook);
}

}  // namespace

extern "C" std::time_t mktime(std::tm* time) noexcept
{
    static const auto real = reinterpret_cast<MakeTime>(dlsym(RTLD_NEXT, "mktime"));
    WaitWhileTheGateStands();
    return real(time);
}

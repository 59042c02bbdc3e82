/*
 * Keeps window timers and hover waits as entries in the queue of the thread that owns the window.
 * Each call first looks up that thread in the window tree, then works on its queue's list under
 * the queue's lock. Both kinds share the one list and are told apart by their message. After
 * adding an entry the thread is poked, so that a waiting loop takes the new due time into account.
 */
#include "platform/ui/Timer.h"

#include "platform/core/Tick.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <vector>

namespace platform {

using namespace detail;

namespace {

constexpr uint32_t kMinimumPeriodMs = 10;

std::shared_ptr<ThreadQueue> OwnerQueue(HWND hwnd)
{
    std::thread::id owner;
    {
        // The tree lock is held for the lookup only and is let go before the queue is fetched, so
        // it is not held together with a queue's lock here.
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return nullptr;
        owner = window->thread;
    }
    return QueueOf(owner);
}

// The window's timer `id`, among the queue's timers and hovers.
std::vector<Timer>::iterator FindTimer(std::vector<Timer>& timers, HWND hwnd, uintptr_t id)
{
    // The message is compared too: a hover entry keeps the id 0 and would otherwise pass for the
    // window's timer 0.
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.message == WM_TIMER; });
}

// Drops the window's pending hover, if any.
void EraseHover(std::vector<Timer>& timers, HWND hwnd)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd && t.message == WM_MOUSEHOVER; }),
                 timers.end());
}

}  // namespace

uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t periodMs)
{
    auto queue = OwnerQueue(hwnd);
    if (!queue)
        return 0;
    // A period of 1 is raised to 10, and TimerPeriod later reports the 10.
    const uint32_t period = std::max(periodMs, kMinimumPeriodMs);
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        if (!queue->alive)
            return 0;
        auto it = FindTimer(queue->timers, hwnd, id);
        Timer timer;
        timer.hwnd = hwnd;
        timer.id = id;
        timer.period = period;
        // Setting an existing id again starts a full new period from now.
        timer.due = TickCount64() + period;
        if (it != queue->timers.end())
            *it = timer;
        else
            queue->timers.push_back(timer);
    }
    // Called once the guard is gone, since the queue's lock is not recursive.
    Poke(queue->thread);
    // Id 0 is answered with 1, because 0 means failure.
    return id != 0 ? id : 1;
}

bool KillTimer(HWND hwnd, uintptr_t id)
{
    auto queue = OwnerQueue(hwnd);
    if (!queue)
        return false;
    std::lock_guard<std::mutex> guard(queue->lock);
    auto it = FindTimer(queue->timers, hwnd, id);
    if (it == queue->timers.end())
        return false;
    queue->timers.erase(it);
    return true;
}

uint32_t TimerPeriod(HWND hwnd, uintptr_t id)
{
    auto queue = OwnerQueue(hwnd);
    if (!queue)
        return 0;
    std::lock_guard<std::mutex> guard(queue->lock);
    auto it = FindTimer(queue->timers, hwnd, id);
    return it == queue->timers.end() ? 0 : it->period;
}

namespace detail {

void ArmHover(HWND hwnd, uint32_t periodMs, LPARAM lParam)
{
    auto queue = OwnerQueue(hwnd);
    if (!queue)
        return;
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        // A window has at most one hover wait, so arming it again restarts the wait with the new
        // period and LPARAM.
        EraseHover(queue->timers, hwnd);
        Timer hover;
        hover.hwnd = hwnd;
        hover.period = periodMs;
        hover.due = TickCount64() + periodMs;
        hover.message = WM_MOUSEHOVER;
        hover.lParam = lParam;
        hover.once = true;
        queue->timers.push_back(hover);
    }
    Poke(queue->thread);
}

void CancelHover(HWND hwnd)
{
    auto queue = OwnerQueue(hwnd);
    if (!queue)
        return;
    std::lock_guard<std::mutex> guard(queue->lock);
    EraseHover(queue->timers, hwnd);
}

}  // namespace detail

}  // namespace platform

/*
 * Gives each thread that uses messages a queue of its own and builds the posting, sending, waiting
 * and loop functions on it. Posted messages, calls from other threads, the quit flag and timers
 * sit in the queue under its lock, while paint messages are worked out from the window tree on
 * each look. Look picks the next message, and WaitForSomething sleeps until a new look is worth
 * taking. A thread blocked in RunOnThread goes on serving calls sent to it. Window procedures,
 * hooks and calls run with neither the queue's lock nor the tree lock taken here held, so they may
 * post, send or destroy windows.
 */
#include "platform/ui/MessageQueue.h"

#include "platform/core/Event.h"
#include "platform/core/Tick.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/TranslateMessage.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

namespace platform {

using namespace detail;

namespace {

// Shared ownership lets a caller keep a queue it has looked up after the thread has ended;
// `alive`, read under the queue's own lock, then tells it that nothing more may be added.
struct QueueTable {
    std::mutex lock;
    std::unordered_map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
};

QueueTable& Queues()
{
    // Never destroyed: threads that end during the process exit still look it up.
    static QueueTable* table = new QueueTable;
    return *table;
}

// The UI thread may be sleeping inside the backend's event loop, where notifying the condition
// variable does not reach it. Code that queues something for another thread therefore does both.
void WakeBackendFor(const ThreadQueue& queue)
{
    if (auto backend = GetBackend(); backend && IsUiThreadId(queue.thread))
        backend->Wake();
}

// `done` and `result` are guarded by the waiter's lock, not by that of the queue the call was in,
// because the waiter tests `done` under its own lock in RunOnThread. Setting them without it could
// lose the wake-up.
void Complete(PendingCall& call, LRESULT result)
{
    {
        std::lock_guard<std::mutex> guard(call.waiter->lock);
        call.result = result;
        call.done = true;
    }
    call.waiter->wake.notify_all();
    WakeBackendFor(*call.waiter);
}

// The thread has ended: whoever waits for it is released, and its windows go.
void EndQueue(const std::shared_ptr<ThreadQueue>& queue)
{
    {
        std::lock_guard<std::mutex> guard(Queues().lock);
        Queues().queues.erase(queue->thread);
    }
    // The calls are taken out under the lock and completed after it is released, since Complete
    // takes the waiters' locks. With `alive` cleared in the same step, RunOnThread can add no call
    // after the swap that nobody would complete.
    std::deque<std::shared_ptr<PendingCall>> calls;
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->alive = false;
        calls.swap(queue->calls);
        queue->posted.clear();
        queue->timers.clear();
    }
    for (auto& call : calls)
        Complete(*call, 0);
    DropThreadWindows(queue->thread);
}

// As a thread-local object it is destroyed when its thread ends, and this is what triggers
// EndQueue; a thread that never made a queue has nothing to end.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (queue)
            EndQueue(queue);
    }
};

thread_local QueueHolder t_queue;

// Runs the calls that other threads wait for; true when there was one.
bool ServeCalls(ThreadQueue& queue)
{
    bool served = false;
    for (;;) {
        std::shared_ptr<PendingCall> call;
        {
            std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.calls.empty())
                return served;
            // The call leaves the queue before it runs, and runs unlocked: it may itself send or
            // pump messages and so come back here for the same queue, where it must not be found a
            // second time.
            call = std::move(queue.calls.front());
            queue.calls.pop_front();
        }
        Complete(*call, call->call());
        served = true;
    }
}

// The procedure is copied under the tree lock and called outside it, so a window may be destroyed
// while its own procedure runs. An unknown window or an empty procedure answers 0.
LRESULT CallWindow(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    WindowProc proc;
    {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return 0;
        proc = window->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Both limits 0 mean no filter. Otherwise the limits are inclusive: 0 and 5 let through 0 to 5,
// while 5 and 0 let through nothing.
bool InRange(uint32_t message, uint32_t filterMin, uint32_t filterMax)
{
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// A filter of -1 takes only messages without a window, and null takes everything. Any other filter
// takes that very window; its children do not match.
bool WindowMatches(HWND msgWindow, HWND filter)
{
    if (filter == reinterpret_cast<HWND>(-1))
        return msgWindow == nullptr;
    return !filter || msgWindow == filter;
}

std::thread::id OwnerOf(HWND hwnd, bool* known)
{
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    const WindowData* window = Find(hwnd);
    *known = window != nullptr;
    return window ? window->thread : std::thread::id();
}

// Where the keyboard input waiting in a queue goes now: the window that takes it and that
// window's thread.
struct KeyboardDestination {
    HWND target = nullptr;
    std::thread::id owner;
};

// Without a target the owner stays the default id, which equals no running thread's id; TakePosted
// relies on this to drop the input.
KeyboardDestination KeyboardDestinationNow()
{
    KeyboardDestination destination;
    destination.target = KeyboardInputTarget();
    bool known = false;
    if (destination.target)
        destination.owner = OwnerOf(destination.target, &known);
    return destination;
}

bool QueueForKeyboardFocus(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg)
{
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        if (!queue->alive)
            return false;
        // The true flag marks the message as addressed to the focus, so its window is filled in
        // when it is taken and not now.
        queue->posted.push_back(QueuedMessage{msg, true});
        queue->poked = true;
    }
    queue->wake.notify_all();
    WakeBackendFor(*queue);
    return true;
}

// The first posted message the filter lets through, keyboard input addressed to the focus as it
// is now. Input that no window can take any more is dropped; input whose focus went to another
// thread's window is handed out in `elsewhere`, for that thread's queue.
bool TakePosted(ThreadQueue& queue, const KeyboardDestination& keyboard, MSG* msg, HWND filter, uint32_t filterMin,
                uint32_t filterMax, bool remove, std::vector<MSG>* elsewhere)
{
    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
        MSG candidate = it->msg;
        if (it->toKeyboardFocus) {
            // This happens even when the caller only peeks or the filter would not let the message
            // through: input met before the first match leaves this queue either way.
            if (keyboard.owner != queue.thread) {
                if (keyboard.target)
                    elsewhere->push_back(candidate);
                it = queue.posted.erase(it);
                continue;
            }
            // Only the copy gets the window. An entry that stays queued is addressed afresh at the
            // next look, when the focus may have moved.
            candidate.hwnd = keyboard.target;
        }
        if (WindowMatches(candidate.hwnd, filter) && InRange(candidate.message, filterMin, filterMax)) {
            *msg = candidate;
            if (remove)
                queue.posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// One look at the queue, in the system's order: sent, posted, quit, paint, timers.
bool Look(ThreadQueue& queue, MSG* msg, HWND filter, uint32_t filterMin, uint32_t filterMax, bool remove)
{
    ServeCalls(queue);
    // Found before the queue's lock is taken, because the lookup takes the tree lock and the two
    // are not nested here.
    const KeyboardDestination keyboard = KeyboardDestinationNow();
    std::vector<MSG> elsewhere;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        found = TakePosted(queue, keyboard, msg, filter, filterMin, filterMax, remove, &elsewhere);
        // Quit is a flag and not a queued entry, so posted messages that pass the filter come out
        // first. The window filter does not hold it back; the message range does.
        if (!found && queue.quit && InRange(WM_QUIT, filterMin, filterMax)) {
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, TickCount()};
            if (remove)
                queue.quit = false;
            found = true;
        }
    }
    // Passed on only after this queue's lock is released, as the other queue's lock is needed now.
    // The inputs keep their order among themselves and join the end of that queue.
    if (auto other = elsewhere.empty() ? nullptr : QueueOf(keyboard.owner))
        for (const MSG& input : elsewhere)
            QueueForKeyboardFocus(other, input);
    if (found)
        return true;
    // Nothing is stored for a paint, so `remove` has no effect on it: the same window is reported
    // for as long as FindWindowToPaint names it.
    if (InRange(WM_PAINT, filterMin, filterMax) && filter != reinterpret_cast<HWND>(-1)) {
        HWND toPaint = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(TreeLock());
            toPaint = FindWindowToPaint(queue.thread, filter);
        }
        if (toPaint) {
            *msg = MSG{toPaint, WM_PAINT, 0, 0, TickCount()};
            return true;
        }
    }
    std::lock_guard<std::mutex> guard(queue.lock);
    const uint64_t now = TickCount64();
    // Of the timers that are due and pass the filter, the one due longest wins; on a tie it is the
    // first in the list.
    auto due = queue.timers.end();
    for (auto it = queue.timers.begin(); it != queue.timers.end(); ++it)
        if (it->due <= now && WindowMatches(it->hwnd, filter) && InRange(it->message, filterMin, filterMax) &&
            (due == queue.timers.end() || it->due < due->due))
            due = it;
    if (due == queue.timers.end())
        return false;
    *msg = MSG{due->hwnd, due->message, due->message == WM_TIMER ? due->id : 0, due->lParam, TickCount()};
    // The next due time counts from now, so missed ticks merge into one: a timer due at 100 with
    // period 50, taken at 180, is next due at 230. A peek without removal leaves the timer due.
    if (remove) {
        if (due->once)
            queue.timers.erase(due);
        else
            due->due = now + due->period;
    }
    return true;
}

// Waits until something may have arrived or the time ran out, running calls meanwhile.
void WaitForSomething(ThreadQueue& queue, uint32_t timeoutMs)
{
    // A served call may have changed what the caller is waiting for, so it gets the chance to
    // check again before any sleep.
    if (ServeCalls(queue))
        return;
    // The UI thread of a backend with an event loop of its own waits inside that loop.
    auto backend = GetBackend();
    if (backend && !IsUiThreadId(queue.thread))
        backend.reset();
    // Must be evaluated with the queue's lock held. `poked` stays set when something arrives
    // between a look and this wait, so the wait returns at once and the arrival is not slept
    // through.
    auto ready = [&] { return queue.poked || !queue.calls.empty(); };
    uint64_t wait = timeoutMs == kInfinite ? UINT64_MAX : timeoutMs;
    {
        std::unique_lock<std::mutex> guard(queue.lock);
        const uint64_t now = TickCount64();
        // The nearest timer shortens the wait: with a timeout of 500 and a timer due in 120 it is
        // 120, and an overdue timer makes it 0.
        for (const Timer& timer : queue.timers)
            wait = std::min(wait, timer.due > now ? timer.due - now : 0);
        if (ready() || wait == 0) {
            queue.poked = false;
            return;
        }
        if (!backend) {
            if (wait == UINT64_MAX)
                queue.wake.wait(guard, ready);
            else
                queue.wake.wait_for(guard, std::chrono::milliseconds(wait), ready);
            queue.poked = false;
            return;
        }
    }
    const uint32_t backendWait = wait >= kInfinite ? kInfinite : static_cast<uint32_t>(wait);
    // When the backend answers false, the thread sleeps on the condition variable instead, for the
    // same length of time.
    if (!backend->WaitForEvents(backendWait)) {
        std::unique_lock<std::mutex> guard(queue.lock);
        if (backendWait == kInfinite)
            queue.wake.wait(guard, ready);
        else
            queue.wake.wait_for(guard, std::chrono::milliseconds(backendWait), ready);
    }
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.poked = false;
}

}  // namespace

namespace detail {

// The queue is made and registered on a thread's first use. Until then QueueOf finds nothing for
// the thread, and calls or posts meant for it are refused.
std::shared_ptr<ThreadQueue> EnsureThreadQueue()
{
    if (!t_queue.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> guard(Queues().lock);
        Queues().queues[queue->thread] = queue;
        t_queue.queue = std::move(queue);
    }
    return t_queue.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread)
{
    std::lock_guard<std::mutex> guard(Queues().lock);
    auto it = Queues().queues.find(thread);
    return it == Queues().queues.end() ? nullptr : it->second;
}

// Ends the thread's wait without giving it a message, for instance so that RunModalLoop tests
// `finished` again after another thread has changed its outcome.
void Poke(std::thread::id thread)
{
    auto queue = QueueOf(thread);
    if (!queue)
        return;
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->poked = true;
    }
    queue->wake.notify_all();
    WakeBackendFor(*queue);
}

// Blocks until the call has run. False means it was never queued and `result` is untouched; if the
// thread ends before serving it, the answer is true with a result of 0.
bool RunOnThread(std::thread::id thread, std::function<LRESULT()> call, LRESULT* result)
{
    if (thread == std::this_thread::get_id()) {
        *result = call();
        return true;
    }
    auto target = QueueOf(thread);
    if (!target)
        return false;
    auto self = EnsureThreadQueue();
    auto pending = std::make_shared<PendingCall>();
    pending->call = std::move(call);
    pending->waiter = self;
    {
        std::lock_guard<std::mutex> guard(target->lock);
        if (!target->alive)
            return false;
        target->calls.push_back(pending);
    }
    target->wake.notify_all();
    WakeBackendFor(*target);
    for (;;) {
        // Serving its own calls keeps two threads that send to each other from blocking for good:
        // if A sends to B and B's procedure sends back to A, A runs that call here and then waits
        // on. Posted messages stay queued meanwhile.
        ServeCalls(*self);
        std::unique_lock<std::mutex> guard(self->lock);
        self->wake.wait(guard, [&] { return pending->done || !self->calls.empty(); });
        if (pending->done) {
            *result = pending->result;
            return true;
        }
    }
}

// Clears only the calling thread's queue. Keyboard input stays, because it belongs to whichever
// window has the focus when it is taken.
void ForgetWindow(HWND hwnd)
{
    auto queue = t_queue.queue;
    if (!queue)
        return;
    std::lock_guard<std::mutex> guard(queue->lock);
    auto& posted = queue->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [&](const QueuedMessage& m) { return !m.toKeyboardFocus && m.msg.hwnd == hwnd; }),
                 posted.end());
    auto& timers = queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

// Of two messages put ahead in turn, the second comes out first. No notification is needed, as the
// queue is the caller's own; `poked` keeps its next wait from sleeping.
void PostAhead(const MSG& msg)
{
    auto queue = EnsureThreadQueue();
    std::lock_guard<std::mutex> guard(queue->lock);
    queue->posted.push_front(QueuedMessage{msg, false});
    queue->poked = true;
}

// `focusNow` only chooses the queue. Without a focus the input goes to the UI thread, and is
// dropped there if still no window takes it when the queue is looked at.
bool PostKeyboardInput(HWND focusNow, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    bool known = false;
    const std::thread::id owner = focusNow ? OwnerOf(focusNow, &known) : UiThreadId();
    auto queue = QueueOf(owner);
    return queue && QueueForKeyboardFocus(queue, MSG{nullptr, message, wParam, lParam, TickCount()});
}

}  // namespace detail

// Returns without waiting for the message to be handled. A null window posts to the calling thread
// itself; DispatchMessage ignores such messages, so the thread's loop has to handle them.
bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> queue;
    if (!hwnd) {
        queue = EnsureThreadQueue();
    } else {
        bool known = false;
        const std::thread::id owner = OwnerOf(hwnd, &known);
        if (!known || !(queue = QueueOf(owner)))
            return false;
    }
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        if (!queue->alive)
            return false;
        queue->posted.push_back(QueuedMessage{MSG{hwnd, message, wParam, lParam, TickCount()}, false});
        queue->poked = true;
    }
    queue->wake.notify_all();
    WakeBackendFor(*queue);
    return true;
}

// On the window's own thread the procedure runs at once, ahead of anything posted. Otherwise it
// runs when the owner next serves calls, and CallWindow looks the window up again there, as it may
// be gone by then. A 0 can be the procedure's answer or mean that it was not reached.
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    bool known = false;
    const std::thread::id owner = OwnerOf(hwnd, &known);
    if (!known)
        return 0;
    if (owner == std::this_thread::get_id())
        return CallWindow(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    RunOnThread(
        owner, [=] { return CallWindow(hwnd, message, wParam, lParam); }, &result);
    return result;
}

void PostQuitMessage(int exitCode)
{
    auto queue = EnsureThreadQueue();
    {
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->quit = true;
        queue->quitCode = exitCode;
        queue->poked = true;
    }
    queue->wake.notify_all();
}

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t flags)
{
    if (!msg)
        return false;
    return Look(*EnsureThreadQueue(), msg, hwnd, filterMin, filterMax, (flags & PM_REMOVE) != 0);
}

// A filter range without WM_QUIT holds the quit back, and the function then goes on waiting. False
// also comes back for a null `msg`, without any wait.
bool GetMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax)
{
    if (!msg)
        return false;
    auto queue = EnsureThreadQueue();
    while (!Look(*queue, msg, hwnd, filterMin, filterMax, true))
        WaitForSomething(*queue, kInfinite);
    return msg->message != WM_QUIT;
}

bool WaitMessage(uint32_t timeoutMs)
{
    auto queue = EnsureThreadQueue();
    const uint64_t start = TickCount64();
    WaitForSomething(*queue, timeoutMs);
    // Judged by the clock alone: a wait of 100 that ends after 40 gives true, whatever ended it,
    // and a timeout of 0 gives false.
    return timeoutMs == kInfinite || TickCount64() - start < timeoutMs;
}

LRESULT DispatchMessage(const MSG& msg)
{
    if (!msg.hwnd)
        return 0;
    // The window under the pointer picks the pointer's shape before it sees the mouse.
    const bool clientMouse = msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK;
    const bool frameMouse = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    if ((clientMouse || frameMouse) && !GetCapture()) {
        // Frame mouse messages carry their hit code in `wParam`; client ones have none, so
        // HTCLIENT stands in.
        const int hit = clientMouse ? static_cast<int>(HTCLIENT) : static_cast<int>(msg.wParam);
        CallWindow(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                   MakeLParam(hit, static_cast<int>(msg.message)));
    }
    return CallWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void SetPreTranslateHook(HWND hwnd, PreTranslateHook hook)
{
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    if (WindowData* window = Find(hwnd))
        window->preTranslate = std::move(hook);
}

// Offers the message to the hooks from its window upwards and stops above the first window that is
// not a child, so a dialog's messages do not reach its owner's hook. The parent is read before the
// hook runs, since the hook may destroy the window.
bool PreTranslateMessage(MSG& msg)
{
    HWND hwnd = msg.hwnd;
    while (hwnd) {
        PreTranslateHook hook;
        HWND parent = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(TreeLock());
            const WindowData* window = Find(hwnd);
            if (!window)
                return false;
            hook = window->preTranslate;
            parent = (window->style & WS_CHILD) ? window->parent : nullptr;
        }
        if (hook && hook(msg))
            return true;
        hwnd = parent;
    }
    return false;
}

int RunMessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        if (!PreTranslateMessage(msg)) {
            TranslateMessage(msg);
            DispatchMessage(msg);
        }
    return static_cast<int>(msg.wParam);
}

// `finished` is tested before each look, hence after every dispatched message. True means it was
// met, false that a quit arrived first.
bool RunModalLoop(const std::function<bool()>& finished)
{
    auto queue = EnsureThreadQueue();
    while (!finished()) {
        MSG msg;
        if (!Look(*queue, &msg, nullptr, 0, 0, true)) {
            WaitForSomething(*queue, kInfinite);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit was taken out of the queue by the look, so it is posted again for the loop
            // outside this one to end as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (!PreTranslateMessage(msg)) {
            TranslateMessage(msg);
            DispatchMessage(msg);
        }
    }
    return true;
}

}  // namespace platform

#pragma once

// The window layer's per-thread message queues; not for use outside platform/ui and the
// backends.

#include "platform/ui/UiTypes.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

// A call that another thread waits for: a message sent to one of this thread's windows, or a
// piece of work (a message box) that has to run on this thread.
struct PendingCall {
    std::function<LRESULT()> call;
    LRESULT result = 0;
    bool done = false;  // guarded by the waiting thread's queue lock
    std::shared_ptr<struct ThreadQueue> waiter;
};

// A window's timer (WM_TIMER), or the one-shot hover wait of mouse tracking (WM_MOUSEHOVER).
struct Timer {
    HWND hwnd = nullptr;
    uintptr_t id = 0;
    uint32_t period = 0;
    uint64_t due = 0;           // TickCount64 at which it fires next
    uint32_t message = 0x0113;  // WM_TIMER
    LPARAM lParam = 0;
    bool once = false;
};

// A posted message. Keys and wheel turns are queued for whichever window has the keyboard focus
// when the thread takes them out, not when they were typed: a click queued before them may
// still move the focus, and what a person types after clicking an edit belongs to that edit.
struct QueuedMessage {
    MSG msg;
    bool toKeyboardFocus = false;
};

struct ThreadQueue {
    std::thread::id thread;
    std::mutex lock;
    std::condition_variable wake;
    bool alive = true;  // false once the thread has ended: nothing is queued any more
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<PendingCall>> calls;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    bool poked = false;  // something changed that a waiting loop should look at
};

// The calling thread's queue, made when first needed; it goes away with the thread.
std::shared_ptr<ThreadQueue> EnsureThreadQueue();
// The queue of a thread, none when that thread has no queue (any more).
std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread);
// Wakes the thread's message loop so that it looks for paint and timers again.
void Poke(std::thread::id thread);
// Runs the call on the thread (at once when that is the calling thread) and waits for its
// result, handling calls made to the waiting thread meanwhile. False when the thread has no
// queue or ends before it gets to the call.
bool RunOnThread(std::thread::id thread, std::function<LRESULT()> call, LRESULT* result);
// Whether the thread is the one that installed the backend.
bool IsUiThreadId(std::thread::id thread);
// The UI thread, or a default id when no backend is installed.
std::thread::id UiThreadId();
// Starts (again) or stops the hover wait of a window: WM_MOUSEHOVER with the LPARAM after the
// period, once.
void ArmHover(HWND hwnd, uint32_t periodMs, LPARAM lParam);
void CancelHover(HWND hwnd);
// Queues a message for the calling thread ahead of everything posted so far (the character
// that a key press makes comes before the input that followed the key).
void PostAhead(const MSG& msg);
// Drops the posted messages and timers of a window that is gone; input for the keyboard focus
// stays, for the window that has the focus when it is taken out.
void ForgetWindow(HWND hwnd);
// Queues keyboard input (a key, a character, a wheel turn) on the thread of the window that has
// the keyboard focus now (the UI thread's when none has it), for the window that has it when the
// message is taken out of the queue; false when that thread has no queue.
bool PostKeyboardInput(HWND focusNow, uint32_t message, WPARAM wParam, LPARAM lParam);
// The window keyboard input goes to now: the focus, or else the active window, when it takes
// input; none otherwise.
HWND KeyboardInputTarget();

}  // namespace platform::detail

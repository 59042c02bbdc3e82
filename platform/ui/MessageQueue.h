#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <functional>

namespace platform {

enum PeekFlags : uint32_t { PM_NOREMOVE = 0x0, PM_REMOVE = 0x1, PM_NOYIELD = 0x2 };

// Queues a message for the window's thread and returns at once; false for an unknown window.
// A null window queues a message for the calling thread itself. Messages posted by one thread
// arrive in the order they were posted.
bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
// Has the window procedure handle the message and returns its result. On the window's own
// thread the procedure is called at once; from another thread the caller waits until the
// window's thread handles it, which that thread does whenever it waits for or looks for
// messages (also inside nested modal loops). While it waits, the caller handles messages sent
// to its own windows. 0 for an unknown window, or when the window's thread ends first.
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's message loop to end with the code.
void PostQuitMessage(int exitCode);

// Looks for a message of the calling thread: messages sent from other threads are handled
// first, then posted messages, WM_QUIT, WM_PAINT and WM_TIMER come out in this order. A filter
// window keeps the messages of that window only; min and max (both 0: all) keep a range of
// numbers. WM_PAINT stays until the window is validated.
bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t flags);
// Waits for a message and removes it; false (0) once it is WM_QUIT.
bool GetMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax);
// Waits until a message is there to be looked at, handling sent messages meanwhile; false
// when the time ran out.
bool WaitMessage(uint32_t timeoutMs);
// Hands the message to its window's procedure; 0 for a thread message or an unknown window.
LRESULT DispatchMessage(const MSG& msg);

// A window's look at messages before they are dispatched (keyboard filters, dialog keys): the
// loops offer each message to the hook of its window and then of each ancestor, until one
// returns true, which means it was handled and is not dispatched.
using PreTranslateHook = std::function<bool(MSG&)>;
void SetPreTranslateHook(HWND hwnd, PreTranslateHook hook);
bool PreTranslateMessage(MSG& msg);

// Runs the calling thread's message loop until WM_QUIT and returns its code.
int RunMessageLoop();
// A nested (modal) loop: handles messages until `finished` returns true. When WM_QUIT arrives
// it is posted again for the outer loop and false is returned.
bool RunModalLoop(const std::function<bool()>& finished);

}  // namespace platform

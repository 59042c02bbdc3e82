#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// A window handle: an opaque value that never points at anything. A handle that outlives its
// window is simply unknown to every call that takes one.
struct WindowHandleTag;
using HWND = WindowHandleTag*;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// A window procedure. It runs on the thread that created the window.
using WindowProc = std::function<LRESULT(HWND, uint32_t, WPARAM, LPARAM)>;

// A message as the message loop sees it.
struct MSG {
    HWND hwnd = nullptr;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;  // tick count when it was queued
};

constexpr LPARAM MakeLParam(int low, int high)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
// The signed coordinates packed in a mouse message's LPARAM.
constexpr int XFromLParam(LPARAM l)
{
    return static_cast<int16_t>(static_cast<uint16_t>(l & 0xFFFF));
}
constexpr int YFromLParam(LPARAM l)
{
    return static_cast<int16_t>(static_cast<uint16_t>((l >> 16) & 0xFFFF));
}
constexpr unsigned LowWord(uintptr_t v)
{
    return static_cast<unsigned>(v & 0xFFFF);
}
constexpr unsigned HighWord(uintptr_t v)
{
    return static_cast<unsigned>((v >> 16) & 0xFFFF);
}
// A WPARAM that carries a signed int (an index, where -1 means none or all).
constexpr int SignedParam(uintptr_t v)
{
    return static_cast<int>(static_cast<intptr_t>(v));
}

// WM_COMMAND's WPARAM: the control's id in the low word, the notification code in the high one;
// LPARAM is the control's window.
constexpr WPARAM MakeCommandWParam(int id, unsigned code)
{
    return static_cast<WPARAM>((static_cast<uint32_t>(id) & 0xFFFF) | ((code & 0xFFFF) << 16));
}

}  // namespace platform

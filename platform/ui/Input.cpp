#include "platform/ui/Input.h"

#include "platform/ui/Messages.h"

#include <array>
#include <mutex>

namespace platform {

namespace {

struct InputState {
    std::mutex lock;
    std::array<bool, 256> down{};
    Point cursor;
};

InputState& State()
{
    static InputState* state = new InputState;
    return *state;
}

}  // namespace

int16_t GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return State().down[static_cast<size_t>(virtualKey)] ? static_cast<int16_t>(0x8000) : 0;
}

bool GetCursorPos(Point* screen)
{
    if (!screen)
        return false;
    std::lock_guard<std::mutex> guard(State().lock);
    *screen = State().cursor;
    return true;
}

void SetKeyDown(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    std::lock_guard<std::mutex> guard(State().lock);
    State().down[static_cast<size_t>(virtualKey)] = down;
}

void SetCursorPosition(Point screen)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().cursor = screen;
}

uint32_t MouseKeyFlags()
{
    std::lock_guard<std::mutex> guard(State().lock);
    const auto& down = State().down;
    uint32_t flags = 0;
    if (down[VK_LBUTTON])
        flags |= MK_LBUTTON;
    if (down[VK_RBUTTON])
        flags |= MK_RBUTTON;
    if (down[VK_MBUTTON])
        flags |= MK_MBUTTON;
    if (down[VK_SHIFT])
        flags |= MK_SHIFT;
    if (down[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

}  // namespace platform

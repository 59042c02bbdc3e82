/*
 * Turns a few key presses into WM_CHAR messages placed at the head of the thread's queue.
 */
#include "platform/ui/TranslateMessage.h"

#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"

namespace platform {

namespace {

constexpr char16_t kLineFeed = 0x0A;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kEscape = 0x1B;

char16_t CharacterOf(WPARAM key, bool control)
{
    // Letter keys arrive as capital codes: 'C' is 0x43, so Ctrl+C gives 0x43 - 0x41 + 1 = 3.
    if (control && key >= 'A' && key <= 'Z')
        return static_cast<char16_t>(key - 'A' + 1);
    switch (key) {
    case VK_BACK: return control ? kDelete : u'\b';
    case VK_TAB: return control ? 0 : u'\t';
    case VK_RETURN: return control ? kLineFeed : u'\r';
    case VK_ESCAPE: return kEscape;
    default: return 0;
    }
}

}  // namespace

bool TranslateMessage(const MSG& msg)
{
    // A negative key state means the key is down, so presses with Alt held make no character here.
    if (msg.message != WM_KEYDOWN || !msg.hwnd || GetKeyState(VK_MENU) < 0)
        return false;
    const char16_t character = CharacterOf(msg.wParam, GetKeyState(VK_CONTROL) < 0);
    if (!character)
        return false;
    detail::PostAhead(MSG{msg.hwnd, WM_CHAR, character, msg.lParam, msg.time});
    return true;
}

}  // namespace platform

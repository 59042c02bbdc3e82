#include "dialogs/toolbox/ToolPasswordEdit.h"

#include "dialogs/DialogStringIds.h"
#include "dialogs/PasswordRules.h"
#include "app/ViewerApp.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

ToolPasswordEdit::~ToolPasswordEdit()
{
    Restore();
}

namespace {

bool IsKeyDown(int key)
{
    return (platform::GetKeyState(key) & 0x8000) != 0;
}

// Pasting through the menu or the keys would put text into the edit past the character filter.
bool IsPaste(uint32_t message, platform::WPARAM wParam)
{
    if (message == platform::WM_PASTE)
        return true;
    if (message != platform::WM_KEYDOWN)
        return false;
    return (wParam == platform::VK_V && IsKeyDown(platform::VK_CONTROL)) ||
           (wParam == platform::VK_INSERT && IsKeyDown(platform::VK_SHIFT));
}

}  // namespace

void ToolPasswordEdit::Subclass(platform::HWND edit, const ViewerApp& app)
{
    Restore();
    m_app = &app;
    m_edit = edit;
    m_previous = platform::SetWindowProc(
        edit, [this](platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
            return ToolPasswordEditProc(hwnd, message, wParam, lParam);
        });
}

void ToolPasswordEdit::Restore()
{
    if (m_edit && platform::IsWindow(m_edit))
        platform::SetWindowProc(m_edit, m_previous);
    m_edit = nullptr;
    m_previous = nullptr;
}

void ToolPasswordEdit::PasteFiltered(platform::HWND edit)
{
    const auto text = platform::GetClipboardText();
    if (!text)
        return;
    // Each character as if typed; the first refused one ends the paste with its message.
    for (char16_t c : *text) {
        if (platform::GetWindowText(edit).size() >= kMaxCharacters)
            return;
        ToolPasswordEditProc(edit, platform::WM_CHAR, c, 0);
        if (!IsPasswordCharacterAllowed(c))
            return;
    }
}

platform::LRESULT ToolPasswordEdit::ToolPasswordEditProc(platform::HWND edit, uint32_t message, platform::WPARAM wParam,
                                                         platform::LPARAM lParam)
{
    if (IsPaste(message, wParam)) {
        PasteFiltered(edit);
        return 0;
    }
    // A copy: the message may restore the edit's procedure while it runs.
    const platform::WindowProc previous = m_previous;
    // Backspace and the other control characters are keys, not text: the edit handles them.
    if (message != platform::WM_CHAR || wParam < u' ')
        return previous(edit, message, wParam, lParam);
    if (platform::GetWindowText(edit).size() >= kMaxCharacters)
        return 0;
    if (IsPasswordCharacterAllowed(static_cast<char16_t>(wParam)))
        return previous(edit, message, wParam, lParam);
    m_app->DoMessageBoxId(dialogstrings::kInvalidPasswordMessage);
    return 0;
}

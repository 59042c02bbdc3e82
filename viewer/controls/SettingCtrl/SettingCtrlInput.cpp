#include "controls/SettingCtrl/SettingCtrl.h"

#include "controls/SettingCtrl/SettingInputFilter.h"
#include "controls/ControlStringIds.h"

#include "platform/controls/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

// The G-value edits check their text when they lose the focus and before each key but
// backspace; the text edit before each key but backspace. A refused text is corrected and its
// key dropped.
void CSettingCtrl::FilterEdit(HWND edit, SettingKind kind)
{
    const WindowProc base = GetWindowProc(edit);
    SetWindowProc(edit, [this, kind, base](HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
        const bool key = (message == WM_CHAR || message == WM_KEYUP) && wParam != VK_BACK;
        if (key && Refused(hwnd, kind))
            return LRESULT{0};
        if (message == WM_KILLFOCUS && kind == SettingKind::Number)
            Refused(hwnd, kind);
        return base(hwnd, message, wParam, lParam);
    });
}

bool CSettingCtrl::Refused(HWND edit, SettingKind kind)
{
    uint32_t start = 0;
    uint32_t end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != end)
        return false;
    const std::u16string text = GetWindowText(edit);
    const auto correction = kind == SettingKind::Text ? CheckInfoText(text) : CheckGValueText(text);
    if (!correction)
        return false;
    SetWindowText(edit, correction->text);
    Warn(edit, correction->message);
    return true;
}

void CSettingCtrl::Warn(HWND owner, uint32_t message) const
{
    MessageBox(owner, m_strings(message), m_strings(kTextWarningCaption), MB_OK | MB_ICONEXCLAMATION);
}

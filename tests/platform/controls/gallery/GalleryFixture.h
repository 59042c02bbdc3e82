#pragma once

#include "platform/ui/UiFixtures.h"
#include "GalleryDialog.h"

#include "platform/ui/DialogBox.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TranslateMessage.h"

#include <initializer_list>
#include <string>
#include <vector>
#include "support/Shots.h"

namespace gallery {

// Where the dialog stands on the headless screen (and on the GTK one).
constexpr platform::Point kDialogPlace{24, 24};

// The gallery on a headless screen, as a modeless dialog pumped as the system's loops pump
// (pre-translation, which gives the dialog manager its keys, key characters, dispatch); the notifications its controls
// send are kept as lines.
class GalleryTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterGallery();
    }
    void TearDown() override
    {
        if (m_dialog)
            platform::DestroyWindow(m_dialog);
        HeadlessTest::TearDown();
    }

    intptr_t Proc(platform::HWND dialog, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
    {
        if (message == platform::WM_INITDIALOG) {
            m_content.Fill(dialog);
            return 1;
        }
        const std::string line = DescribeNotification(message, wParam, lParam);
        if (!line.empty())
            m_notifications.push_back(line);
        return 0;
    }

    platform::HWND Open()
    {
        m_dialog = platform::CreateDialogParam(
            kGalleryDialog, nullptr,
            [this](platform::HWND h, uint32_t m, platform::WPARAM w, platform::LPARAM l) { return Proc(h, m, w, l); },
            0);
        platform::SetWindowPos(m_dialog, nullptr, kDialogPlace.x, kDialogPlace.y, 0, 0,
                               platform::SWP_NOSIZE | platform::SWP_NOZORDER);
        platform::ShowWindow(m_dialog, platform::SW_SHOW);
        Pump();
        m_notifications.clear();  // the ones filling the controls caused
        return m_dialog;
    }

    void Pump()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (platform::PreTranslateMessage(msg))
                continue;
            platform::TranslateMessage(msg);
            platform::DispatchMessage(msg);
        }
    }

    // Presses and releases a key with the modifiers held, then handles what it caused.
    void Press(int key, std::initializer_list<int> modifiers = {})
    {
        for (int modifier : modifiers)
            m_backend->Key(modifier, true);
        m_backend->Key(key, true);
        Pump();
        m_backend->Key(key, false);
        for (int modifier : modifiers)
            m_backend->Key(modifier, false);
        Pump();
    }

    platform::HWND Item(int id) const { return platform::GetDlgItem(m_dialog, id); }
    int FocusedId() const { return platform::GetDlgCtrlID(platform::GetFocus()); }

    static platform::Point CentreOf(platform::HWND hwnd)
    {
        platform::Rect rect;
        platform::GetWindowRect(hwnd, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    GalleryContent m_content;
    platform::HWND m_dialog = nullptr;
    std::vector<std::string> m_notifications;
};

}  // namespace gallery

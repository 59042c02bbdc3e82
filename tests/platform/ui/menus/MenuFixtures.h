#pragma once

#include "platform/ui/UiFixtures.h"

#include "platform/gfx/StockFonts.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuGeometry.h"

#include <deque>
#include <functional>

namespace menutest {

constexpr uint32_t kStepMessage = platform::WM_APP + 1;

// A headless screen and an owner window that runs a script of steps from inside the menu's
// loop: each step runs when the owner handles kStepMessage and then queues the next one, so
// the input a step injects is handled before the next step runs. After the last step, Escape
// is pressed a few times so that a test that went wrong cannot leave the menu open.
class MenuTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        m_owner = Make(nullptr, {0, 0, 400, 300}, platform::WS_VISIBLE | platform::WS_CAPTION | platform::WS_SYSMENU,
                       [this](platform::HWND h, uint32_t m, platform::WPARAM, platform::LPARAM, platform::LRESULT*) {
                           if (m != kStepMessage)
                               return false;
                           RunStep(h);
                           return true;
                       });
        Drain();
        m_log->Clear();
    }

    void Script(std::vector<std::function<void()>> steps)
    {
        m_steps.assign(steps.begin(), steps.end());
        for (int i = 0; i < 3; ++i)
            m_steps.push_back([this] { Press(platform::VK_ESCAPE); });
        // One chain of steps at a time: a step message still queued from an earlier script
        // carries this one on.
        if (!m_stepQueued)
            m_stepQueued = platform::PostMessage(m_owner, kStepMessage, 0, 0);
    }

    void Press(int key)
    {
        m_backend->Key(key, true);
        m_backend->Key(key, false);
    }

    void Drain()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            if (!platform::PreTranslateMessage(msg))
                platform::DispatchMessage(msg);
    }

    // Where the menu's items lie when it opens at `origin`, as the menu lays them out.
    static platform::MenuLayout LayoutAt(platform::HMENU menu)
    {
        std::vector<platform::MenuItemLook> looks;
        for (int i = 0; i < platform::GetMenuItemCount(menu); ++i) {
            const auto position = static_cast<uint32_t>(i);
            uint32_t state = platform::GetMenuState(menu, position, platform::MF_BYPOSITION);
            if (state & platform::MF_POPUP)
                state &= 0xFF;  // the rest is the submenu's item count
            looks.push_back(
                platform::MenuItemLookOf(platform::GetMenuString(menu, position, platform::MF_BYPOSITION), state));
        }
        platform::DeviceContext dc;
        dc.SelectFont(platform::Font::Create(platform::MessageFontRequest()));
        return platform::LayoutMenu(looks, dc);
    }
    static platform::Point ItemCentre(platform::HMENU menu, platform::Point origin, int index)
    {
        const platform::Rect item = LayoutAt(menu).items[static_cast<size_t>(index)];
        return {origin.x + (item.left + item.right) / 2, origin.y + (item.top + item.bottom) / 2};
    }

    std::vector<uitest::Logged> CommandsTo(platform::HWND hwnd, uint32_t message = platform::WM_COMMAND) const
    {
        std::vector<uitest::Logged> out;
        for (const auto& entry : m_log->Of(message))
            if (entry.hwnd == hwnd)
                out.push_back(entry);
        return out;
    }

    platform::HWND m_owner = nullptr;

private:
    void RunStep(platform::HWND owner)
    {
        m_stepQueued = false;
        if (m_steps.empty())
            return;
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
        if (!m_stepQueued)
            m_stepQueued = platform::PostMessage(owner, kStepMessage, 0, 0);
    }

    std::deque<std::function<void()>> m_steps;
    bool m_stepQueued = false;
};

}  // namespace menutest

/*
 * Gives control tests a window to put edit, list and combo controls in, along with helpers that
 * act like a user and read back the results. SetUp must run first, since it registers the control
 * classes and makes the parent that MakeControl uses. The input helpers feed the headless backend
 * and pump the queue after each step, so the control has reacted when they return. Results are
 * read from the message log as notification codes, or from the window's backing as pixels.
 */
#pragma once

#include "../ui/UiFixtures.h"

#include "platform/controls/StandardControls.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowBacking.h"

#include <string>
#include <vector>
#include "support/Shots.h"

namespace edittest {

// A dialog-like window on a headless screen for the edit, list and combo controls, with input
// delivered as a person's would be and the parent's WM_COMMAND notifications recorded.
class ControlWindowTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
        m_parent = Make(nullptr, {100, 100, 520, 400}, platform::WS_VISIBLE,
                        [](platform::HWND h, uint32_t m, platform::WPARAM w, platform::LPARAM, platform::LRESULT* r) {
                            // Without a device context there is nothing to fill, so the message is
                            // left to the default handling.
                            if (m != platform::WM_ERASEBKGND || !w)
                                return false;
                            platform::Rect client;
                            platform::GetClientRect(h, &client);
                            reinterpret_cast<platform::DeviceContext*>(w)->FillSolidRect(client,
                                                                                         platform::DefaultTheme().face);
                            *r = 1;
                            return true;
                        });
    }

    platform::HWND MakeControl(const std::u16string& className, uint32_t style, platform::Rect rect, int id,
                               const std::u16string& text = {}, uint32_t exStyle = 0)
    {
        platform::WindowCreate create;
        create.className = className;
        create.style = style | platform::WS_CHILD | platform::WS_VISIBLE;
        create.exStyle = exStyle;
        create.rect = rect;
        create.parent = m_parent;
        create.id = id;
        create.text = text;
        return platform::CreateWindowEx(create);
    }

    // Handles everything queued, painting included.
    void Pump()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            // A message that PreTranslateMessage takes must not be dispatched as well, or it would
            // act twice. Messages posted while handling others are picked up by the same loop,
            // which ends once the queue is empty.
            if (!platform::PreTranslateMessage(msg))
                platform::DispatchMessage(msg);
        }
    }

    void Press(int key)
    {
        // The queue is emptied before the release, so the key still counts as held while its press
        // is handled. Chord relies on the same order for its modifier, which goes down first and
        // up last.
        m_backend->Key(key, true);
        Pump();
        m_backend->Key(key, false);
        Pump();
    }

    // A key with a modifier (VK_SHIFT, VK_CONTROL, VK_MENU) held.
    void Chord(int modifier, int key)
    {
        m_backend->Key(modifier, true);
        Pump();
        Press(key);
        m_backend->Key(modifier, false);
        Pump();
    }

    void Type(std::u16string_view text)
    {
        for (char16_t c : text) {
            m_backend->Char(c);
            Pump();
        }
    }

    platform::Point ToScreen(platform::HWND hwnd, platform::Point client)
    {
        platform::ClientToScreen(hwnd, &client);
        return client;
    }

    // The mouse move is handled before the button changes, so the control knows the position
    // first. A drag is a press at one point and a release at another, made with two calls.
    void ButtonAt(platform::HWND hwnd, platform::Point client, bool down)
    {
        m_backend->MoveMouse(ToScreen(hwnd, client));
        Pump();
        m_backend->MouseButton(platform::VK_LBUTTON, down);
        Pump();
    }

    void ClickAt(platform::HWND hwnd, platform::Point client)
    {
        ButtonAt(hwnd, client, true);
        ButtonAt(hwnd, client, false);
    }

    // The notification codes the parent received from the control with the id, in order.
    std::vector<unsigned> Notifications(int id) const
    {
        // WM_COMMAND carries the control's id in the low word of wParam and the notification code
        // in the high word.
        std::vector<unsigned> codes;
        for (const uitest::Logged& entry : m_log->Of(platform::WM_COMMAND))
            if (static_cast<int>(platform::LowWord(entry.wParam)) == id)
                codes.push_back(platform::HighWord(entry.wParam));
        return codes;
    }

    // The window's client pixels, after painting what is due.
    std::vector<uint32_t> ClientPixels(platform::HWND hwnd)
    {
        platform::UpdateWindow(hwnd);
        auto backing = platform::GetWindowBacking(hwnd);
        // `pixels` refers to the backing's own memory, so the lock has to last until the copy is
        // complete; the returned vector is independent of it.
        auto lock = backing->Lock();
        const platform::Rect client = backing->ClientArea();
        const platform::PixelBuffer& pixels = backing->Pixels();
        std::vector<uint32_t> out;
        // The backing can hold more than the client area, so its full width is the row stride. The
        // result is packed row by row: with a client 50 wide, the pixel at x 3, y 2 is entry 103.
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                out.push_back(pixels.pixels[static_cast<size_t>(y * pixels.width + x)]);
        return out;
    }

    // Writes a window's picture to the build tree for people to look at.
    void SavePng(platform::HWND hwnd, const std::string& name)
    {
        // Due painting is handled first, so the picture shows the current state.
        Pump();
        EXPECT_TRUE(m_backend->WritePng(hwnd, testsupport::ShotPath(name)));
    }

    platform::HWND m_parent = nullptr;
};

}  // namespace edittest

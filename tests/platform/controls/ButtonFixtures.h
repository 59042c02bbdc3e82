#pragma once

#include "../ui/UiFixtures.h"

#include "platform/controls/StandardControls.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Paint.h"

#include <cstdlib>
#include <string>
#include "support/Shots.h"

namespace controltest {

// Handles every queued message of the thread, painting included.
inline void Drain()
{
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        platform::DispatchMessage(msg);
}

// Whether two colours differ by at most a small step in each channel (text edges are mixed).
inline bool Near(uint32_t a, uint32_t b, int tolerance = 24)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// A headless screen with the standard controls registered, a parent window at the screen's
// top left and helpers to make controls on it and to read what they drew.
class ControlTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
    }

    platform::HWND MakeParent(platform::Rect rect = {0, 0, 400, 300}, Handler handler = {})
    {
        return Make(nullptr, rect, platform::WS_VISIBLE | platform::WS_POPUP, std::move(handler));
    }

    platform::HWND MakeControl(platform::HWND parent, const std::u16string& className, uint32_t style,
                               platform::Rect rect, int id, const std::u16string& text = u"")
    {
        platform::WindowCreate create;
        create.className = className;
        create.text = text;
        create.style = platform::WS_CHILD | platform::WS_VISIBLE | style;
        create.rect = rect;
        create.parent = parent;
        create.id = id;
        platform::HWND hwnd = platform::CreateWindowEx(create);
        if (hwnd)
            m_made.push_back(hwnd);
        return hwnd;
    }

    // The WM_COMMAND codes the parent received from the control with that id, in order.
    std::vector<unsigned> CommandsFrom(int id) const
    {
        std::vector<unsigned> codes;
        for (const auto& entry : m_log->Of(platform::WM_COMMAND))
            if (static_cast<int>(entry.wParam & 0xFFFF) == id)
                codes.push_back(static_cast<unsigned>((entry.wParam >> 16) & 0xFFFF));
        return codes;
    }

    // The centre of a window on the screen.
    static platform::Point CentreOf(platform::HWND hwnd)
    {
        platform::Rect rect;
        platform::GetWindowRect(hwnd, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // The window's pixels as drawn now, COLORREF values by client coordinates.
    static platform::PixelBuffer Snapshot(platform::HWND hwnd)
    {
        Drain();
        platform::Rect client;
        platform::GetClientRect(hwnd, &client);
        platform::PixelBuffer pixels(client.Width(), client.Height());
        platform::WindowDC dc(hwnd);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                pixels.At(x, y) = dc.Dc().GetPixel(x, y);
        return pixels;
    }

    // Where tests leave pictures of what they drew, for people to look at.
    static std::string PicturePath(const std::string& name) { return testsupport::ShotPath(name); }
};

}  // namespace controltest

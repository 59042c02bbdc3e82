#pragma once

#include "../ui/UiFixtures.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "support/Shots.h"

namespace cctest {

// A notification as the parent saw it: the head and the record's bytes, copied while the
// record still lived.
struct Heard {
    platform::NMHDR header;
    std::vector<uint8_t> record;

    template <class T>
    T As() const
    {
        T value{};
        std::memcpy(&value, record.data(), std::min(sizeof(T), record.size()));
        return value;
    }
};

// Common controls on a headless screen, inside a dialog-coloured parent that records the
// notifications and scroll messages its children send. `m_answer` decides what WM_NOTIFY
// answers.
class CommonControlsTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
    }

    platform::HWND MakeParent(platform::Rect rect = {0, 0, 400, 300})
    {
        return Make(nullptr, rect, platform::WS_VISIBLE,
                    [this](platform::HWND h, uint32_t m, platform::WPARAM, platform::LPARAM l, platform::LRESULT* r) {
                        if (m == platform::WM_PAINT) {
                            PaintFace(h);
                            return true;
                        }
                        if (m != platform::WM_NOTIFY)
                            return false;
                        const auto* header = reinterpret_cast<const platform::NMHDR*>(l);
                        *r = m_answer ? m_answer(*header) : 0;
                        m_heard.push_back({*header, Copy(header, m_recordSize ? m_recordSize(*header) : 0)});
                        return true;
                    });
    }

    platform::HWND MakeControl(platform::HWND parent, const std::u16string& className, uint32_t style,
                               platform::Rect rect, int id = 100, uint32_t exStyle = 0)
    {
        platform::WindowCreate create;
        create.className = className;
        create.style = style | platform::WS_CHILD | platform::WS_VISIBLE;
        create.exStyle = exStyle;
        create.rect = rect;
        create.parent = parent;
        create.id = id;
        return platform::CreateWindowEx(create);
    }

    // The notifications heard with one code.
    std::vector<Heard> HeardOf(int code) const
    {
        std::vector<Heard> out;
        for (const Heard& heard : m_heard)
            if (heard.header.code == code)
                out.push_back(heard);
        return out;
    }

    // Paints everything due, writes the top-level window as a PNG for a person to look at
    // (under the build's png/commoncontrols folder) and reads it back.
    platform::PixelBuffer Picture(platform::HWND top, const std::string& name)
    {
        uitest::PumpUntil([] {
            platform::MSG msg;
            return !platform::PeekMessage(&msg, nullptr, platform::WM_PAINT, platform::WM_PAINT, platform::PM_NOREMOVE);
        });
        const std::string path = testsupport::ShotPath("commoncontrols/" + name + ".png");
        platform::PixelBuffer pixels;
        EXPECT_TRUE(m_backend->WritePng(top, path));
        EXPECT_TRUE(platform::ReadPngFile(path, &pixels));
        return pixels;
    }

    // Handles messages until a timer of the given period ran out once: the controls' own timers
    // get their turns meanwhile.
    void WaitOnePeriod(uint32_t periodMs)
    {
        bool ticked = false;
        platform::HWND clock =
            Make(nullptr, {0, 0, 1, 1}, 0,
                 [&ticked](platform::HWND, uint32_t m, platform::WPARAM, platform::LPARAM, platform::LRESULT*) {
                     if (m != platform::WM_TIMER)
                         return false;
                     ticked = true;
                     return true;
                 });
        platform::SetTimer(clock, 1, periodMs);
        EXPECT_TRUE(uitest::PumpUntil([&] { return ticked; }));
        m_made.erase(std::find(m_made.begin(), m_made.end(), clock));
        platform::DestroyWindow(clock);
    }

    static uint32_t Pixel(const platform::PixelBuffer& pixels, int x, int y)
    {
        return platform::PixelToColorRef(pixels.At(x, y));
    }

    std::function<platform::LRESULT(const platform::NMHDR&)> m_answer;
    std::function<size_t(const platform::NMHDR&)> m_recordSize;
    std::vector<Heard> m_heard;

private:
    static void PaintFace(platform::HWND hwnd)
    {
        platform::PaintDC paint(hwnd);
        platform::Rect client;
        platform::GetClientRect(hwnd, &client);
        paint.Dc().FillSolidRect(client, platform::DefaultTheme().face);
    }

    static std::vector<uint8_t> Copy(const platform::NMHDR* header, size_t size)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(header);
        return std::vector<uint8_t>(bytes, bytes + std::max(size, sizeof(platform::NMHDR)));
    }
};

}  // namespace cctest

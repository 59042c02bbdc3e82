#pragma once

#include "WindowManager.h"
#include "XvfbDisplay.h"

#include "platform/backend/BackendChoice.h"
#include "platform/backend/gtk/GtkBackend.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace gtktest {

using platform::HWND;
using platform::PixelBuffer;
using platform::Rect;

struct Received {
    HWND hwnd;
    uint32_t message;
    platform::WPARAM wParam;
    platform::LPARAM lParam;
};

constexpr int kGiveUpMs = 30000;

// One virtual display, with a window manager when openbox is installed, and one GTK for the
// whole program, shared by every test suite: GTK cannot change its display once it has started.
class GtkWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (s_display)
            return;
        s_display = std::make_unique<XvfbDisplay>(800, 600);
        if (s_display->Name().empty())
            return;
        setenv("DISPLAY", s_display->Name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("GSETTINGS_BACKEND", "memory", 1);  // the file chooser's settings stay in the test
        s_manager = std::make_unique<WindowManager>(s_display->Name());
    }

    void SetUp() override
    {
        if (s_display->Name().empty())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        int argc = 1;
        char name[] = "gtk_tests";
        char* args[] = {name, nullptr};
        char** argv = args;
        ASSERT_EQ(platform::InstallBackend(&argc, &argv), platform::BackendKind::Gtk);
        backend = dynamic_cast<platform::GtkBackend*>(platform::GetBackend().get());
        ASSERT_NE(backend, nullptr);

        platform::WindowClass demo;
        demo.name = u"GtkDemo";
        demo.style = platform::CS_DBLCLKS;
        demo.proc = [this](HWND h, uint32_t m, platform::WPARAM w, platform::LPARAM l) -> platform::LRESULT {
            {
                std::lock_guard<std::mutex> guard(lock);
                received.push_back({h, m, w, l});
            }
            if (m == platform::WM_PAINT) {
                platform::PaintDC paint(h);
                Paint(h, paint.Dc());
                return 0;
            }
            return platform::DefWindowProc(h, m, w, l);
        };
        platform::RegisterClass(demo);
    }

    void TearDown() override
    {
        if (child)
            platform::DestroyWindow(child);
        if (window)
            platform::DestroyWindow(window);
        Pump([] { return false; }, 50);
        platform::SetBackend(nullptr);
    }

    // A little of everything the drawing layer does: fills, a frame, an ellipse and text.
    static void Paint(HWND h, platform::DeviceContext& dc)
    {
        Rect client;
        platform::GetClientRect(h, &client);
        dc.FillSolidRect(client, platform::Rgb(30, 60, 90));
        dc.FillSolidRect(Rect{10, 10, 60, 40}, platform::Rgb(250, 200, 0));
        dc.Rectangle(Rect{70, 10, 130, 50});
        dc.Ellipse(Rect{140, 10, 200, 70});
        dc.SetTextColor(platform::Rgb(255, 255, 255));
        dc.SetBkMode(platform::TRANSPARENT);
        dc.TextOut(10, 80, u"Ondra 1234");
    }

    HWND Make(HWND parent, Rect rect)
    {
        platform::WindowCreate create;
        create.className = u"GtkDemo";
        create.style = platform::WS_VISIBLE | (parent ? platform::WS_CHILD : platform::WS_POPUP);
        create.rect = rect;
        create.parent = parent;
        return platform::CreateWindowEx(create);
    }

    // Runs this thread's message loop until the condition holds or the time runs out. The time is
    // only where a test gives up: a loaded machine may take seconds to draw a window.
    static bool Pump(const std::function<bool()>& until, int ms = kGiveUpMs)
    {
        return testsupport::PumpUntil(until, static_cast<uint64_t>(ms));
    }

    // What the X server shows of the window, read back from the root window.
    static PixelBuffer Screen(const Rect& rect)
    {
        PixelBuffer out(rect.Width(), rect.Height());
        GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.left, rect.top, rect.Width(), rect.Height());
        if (!shot)
            return PixelBuffer();
        const int channels = gdk_pixbuf_get_n_channels(shot);
        const int stride = gdk_pixbuf_get_rowstride(shot);
        const guchar* bytes = gdk_pixbuf_get_pixels(shot);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const guchar* p = bytes + y * stride + x * channels;
                out.At(x, y) = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            }
        g_object_unref(shot);
        return out;
    }

    std::vector<Received> Of(uint32_t message)
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Received> out;
        for (const Received& r : received)
            if (r.message == message)
                out.push_back(r);
        return out;
    }

    // Lives until the program ends, when it stops the server.
    static inline std::unique_ptr<XvfbDisplay> s_display;
    static inline std::unique_ptr<WindowManager> s_manager;
    platform::GtkBackend* backend = nullptr;
    HWND window = nullptr;
    HWND child = nullptr;
    std::mutex lock;
    std::vector<Received> received;
};

}  // namespace gtktest

/*
 * Runs the GTK backend against a real X display and checks both directions: what windows and video
 * look like on the screen, and how pointer, keyboard, window-system and cross-thread events come
 * back as messages. Most tests make a window, pump the loop until a first frame is drawn, act, and
 * pump again until the effect shows, since the display answers later than the call. Results are
 * read from the screen, the native window or the log of received messages. The last test needs no
 * window and checks which backend is chosen from the arguments and the environment.
 */
#include "support/display/GtkFixture.h"

#include "support/display/KeyboardPerson.h"
#include "support/display/XInput.h"
#include "support/display/XProperties.h"
#include "support/display/XvfbDisplay.h"

#include "platform/av/VideoPresent.h"
#include "platform/backend/BackendChoice.h"
#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using gtktest::Received;
using platform::HWND;
using platform::PixelBuffer;
using platform::Rect;

class GtkBackendTest : public gtktest::GtkWindowTest {};

TEST_F(GtkBackendTest, WindowOnTheDisplayMatchesItsHeadlessPicture)
{
    const Rect where{40, 30, 40 + 240, 30 + 160};
    window = Make(nullptr, where);
    ASSERT_TRUE(window);
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > 0; })) << "the window was never drawn";
    // The condition never holds, so the loop simply runs until the short time limit is up.
    Pump([] { return false; }, 100);  // let the server settle

    // The picture the headless backend writes of the same window.
    testsupport::TempDir dir;
    const std::string png = dir.Path() + "/demo.png";
    PixelBuffer composed;
    // The expected picture takes the whole way through composing, writing and reading the PNG, so
    // a loss in the file would show up as a difference too.
    ASSERT_TRUE(platform::ComposeWindow(window, &composed));
    ASSERT_TRUE(platform::WritePngFile(composed, png));
    PixelBuffer headless;
    ASSERT_TRUE(platform::ReadPngFile(png, &headless));

    const PixelBuffer shown = Screen(where);
    // Equal width and height have to be certain before the loop below uses one index for both
    // pixel arrays.
    ASSERT_EQ(shown.width, headless.width);
    ASSERT_EQ(shown.height, headless.height);
    int differing = 0;
    // The top byte carries no colour and is masked off. Counting the differences gives one number
    // on failure instead of a message for each pixel.
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        differing += (shown.pixels[i] & 0xFFFFFF) != (headless.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shown.At(20, 20), 0x00FAC800u) << "the yellow box";
    // Outside the window the screen stays as it was (Xvfb's black root).
    EXPECT_EQ(Screen(Rect{where.left - 5, where.top, where.left, where.top + 1}).At(0, 0), 0u);
}

TEST_F(GtkBackendTest, VideoPresentedFromAWorkerReachesTheDisplay)
{
    const Rect where{100, 100, 100 + 320, 100 + 240};
    window = Make(nullptr, where);
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > 0; }));
    // Taken before presenting, so that the later wait needs a new frame and is not met by the
    // window's first one.
    const int before = backend->FramesDrawn(window);

    platform::VideoSurface surface(1280, 720);
    surface.Fill(0x0000FF00);
    bool presented = false;
    std::thread worker([&] {
        // The target is 320 by 180, the same shape as 1280 by 720. Its bottom edge is exclusive:
        // row 209 is the last green one and row 210 is background again.
        presented = platform::PresentSurface(surface, Rect{0, 0, 1280, 720}, window, Rect{0, 30, 320, 210}, true);
    });
    // This thread does not pump while it joins, so PresentSurface must return without the window's
    // loop running. The join also makes the plain bool ready to read.
    worker.join();
    ASSERT_TRUE(presented);
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > before; }));
    Pump([] { return false; }, 100);
    const PixelBuffer shown = Screen(where);
    EXPECT_EQ(shown.At(250, 29), 0x001E3C5Au) << "above the picture: the window's own background";
    EXPECT_EQ(shown.At(160, 30), 0x0000FF00u);
    EXPECT_EQ(shown.At(160, 209), 0x0000FF00u);
    EXPECT_EQ(shown.At(250, 210), 0x001E3C5Au);
}

TEST_F(GtkBackendTest, MouseAndKeysReachTheWindowUnderThePointerAndTheFocus)
{
    window = Make(nullptr, Rect{200, 200, 200 + 300, 200 + 200});
    child = Make(window, Rect{50, 40, 250, 140});
    ASSERT_TRUE(window && child);
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > 0; }));
    // A click at (260, 245) of the screen is (60, 45) in the top-level window and (10, 5) in
    // the child's client area.
    gtktest::Click(260, 245);
    // The release is the last message of a click, so once it is logged the press is there as well.
    ASSERT_TRUE(Pump([&] { return !Of(platform::WM_LBUTTONUP).empty(); }));
    const auto downs = Of(platform::WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(platform::XFromLParam(downs[0].lParam), 10);
    EXPECT_EQ(platform::YFromLParam(downs[0].lParam), 5);
    EXPECT_EQ(Of(platform::WM_LBUTTONUP)[0].hwnd, child);

    // A second click at once on a window of a double-click class is a double click.
    gtktest::Click(261, 245);
    ASSERT_TRUE(Pump([&] { return Of(platform::WM_LBUTTONUP).size() == 2; }));
    EXPECT_EQ(Of(platform::WM_LBUTTONDBLCLK).size(), 1u);
    // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so this count stays
    // at one while the releases reach two.
    EXPECT_EQ(Of(platform::WM_LBUTTONDOWN).size(), 1u);

    // Keys follow the focus, not the pointer, so the child needs it before the key is typed.
    platform::SetFocus(child);
    gtktest::TypeKey("a");
    ASSERT_TRUE(Pump([&] { return !Of(platform::WM_KEYUP).empty(); }));
    const auto keys = Of(platform::WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].hwnd, child);
    // WM_KEYDOWN carries the key's code, which is the capital letter even for an unshifted key;
    // WM_CHAR carries the typed character, a small "a".
    EXPECT_EQ(keys[0].wParam, static_cast<platform::WPARAM>('A'));
    const auto chars = Of(platform::WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, static_cast<platform::WPARAM>(u'a'));
}

TEST_F(GtkBackendTest, MovingAndHidingFollowOurWindow)
{
    window = Make(nullptr, Rect{10, 10, 110, 60});
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > 0; }));
    platform::MoveWindow(window, 300, 250, 150, 90, true);
    ASSERT_TRUE(Pump([&] {
        int x = 0, y = 0;
        GdkWindow* native = backend->NativeWindow(window);
        // There may be no native window at this moment; returning false lets the pump try again.
        if (!native)
            return false;
        gdk_window_get_origin(native, &x, &y);
        return x == 300 && y == 250 && gdk_window_get_width(native) == 150 && gdk_window_get_height(native) == 90;
    }));

    // A move and resize by the window system reaches our window, one with a sizing frame (a
    // window without one keeps the size the program gives it).
    platform::SetWindowLongPtr(window, platform::GWL_STYLE,
                               platform::GetWindowLongPtr(window, platform::GWL_STYLE) | platform::WS_THICKFRAME);
    // Moves, sizes and reorders nothing: the call is there for SWP_FRAMECHANGED, which makes the
    // style set above take effect on the frame.
    platform::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                           platform::SWP_NOMOVE | platform::SWP_NOSIZE | platform::SWP_NOZORDER |
                               platform::SWP_FRAMECHANGED);
    GdkWindow* native = backend->NativeWindow(window);
    gtktest::SizeLimits limits;
    // The native window must have lost its largest size first, or the resize below could be held
    // to the old one.
    ASSERT_TRUE(Pump([&] { return !gtktest::SizeLimitsOf(native, &limits); })) << "still of a largest size";
    gdk_window_move_resize(native, 20, 40, 120, 70);
    ASSERT_TRUE(Pump([&] {
        Rect rect;
        // Position and size become edges: 20 + 120 = 140 and 40 + 70 = 110.
        return platform::GetWindowRect(window, &rect) && rect == Rect{20, 40, 140, 110};
    }));
    const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
    Rect client;
    platform::GetClientRect(window, &client);
    // The sizing frame takes its width from both sides, so the client area is smaller than the
    // window by two frames each way.
    EXPECT_EQ(client, (Rect{0, 0, 120 - 2 * frame, 70 - 2 * frame}));

    platform::ShowWindow(window, platform::SW_HIDE);
    ASSERT_TRUE(Pump([&] { return !gdk_window_is_visible(backend->NativeWindow(window)); }));
}

TEST_F(GtkBackendTest, PostsFromOtherThreadsWakeTheLoopAlsoAfterANestedOne)
{
    constexpr uint32_t kFirst = platform::WM_USER + 1, kSecond = platform::WM_USER + 2, kThird = platform::WM_USER + 3;
    window = Make(nullptr, Rect{0, 0, 50, 50});
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > 0; }));
    // Set by this thread just before it enters the nested loop; the worker holds back the second
    // message until then, so that it falls to the nested loop.
    std::atomic<bool> inNested{false};
    std::thread worker([&] {
        platform::PostMessage(window, kFirst, 0, 0);
        while (!inNested)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the nested loop waits in GLib
        platform::PostMessage(window, kSecond, 0, 0);
        // Gives the outer loop time to get back to waiting, so the third message has to wake it
        // anew.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::PostMessage(window, kThird, 0, 0);
    });
    // Only waits (no timer, no input): each message has to wake the loop itself.
    auto waitFor = [&](uint32_t message) {
        // Each round is one wake-up followed by emptying the queue. The count bounds the rounds
        // and the timeout bounds each wait, so a lost wake-up fails the test instead of hanging
        // it.
        for (int i = 0; i < 100 && Of(message).empty(); ++i) {
            platform::MSG msg;
            if (!platform::WaitMessage(10000))
                return false;
            while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
                if (msg.message == kFirst) {
                    // Dispatched first so that it is logged, then the nested loop runs inside this
                    // handling until the second message is logged. The continue keeps the first
                    // message from being dispatched twice.
                    platform::DispatchMessage(msg);
                    inNested = true;
                    platform::RunModalLoop([&] { return !Of(kSecond).empty(); });
                    continue;
                }
                platform::DispatchMessage(msg);
            }
        }
        return !Of(message).empty();
    };
    EXPECT_TRUE(waitFor(kFirst));
    EXPECT_TRUE(waitFor(kThird));
    worker.join();
    // The nested loop took the second message, and the outer one must not see it again.
    EXPECT_EQ(Of(kSecond).size(), 1u);
}

TEST_F(GtkBackendTest, WorkersMessageBoxIsAGtkDialogAnsweredWithTheKeyboard)
{
    int answer = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = platform::MessageBox(nullptr, u"Repair complete!!", u"Pavoviewer",
                                      platform::MB_OKCANCEL | platform::MB_DEFBUTTON2);
        // Set after the answer is stored, so the pump below ends only when the box has returned.
        done = true;
    });
    // The box's own loop runs on this thread inside the pump: a GLib timer, which that loop
    // serves too, plays the person at the keyboard once the dialog is up.
    std::string title;
    bool answered = false;
    {
        // The first function picks the dialog among the widgets; the second runs on it before the
        // key is pressed, noting the title and moving the pointer onto the dialog, at mid-width
        // and 5 pixels below its top edge.
        gtktest::KeyboardPerson person([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); },
                                       [&title](GtkWidget* dialog) {
                                           title = gtk_window_get_title(GTK_WINDOW(dialog));
                                           int x = 0, y = 0;
                                           GdkWindow* native = gtk_widget_get_window(dialog);
                                           gdk_window_get_origin(native, &x, &y);
                                           gtktest::MovePointer(x + gdk_window_get_width(native) / 2, y + 5);
                                       },
                                       "Return", GTK_RESPONSE_NONE);
        answered = Pump([&] { return done.load(); }, 30000);
        // Asked inside the block because the person exists only until its closing brace.
        EXPECT_TRUE(person.Answered()) << "the key did not answer the box";
    }
    ASSERT_TRUE(answered);
    worker.join();
    EXPECT_EQ(title, "Pavoviewer");
    EXPECT_EQ(answer, platform::IDCANCEL) << "Return takes the default button, the second one";
}

TEST(BackendChoiceTest, HeadlessWhenAskedOrWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the variable is unset
    // below.
    const std::string saved = display ? display : "";
    char name[] = "program";
    char flag[] = "--headless";
    {
        char* args[] = {name, flag, nullptr};
        int argc = 2;
        char** argv = args;
        EXPECT_EQ(platform::InstallBackend(&argc, &argv), platform::BackendKind::Headless);
        EXPECT_NE(dynamic_cast<platform::HeadlessBackend*>(platform::GetBackend().get()), nullptr);
    }
    {
        // Both variables go, so neither an X nor a Wayland display can be found.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        char* args[] = {name, nullptr};
        int argc = 1;
        char** argv = args;
        EXPECT_EQ(platform::InstallBackend(&argc, &argv), platform::BackendKind::Headless);
    }
    {
        // A program that shows windows to a person gets nothing without a display, unless asked.
        platform::SetBackend(nullptr);
        char* args[] = {name, nullptr};
        int argc = 1;
        char** argv = args;
        EXPECT_EQ(platform::InstallBackend(&argc, &argv, platform::WithoutDisplay::None), platform::BackendKind::None);
        EXPECT_EQ(platform::GetBackend(), nullptr);
        // InstallBackend takes argc and argv by pointer and may change them, so both are set anew
        // for this call.
        char* asked[] = {name, flag, nullptr};
        argc = 2;
        argv = asked;
        EXPECT_EQ(platform::InstallBackend(&argc, &argv, platform::WithoutDisplay::None),
                  platform::BackendKind::Headless);
    }
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    platform::SetBackend(nullptr);
}

}  // namespace

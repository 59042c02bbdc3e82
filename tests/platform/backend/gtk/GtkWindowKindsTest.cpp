/*
 * Opens real top-level windows on an 800 by 600 X display and compares two views of them: the
 * messages recorded in `received`, and the state, properties and pixels found through GDK and the
 * X server. A test acts through the platform calls, through simulated input or by asking the
 * window manager, then pumps the loop until the effect shows, because the answers arrive as later
 * events. Rects hold edges, not sizes: {100, 100, 400, 300} is 300 wide and 200 high. Tests that
 * need the window manager to act skip themselves when it is not running.
 */
#include "support/display/GtkFixture.h"
#include "support/display/XInput.h"
#include "support/display/XProperties.h"

#include "platform/gfx/Icon.h"
#include "platform/gfx/SystemColors.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

using namespace platform;
using gtktest::Received;

namespace {

constexpr uint32_t kPopupColor = Rgb(200, 40, 40);

class GtkWindowKindsTest : public gtktest::GtkWindowTest {
protected:
    void TearDown() override
    {
        // Destroyed before the base class tears down: the pop-up's procedure captures this fixture
        // and writes to its message list.
        if (popup)
            DestroyWindow(popup);
        GtkWindowTest::TearDown();
    }

    // A pop-up of the kind menus and drop-down lists are: no caption, a tool window, filled red.
    HWND MakePopup(HWND owner, Rect rect)
    {
        WindowCreate create;
        // Without WS_VISIBLE the pop-up starts hidden, and the tests show it with SW_SHOWNA, which
        // does not activate it.
        create.style = WS_POPUP | WS_BORDER;
        create.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        create.rect = rect;
        create.parent = owner;
        create.proc = [this](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
            {
                // The guard ends before the message is handled. DefWindowProc can send further
                // messages to this same procedure, and locking a std::mutex twice on one thread is
                // not allowed.
                std::lock_guard<std::mutex> guard(lock);
                received.push_back({h, m, w, l});
            }
            if (m != WM_PAINT)
                return DefWindowProc(h, m, w, l);
            PaintDC paint(h);
            Rect client;
            GetClientRect(h, &client);
            paint.Dc().FillSolidRect(client, kPopupColor);
            return 0;
        };
        return CreateWindowEx(create);
    }

    // Waits for a first drawn frame, since a window that was merely created has nothing on the
    // screen to click or to read pixels from.
    bool Shown(HWND hwnd)
    {
        return Pump([&] { return backend->FramesDrawn(hwnd) > 0; });
    }
    // Reads GDK's state, which changes only as events are handled, so callers that expect a change
    // poll it. A window without a native one counts as unfocused.
    bool HasFocus(HWND hwnd)
    {
        GdkWindow* native = backend->NativeWindow(hwnd);
        return native && (gdk_window_get_state(native) & GDK_WINDOW_STATE_FOCUSED);
    }
    bool Iconified(HWND hwnd)
    {
        GdkWindow* native = backend->NativeWindow(hwnd);
        return native && (gdk_window_get_state(native) & GDK_WINDOW_STATE_ICONIFIED);
    }
    // The pop-up and its owner record into one list; this picks one window's messages and keeps
    // their order, so back() is the latest.
    std::vector<Received> OfWindow(uint32_t message, HWND hwnd)
    {
        std::vector<Received> out;
        for (const Received& r : Of(message))
            if (r.hwnd == hwnd)
                out.push_back(r);
        return out;
    }

    HWND popup = nullptr;
};

TEST_F(GtkWindowKindsTest, CaptionLessWindowIsAnOrdinaryWindowThatTakesKeysAndMinimises)
{
    if (!s_manager->Running())
        GTEST_SKIP() << "openbox is not installed";
    window = Make(nullptr, Rect{100, 100, 400, 300});
    ASSERT_TRUE(window && Shown(window));
    GdkWindow* native = backend->NativeWindow(window);
    EXPECT_FALSE(gtktest::IsOverrideRedirect(native));
    EXPECT_EQ(gtktest::WindowTypes(native), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    ASSERT_TRUE(Pump([&] { return HasFocus(window); })) << "the window manager gave it no focus";

    // Keys reach it with the pointer elsewhere: the focus is the manager's, not the pointer's.
    gtktest::MovePointer(700, 550);
    SetFocus(window);
    gtktest::TypeKey("q");
    ASSERT_TRUE(Pump([&] { return !Of(WM_CHAR).empty(); }));
    // One key press gives two messages: WM_KEYDOWN carries the virtual key, 'Q' (0x51) whatever
    // the case, and WM_CHAR the character typed, 'q' (0x71).
    EXPECT_EQ(Of(WM_KEYDOWN).at(0).wParam, static_cast<WPARAM>('Q'));
    EXPECT_EQ(Of(WM_CHAR).at(0).wParam, static_cast<WPARAM>(u'q'));

    // Minimised by the program, restored from the taskbar.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(Pump([&] { return Iconified(window); }));
    {
        // Emptied once the window is minimised, so that the WM_SIZE and WM_ACTIVATE found below
        // come from the restore and not from the window's creation.
        std::lock_guard<std::mutex> guard(lock);
        received.clear();
    }
    gtktest::AskManagerToActivate(native);
    ASSERT_TRUE(Pump([&] { return !IsIconic(window); }));
    auto sizes = Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // The low word of WM_SIZE's lParam is the client width: 400 - 100 = 300, the full width again
    // after the restore.
    EXPECT_EQ(LowWord(static_cast<uintptr_t>(sizes.back().lParam)), 300u);
    EXPECT_FALSE(Of(WM_ACTIVATE).empty());
    EXPECT_EQ(GetActiveWindow(), window);

    // Minimised by the manager: our window follows.
    gtktest::AskManagerToMinimise(native);
    ASSERT_TRUE(Pump([&] { return IsIconic(window); }));
    // The list was not cleared since the restore and still holds its WM_SIZE, so only the last
    // entry tells about this minimise.
    sizes = Of(WM_SIZE);
    EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The main window has no sizing frame: the window manager must offer neither resizing nor
// maximising it, while the program still gives it the size each view mode needs.
TEST_F(GtkWindowKindsTest, AWindowWithoutASizingFrameKeepsTheSizeTheProgramGivesIt)
{
    if (!s_manager->Running())
        GTEST_SKIP() << "openbox is not installed";
    window = Make(nullptr, Rect{100, 100, 400, 300});
    ASSERT_TRUE(window && Shown(window));
    GdkWindow* native = backend->NativeWindow(window);
    gtktest::SizeLimits limits;
    ASSERT_TRUE(Pump([&] { return gtktest::SizeLimitsOf(native, &limits); })) << "no size limits";
    // A minimum equal to the maximum is how an X client declares a fixed size. Here both are 400 -
    // 100 = 300 by 300 - 100 = 200.
    EXPECT_EQ((std::vector<int>{limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight}),
              (std::vector<int>{300, 200, 300, 200}));
    std::vector<std::string> actions;
    // Waits for the close action as the sign that the manager has published its list. With an
    // empty list, the three refusals below would pass without proving anything. The condition also
    // stores the list it last read in `actions`.
    ASSERT_TRUE(Pump([&] { return Has(actions = gtktest::AllowedActions(native), "_NET_WM_ACTION_CLOSE"); }));
    for (const char* refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(Has(actions, refused)) << refused;

    // Asked to maximise all the same, it keeps its size.
    gtktest::AskManagerToMaximise(native);
    Pump([] { return false; }, 300);  // time for the manager to act, were it to
    Rect rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, (Rect{100, 100, 400, 300}));
    EXPECT_EQ(gdk_window_get_width(native), 300);

    // The program sizes it: the limits follow.
    SetWindowPos(window, nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    // The X window is resized by later events, so its native size is awaited before the limits are
    // read again.
    ASSERT_TRUE(Pump([&] { return gdk_window_get_width(native) == 500 && gdk_window_get_height(native) == 350; }));
    ASSERT_TRUE(gtktest::SizeLimitsOf(native, &limits));
    EXPECT_EQ((std::vector<int>{limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight}),
              (std::vector<int>{500, 350, 500, 350}));

    // Given a sizing frame, it is the window manager's to size.
    SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) | WS_THICKFRAME);
    // As in Win32, SWP_FRAMECHANGED makes a changed frame style take effect; the other flags keep
    // position, size and order, so the zeros are ignored.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_TRUE(Pump([&] { return Has(gtktest::AllowedActions(native), "_NET_WM_ACTION_RESIZE"); }));
}

// What decorates a captioned window is its own non-client area (the window manager draws no
// frame around our windows): with a system menu, the caption's close box closes the window,
// the smaller box of a tool window as well.
TEST_F(GtkWindowKindsTest, TheCloseBoxOfACaptionWithASystemMenuClosesTheWindow)
{
    struct Case {
        const char* what;
        uint32_t exStyle;
        int fromRight;  // the box's middle from the window's top right corner
        int fromTop;
    };
    for (const Case& c : {Case{"dialog", WS_EX_DLGMODALFRAME, 15, 14},
                          Case{"tool window", WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, 14, 14}}) {
        SCOPED_TRACE(c.what);
        WindowCreate create;
        create.className = u"GtkDemo";
        create.style = WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        create.exStyle = c.exStyle;
        create.rect = Rect{100, 100, 400, 300};
        create.text = u"Closable";
        window = CreateWindowEx(create);
        ASSERT_TRUE(window && Shown(window));
        // The box's middle in screen coordinates: (400 - 15, 100 + 14) = (385, 114) for the dialog
        // and (386, 114) for the tool window.
        const Point box{400 - c.fromRight, 100 + c.fromTop};
        EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MakeLParam(box.x, box.y)), HTCLOSE);
        // The cross's middle is drawn in the button text colour on the button face.
        ASSERT_TRUE(Pump([&] {
            // The capture starts at the screen's origin, so the box's screen coordinates index it
            // unchanged.
            return Screen(Rect{0, 0, 800, 600}).At(box.x, box.y) == ColorRefToPixel(GetSysColor(COLOR_BTNTEXT));
        })) << "no close box drawn";
        {
            std::lock_guard<std::mutex> guard(lock);
            received.clear();
        }

        // A click on the caption beside it closes nothing.
        gtktest::Click(250, 114);
        // That nothing happens cannot be waited for: the condition never holds, and the loop
        // simply runs for the given time before the list is checked.
        Pump([] { return false; }, 200);
        EXPECT_TRUE(Of(WM_CLOSE).empty());

        // The click destroys the window, so its handle is kept here to ask about, and `window` is
        // cleared afterwards so that it no longer names a destroyed window.
        const HWND closing = window;
        gtktest::Click(box.x, box.y);
        ASSERT_TRUE(Pump([&] { return !IsWindow(closing); })) << "the close box does not close it";
        window = nullptr;
        // The close box works in steps: the click becomes WM_SYSCOMMAND with SC_CLOSE, which leads
        // to WM_CLOSE and then to the destruction. One WM_CLOSE in the list, emptied before the
        // clicks, shows the request was not sent twice.
        const auto commands = Of(WM_SYSCOMMAND);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back().wParam, static_cast<WPARAM>(SC_CLOSE));
        EXPECT_EQ(Of(WM_CLOSE).size(), 1u);
    }
}

TEST_F(GtkWindowKindsTest, PopupStaysAboveItsOwnerWithoutTakingTheFocus)
{
    if (!s_manager->Running())
        GTEST_SKIP() << "openbox is not installed";
    window = Make(nullptr, Rect{100, 100, 400, 300});
    ASSERT_TRUE(window && Shown(window));
    // The owner must have the focus before the pop-up appears, or the later check that it kept the
    // focus would mean nothing.
    ASSERT_TRUE(Pump([&] { return HasFocus(window); }));

    popup = MakePopup(window, Rect{250, 150, 450, 260});
    ShowWindow(popup, SW_SHOWNA);
    ASSERT_TRUE(Shown(popup));
    Pump([] { return false; }, 300);  // time for the manager to act, were it to
    GdkWindow* native = backend->NativeWindow(popup);
    // The X server shows an override-redirect window without passing it to the window manager,
    // which therefore neither frames it nor gives it the focus.
    EXPECT_TRUE(gtktest::IsOverrideRedirect(native));
    EXPECT_TRUE(HasFocus(window)) << "the pop-up took the focus";
    EXPECT_FALSE(gtktest::HoldsInputFocus(native));

    // Where they overlap, the pop-up is seen; its own colour is past its border.
    const PixelBuffer seen = Screen(Rect{0, 0, 800, 600});
    // The owner spans x 100 to 400 and the pop-up 250 to 450. So (300, 200) lies on both, (420,
    // 200) on the pop-up past the owner's right edge, and (200, 250) on the owner alone.
    EXPECT_EQ(seen.At(300, 200), ColorRefToPixel(kPopupColor));
    EXPECT_EQ(seen.At(420, 200), ColorRefToPixel(kPopupColor));
    EXPECT_EQ(seen.At(200, 250), ColorRefToPixel(Rgb(30, 60, 90)));

    const std::string pictures = std::string(ONDRA_BIN_DIR) + "/../test-pictures/gtk";
    std::filesystem::create_directories(pictures);
    // ImageMagick's import writes the whole root window to the folder made above. Its exit status
    // is checked, so the tool has to be installed for this test to pass.
    const std::string command = "import -display " + std::string(getenv("DISPLAY")) + " -window root '" + pictures +
                                "/popup-over-window.png' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(GtkWindowKindsTest, PressOutsideACapturedPopupReachesIt)
{
    window = Make(nullptr, Rect{100, 100, 400, 300});
    ASSERT_TRUE(window && Shown(window));
    popup = MakePopup(window, Rect{250, 150, 450, 260});
    ShowWindow(popup, SW_SHOWNA);
    ASSERT_TRUE(Shown(popup));
    // While the pop-up holds the capture, presses outside it are delivered to it too, which is how
    // a menu learns that a person clicked elsewhere.
    SetCapture(popup);
    Pump([] { return false; }, 100);

    struct Case {
        const char* where;
        Point screen;
    };
    const Case cases[] = {
        {"on the owner", {150, 250}},
        {"on the desktop", {600, 500}},
    };
    for (const Case& c : cases) {
        // Counted before each click, so that the message from the first case cannot satisfy the
        // wait of the second.
        const size_t before = OfWindow(WM_LBUTTONDOWN, popup).size();
        gtktest::Click(c.screen.x, c.screen.y);
        ASSERT_TRUE(Pump([&] { return OfWindow(WM_LBUTTONDOWN, popup).size() > before; })) << c.where;
        Point client = c.screen;
        // Points left of or above the pop-up become negative: x 150 against its left edge at 250
        // gives about -100, so the coordinates in lParam must be read as signed.
        ScreenToClient(popup, &client);
        const LPARAM at = OfWindow(WM_LBUTTONDOWN, popup).back().lParam;
        EXPECT_EQ(XFromLParam(at), client.x) << c.where;
        EXPECT_EQ(YFromLParam(at), client.y) << c.where;
    }
    EXPECT_TRUE(OfWindow(WM_LBUTTONDOWN, window).empty());

    // Released, a press on the desktop reaches no window of ours.
    ReleaseCapture();
    Pump([] { return false; }, 100);
    // Counts presses for the owner and the pop-up together, so one reaching either window would
    // show.
    const size_t before = Of(WM_LBUTTONDOWN).size();
    gtktest::Click(600, 500);
    Pump([] { return false; }, 300);
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), before);
}

TEST_F(GtkWindowKindsTest, IconImagesBecomeTheWindowManagersIcon)
{
    window = Make(nullptr, Rect{100, 100, 300, 200});
    ASSERT_TRUE(window && Shown(window));
    auto small = Bitmap::CreateColor(16, 16, Rgb(255, 0, 0));
    auto large = Bitmap::CreateColor(32, 32, Rgb(0, 0, 255));
    // Pixels are 32-bit values with alpha in the top byte: 0x80 is about half, over full red.
    small->Pixels().At(0, 0) = 0x80FF0000;  // half-transparent red
    // Sets alpha to full and leaves the colour alone, so blue reads 0xFF0000FF.
    for (uint32_t& pixel : large->Pixels().pixels)
        pixel |= 0xFF000000;
    const Icon icon({small, large});
    backend->SetTopLevelIcon(window, &icon);
    Pump([] { return false; }, 100);

    const std::vector<unsigned long> property = gtktest::WindowIconProperty(backend->NativeWindow(window));
    std::vector<std::pair<unsigned long, unsigned long>> sizes;
    bool halfRed = false, opaqueBlue = false;
    // The property lists its images one after another: width, height, then width times height
    // pixels. A 16 by 16 image takes 2 + 256 = 258 entries, so one following it starts 258 further
    // on. The loop ends when no whole header is left.
    for (size_t at = 0; at + 2 <= property.size(); at += 2 + property[at] * property[at + 1]) {
        sizes.emplace_back(property[at], property[at + 1]);
        // Xlib hands 32-bit property values over as unsigned long, which may be 64 bits wide; the
        // mask keeps the 32 that hold the pixel.
        const unsigned long first = property[at + 2] & 0xFFFFFFFF;
        halfRed = halfRed || (property[at] == 16 && first == 0x80FF0000);
        opaqueBlue = opaqueBlue || (property[at] == 32 && first == 0xFF0000FF);
    }
    // Sorted so that the comparison does not depend on the order in which the images were written.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::pair<unsigned long, unsigned long>>{{16, 16}, {32, 32}}));
    EXPECT_TRUE(halfRed) << "alpha and colour of the small image";
    EXPECT_TRUE(opaqueBlue);
}

TEST_F(GtkWindowKindsTest, ScreenChangesReachEveryTopLevelWindow)
{
    // Xvfb's screen cannot change its size, so the screen's signal is raised as GDK raises it.
    window = Make(nullptr, Rect{100, 100, 300, 200});
    ASSERT_TRUE(window && Shown(window));
    g_signal_emit_by_name(gdk_screen_get_default(), "size-changed");
    ASSERT_TRUE(Pump([&] { return !Of(WM_DISPLAYCHANGE).empty(); }));
    const auto changes = Of(WM_DISPLAYCHANGE);
    EXPECT_EQ(changes[0].hwnd, window);
    // wParam is the colour depth in bits per pixel, and lParam holds the width in its low word and
    // the height in its high word.
    EXPECT_EQ(changes[0].wParam, 32u);
    EXPECT_EQ(changes[0].lParam, MakeLParam(800, 600));
    EXPECT_EQ(GetScreenSize().cx, 800);
}

TEST_F(GtkWindowKindsTest, ClipboardTextGoesThroughTheDesktopsClipboard)
{
    window = Make(nullptr, Rect{100, 100, 300, 200});
    ASSERT_TRUE(window && Shown(window));
    // Set on a worker, read on this thread and on another worker: each goes through GTK.
    std::atomic<bool> set{false};
    std::thread writer([&] { set = SetClipboardText(u"35.6581,139.7017 走行"); });
    // The loop runs until the worker reports back, and only then is it joined: a join blocks this
    // thread, and the clipboard call goes through GTK here.
    ASSERT_TRUE(Pump([&] { return set.load(); }));
    writer.join();
    EXPECT_TRUE(gtktest::ClipboardOwnedBy(backend->NativeWindow(window)));
    // An empty answer here shows that the text read next does not come from the process's own
    // store.
    EXPECT_EQ(GetProcessClipboardText(), std::nullopt) << "not kept in the process";
    EXPECT_EQ(GetClipboardText(), u"35.6581,139.7017 走行");

    std::optional<std::u16string> seen;
    std::atomic<bool> read{false};
    std::thread reader([&] {
        // Written before the atomic flag is set and read only after the join, so the plain
        // optional needs no lock.
        seen = GetClipboardText();
        read = true;
    });
    ASSERT_TRUE(Pump([&] { return read.load(); }));
    reader.join();
    EXPECT_EQ(seen, u"35.6581,139.7017 走行");
}

}  // namespace

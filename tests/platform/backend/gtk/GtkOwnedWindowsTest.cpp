#include "support/PollUntil.h"
#include "support/display/GtkFixture.h"
#include "support/display/KeyboardPerson.h"
#include "support/display/OtherProgramWindow.h"
#include "support/display/XInput.h"
#include "support/display/XProperties.h"

#include "platform/ui/MessageBox.h"

#include <gdk/gdkx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace platform;
using gtktest::OtherProgramWindow;

namespace {

constexpr Rect kOwnerRect{0, 0, 440, 340};
constexpr Rect kOwnedRect{240, 200, 540, 400};
// Beside the owner, out of the way of everything clicked.
constexpr Rect kOtherProgramRect{560, 440, 760, 580};
// Below the owner's top, inside its caption.
constexpr int kCaptionLine = 10;
constexpr int kCaptionStep = 20;
constexpr auto kGiveUp = std::chrono::seconds(30);

// Polls the X server without running GTK's loop: the window manager stacks and focuses windows
// without their program's help, and a dialog's own loop may be the one that runs this.
bool WaitForServer(const std::function<bool()>& condition)
{
    return testsupport::PollUntil(condition, kGiveUp);
}

unsigned long XidOf(GdkWindow* window)
{
    return gdk_x11_window_get_xid(window);
}

bool Inside(const GdkRectangle& r, int x, int y)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// What the window manager did with a window and its owner when a person clicked the owner.
struct Stacking {
    bool ownerRaised = false;  // the owner rose above another program's window
    unsigned long transientFor = 0;
    int ownerPlace = -1, ownedPlace = -1;
};

// The windows a program shows while another of its windows waits for them: dialogs and message
// boxes (a chooser fills this small screen, so that no click reaches its owner). The window
// manager keeps each above its owner, also when a person clicks the owner's caption: the owner
// takes no input then, and nothing would tell the person why.
class GtkOwnedWindowsTest : public gtktest::GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        if (!s_manager->Running())
            GTEST_SKIP() << "openbox is not installed";
    }
    void TearDown() override
    {
        if (owned)
            DestroyWindow(owned);
        GtkWindowTest::TearDown();
    }

    // A window as the viewer's main window is one: with a caption, managed by the window manager.
    HWND MakeOwner(bool visible)
    {
        WindowCreate create;
        create.className = u"GtkDemo";
        create.style = WS_OVERLAPPEDWINDOW | (visible ? static_cast<uint32_t>(WS_VISIBLE) : 0u);
        create.rect = kOwnerRect;
        create.text = u"Owner";
        return CreateWindowEx(create);
    }
    // A dialog of the owner's, as a modal run shows one.
    HWND MakeOwned(HWND owner)
    {
        WindowCreate create;
        create.className = u"GtkDemo";
        create.style = WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        create.exStyle = WS_EX_DLGMODALFRAME;
        create.rect = kOwnedRect;
        create.parent = owner;
        create.text = u"Owned";
        return CreateWindowEx(create);
    }
    bool Shown(HWND hwnd)
    {
        return Pump([&] { return backend->FramesDrawn(hwnd) > 0; });
    }

    // A point of the owner's caption that the owned window's frame leaves in view.
    static std::optional<Point> UncoveredCaption(const GdkRectangle& owned)
    {
        for (int x = kOwnerRect.left + kCaptionStep; x < kOwnerRect.right - kCaptionStep; x += kCaptionStep)
            if (!Inside(owned, x, kOwnerRect.top + kCaptionLine))
                return Point{x, kOwnerRect.top + kCaptionLine};
        return std::nullopt;
    }

    // Another program's window comes up on top of everything, then a person clicks the owner's
    // caption: the window manager raises the owner over that window and does what it does with
    // the owned window.
    Stacking ClickOwner(GdkWindow* owner, GdkWindow* ownedWindow)
    {
        Stacking seen;
        const std::optional<Point> caption = UncoveredCaption(gtktest::FrameOf(ownedWindow));
        EXPECT_TRUE(caption) << "the owned window hides the owner's caption";
        if (!caption)
            return seen;
        OtherProgramWindow other(s_display->Name(), kOtherProgramRect);
        const auto above = [&](unsigned long a, unsigned long b) {
            return gtktest::StackPlace(a) > gtktest::StackPlace(b) && gtktest::StackPlace(b) >= 0;
        };
        if (!WaitForServer([&] { return above(other.Id(), XidOf(owner)) && above(other.Id(), XidOf(ownedWindow)); })) {
            ADD_FAILURE() << "the other program's window did not come up on top";
            return seen;
        }
        gtktest::Click(caption->x, caption->y);
        seen.ownerRaised = WaitForServer([&] { return above(XidOf(owner), other.Id()); });
        seen.transientFor = gtktest::TransientFor(ownedWindow);
        seen.ownerPlace = gtktest::StackPlace(XidOf(owner));
        seen.ownedPlace = gtktest::StackPlace(XidOf(ownedWindow));
        return seen;
    }

    // Runs `ask` on a worker, as the viewer's jobs ask; once a GTK dialog that `isTheDialog`
    // accepts is up, the owner is clicked, and the dialog is then cancelled.
    Stacking ClickOwnerBehindGtkDialog(HWND owner, const std::function<bool(GtkWidget*)>& isTheDialog,
                                       const std::function<void()>& ask)
    {
        Stacking seen;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            ask();
            done = true;
        });
        {
            gtktest::KeyboardPerson person(
                isTheDialog,
                [&](GtkWidget* dialog) {
                    seen = ClickOwner(backend->NativeWindow(owner), gtk_widget_get_window(dialog));
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
                },
                "Escape", GTK_RESPONSE_CANCEL);
            EXPECT_TRUE(Pump([&] { return done.load(); })) << "the dialog did not end";
            EXPECT_TRUE(person.Answered()) << "no dialog came up";
        }
        worker.join();
        return seen;
    }

    HWND owned = nullptr;
};

TEST_F(GtkOwnedWindowsTest, WhatAWindowWaitsForStaysAboveItWhenThePersonClicksIt)
{
    struct Case {
        const char* what;
        std::function<Stacking()> run;
    };
    const Case cases[] = {
        {"a dialog shown over its owner",
         [&] {
             window = MakeOwner(true);
             EXPECT_TRUE(window && Shown(window));
             owned = MakeOwned(window);
             EXPECT_TRUE(owned && Shown(owned));
             return ClickOwner(backend->NativeWindow(window), backend->NativeWindow(owned));
         }},
        // As a wait dialog shown while its owner is still being built.
        {"a dialog shown before its owner",
         [&] {
             window = MakeOwner(false);
             owned = MakeOwned(window);
             EXPECT_TRUE(owned && Shown(owned));
             ShowWindow(window, SW_SHOW);
             EXPECT_TRUE(Shown(window));
             return ClickOwner(backend->NativeWindow(window), backend->NativeWindow(owned));
         }},
        {"a message box",
         [&] {
             window = MakeOwner(true);
             EXPECT_TRUE(window && Shown(window));
             return ClickOwnerBehindGtkDialog(
                 window, [](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); },
                 [&] { MessageBox(window, u"Repair complete!!", u"Repair", MB_OK); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Stacking seen = c.run();
        EXPECT_TRUE(seen.ownerRaised) << "the click did not raise the owner";
        EXPECT_EQ(seen.transientFor, XidOf(backend->NativeWindow(window)));
        EXPECT_GT(seen.ownedPlace, seen.ownerPlace) << "the owner came up over the window it waits for";
        if (owned)
            DestroyWindow(owned);
        owned = nullptr;
        DestroyWindow(window);
        window = nullptr;
    }
}

// The window manager's close (Alt+F4, its close button) is refused to a window that takes no
// input, as its own close box is: the window waiting on a modal window would go and leave the
// modal window alone on the screen.
TEST_F(GtkOwnedWindowsTest, TheWindowManagersCloseWaitsUntilTheWindowTakesInputAgain)
{
    window = MakeOwner(true);
    ASSERT_TRUE(window && Shown(window));
    owned = MakeOwned(window);
    ASSERT_TRUE(owned && Shown(owned));
    EnableWindow(window, false);  // as a modal run leaves its owner
    const auto closeWithKeys = [&](HWND hwnd, Point at) {
        gtktest::Click(at.x, at.y);
        // Alt+F4 is the window manager's: it closes the window the manager gave the focus.
        EXPECT_TRUE(Pump([&] { return gtktest::ActiveWindow() == XidOf(backend->NativeWindow(hwnd)); }))
            << "the click did not focus the window";
        gtktest::TypeKeyWith("Alt_L", "F4");
    };
    closeWithKeys(window, Point{kOwnerRect.left + kCaptionStep, kOwnerRect.top + kCaptionLine});
    // The owned window's close comes after the owner's: once it is closed, the owner's was seen.
    const HWND modal = owned;
    closeWithKeys(owned, Point{kOwnedRect.right - 3 * kCaptionStep, kOwnedRect.top + kCaptionLine});
    ASSERT_TRUE(Pump([&] { return !IsWindow(modal); })) << "the owned window did not close";
    owned = nullptr;
    const auto closesOf = [&](HWND hwnd) {
        int count = 0;
        for (const gtktest::Received& r : Of(WM_CLOSE))
            count += r.hwnd == hwnd;
        return count;
    };
    EXPECT_EQ(closesOf(window), 0) << "the window took the close while it took no input";
    EXPECT_TRUE(IsWindow(window) && IsWindowVisible(window));

    // Taking input again, it is closed as asked.
    EnableWindow(window, true);
    const HWND owner = window;
    closeWithKeys(window, Point{kOwnerRect.left + kCaptionStep, kOwnerRect.top + kCaptionLine});
    EXPECT_TRUE(Pump([&] { return !IsWindow(owner); })) << "the window manager's close did not close it";
    window = nullptr;
}

}  // namespace

#include "WebViewFixture.h"

#include "support/display/XDropSource.h"
#include "support/display/XInput.h"
#include "support/TempDir.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadModal.h"

#include <gdk/gdkx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr Rect kScreen{0, 0, 800, 600};  // the fixture's display
constexpr Rect kTopRect{20, 20, 620, 470};
constexpr Rect kChildRect{50, 60, 350, 260};  // in the top-level window's client area
constexpr uint32_t kPageColour = 0x00B000;
constexpr uint32_t kWindowColour = 0x1E3C5A;  // the demo windows' fill, Rgb(30, 60, 90)

// How many of the rectangle's pixels (screen coordinates) have exactly the colour.
int CountOfColour(const PixelBuffer& screen, const Rect& rect, uint32_t colour)
{
    const Rect inside = rect.Intersect(Rect{0, 0, screen.width, screen.height});
    int count = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            count += screen.At(x, y) == colour;
    return count;
}

int Area(const Rect& rect)
{
    return rect.Width() * rect.Height();
}

// A web view over a child window of a top-level window; the page is one colour all over and
// tells of clicks on it.
class WebViewPlacementTest : public webtest::WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeWindowsAndPage(true);
    }

    // The top-level window shown or not (its child is), owned by `owner` when given; the page
    // loaded before it shows.
    void MakeWindowsAndPage(bool shown, HWND owner = nullptr)
    {
        WindowCreate create;
        create.className = u"GtkDemo";
        create.style = shown ? WS_POPUP | WS_VISIBLE : WS_POPUP;
        create.rect = kTopRect;
        create.parent = owner;
        window = CreateWindowEx(create);
        child = Make(window, kChildRect);
        MakeViewOn(child);
        ASSERT_TRUE(Load("<html><body style='margin:0;background:#00b000' "
                         "onclick='chrome.webview.postMessage([event.clientX, event.clientY])'></body></html>"));
    }

    // The child's client area on the screen.
    Rect ChildOnScreen() const
    {
        Rect client;
        GetClientRect(child, &client);
        Point origin{0, 0};
        ClientToScreen(child, &origin);
        return client.Offset(origin.x, origin.y);
    }

    PixelBuffer WholeScreen() { return Screen(kScreen); }

    // Waits until the page covers the child's place exactly: its colour all over the child's
    // client area and nowhere around it.
    bool PageCoversChild()
    {
        return Pump(
            [&] {
                const PixelBuffer screen = WholeScreen();
                const Rect place = ChildOnScreen();
                const Rect around{place.left - 20, place.top - 20, place.right + 20, place.bottom + 20};
                return CountOfColour(screen, place, kPageColour) == Area(place) &&
                       CountOfColour(screen, around, kPageColour) == Area(place);
            },
            webtest::kPageWaitMs);
    }

    bool PageShowsNowhere()
    {
        return Pump([&] { return CountOfColour(WholeScreen(), kScreen, kPageColour) == 0; }, webtest::kPageWaitMs);
    }

    void SaveShot(const char* name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(WritePngFile(Screen(kTopRect), std::string(SHOTS_DIR) + "/" + name));
    }
};

TEST_F(WebViewPlacementTest, FollowsItsWindowsMovesSizesAndVisibility)
{
    const bool covers = PageCoversChild();
    SaveShot("web_view_over_child.png");
    ASSERT_TRUE(covers);
    // Around the page, the top-level window shows its own picture.
    const Rect beside{kTopRect.left + 400, kTopRect.top + 100, kTopRect.right, kTopRect.bottom};
    EXPECT_EQ(CountOfColour(WholeScreen(), beside, kWindowColour), Area(beside));

    SetWindowPos(child, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(PageCoversChild()) << "after the child moved";
    SetWindowPos(child, nullptr, 0, 0, 380, 220, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(PageCoversChild()) << "after the child was sized";
    SetWindowPos(window, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(PageCoversChild()) << "after the top-level window moved";

    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(PageShowsNowhere()) << "while the child is hidden";
    ShowWindow(child, SW_SHOW);
    EXPECT_TRUE(PageCoversChild()) << "after the child was shown again";

    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(PageShowsNowhere()) << "while the top-level window is hidden";
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(PageCoversChild()) << "after the top-level window was shown again";

    DestroyWindow(child);
    child = nullptr;
    EXPECT_TRUE(PageShowsNowhere()) << "after the child went";
    // The page still runs: its owner decides when it ends.
    EXPECT_EQ(Evaluate("document.body.style.background.length > 0"), "true");
}

TEST_F(WebViewPlacementTest, ClicksOnThePageGoToThePageAlone)
{
    ASSERT_TRUE(PageCoversChild());
    const Rect place = ChildOnScreen();
    received.clear();
    gtktest::Click(place.left + 30, place.top + 40);
    EXPECT_EQ(NextMessage(), "[30,40]");

    // Beside the page, the click is our window's. X delivers the two clicks in order, so once the
    // second has come, anything the first brought our windows has come too: only the second's
    // press and release are ours.
    gtktest::Click(place.right + 30, place.top + 40);
    EXPECT_TRUE(Pump([&] { return !Of(WM_LBUTTONDOWN).empty() && !Of(WM_LBUTTONUP).empty(); }));
    const std::vector<gtktest::Received> presses = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses.front().hwnd, window);
    EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);
}

TEST_F(WebViewPlacementTest, FilesDroppedOnThePageLeaveItWhereItIs)
{
    ASSERT_TRUE(PageCoversChild());
    testsupport::TempDir dir;
    const std::string file = dir.File("dropped.html");
    std::ofstream(file) << "<html><body style='background:#b00000'>elsewhere</body></html>";
    const Rect place = ChildOnScreen();
    const unsigned long xid = gdk_x11_window_get_xid(backend->NativeWindow(window));
    const int loadsBefore = loads;
    bool done = false;
    std::thread dropper([&] {
        std::string error;
        gtktest::DropFiles(s_display->Name(), xid, {place.left + 50, place.top + 50}, {file}, &error);
        done = true;
    });
    Pump([&] { return done; }, webtest::kPageWaitMs);
    dropper.join();
    EXPECT_EQ(Evaluate("location.href"), "\"ondra://map/\"");
    EXPECT_EQ(loads, loadsBefore);
    EXPECT_TRUE(PageCoversChild());
}

TEST_F(WebViewPlacementTest, OutlivesTheTopLevelWindowItWasShownOver)
{
    ASSERT_TRUE(PageCoversChild());
    DestroyWindow(window);  // the child goes with it
    window = child = nullptr;
    EXPECT_TRUE(PageShowsNowhere());
    EXPECT_EQ(Evaluate("1 + 1"), "2");
}

// The page over a window owned by another top-level window, as the map's dialog is owned by the
// main window; the page tells of clicks, wheel turns and keys.
class WebViewInputTest : public WebViewPlacementTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        owner = Make(nullptr, kOwnerRect);
        MakeWindowsAndPage(true, owner);
        view->RunScript("addEventListener('wheel', () => chrome.webview.postMessage('wheel'));"
                        "addEventListener('keydown', event => chrome.webview.postMessage(event.key));");
    }
    void TearDown() override
    {
        view.reset();
        for (HWND* hwnd : {&child, &window, &owner}) {
            if (*hwnd)
                DestroyWindow(*hwnd);
            *hwnd = nullptr;
        }
        WebViewTest::TearDown();
    }

    // Whether all the input given so far has been dealt with: a window made after it, which takes
    // clicks, has its own click. X and GTK deliver in order, also input GTK holds back for its
    // next frame.
    bool InputDealtWith()
    {
        const HWND marker = Make(nullptr, kMarkerRect);
        const Point middle{(kMarkerRect.left + kMarkerRect.right) / 2, (kMarkerRect.top + kMarkerRect.bottom) / 2};
        const bool shown = Pump([&] {
            const PixelBuffer shot = Screen(kMarkerRect);
            return CountOfColour(shot, Rect{0, 0, shot.width, shot.height}, kWindowColour) > 0;
        });
        if (shown)
            gtktest::Click(middle.x, middle.y);
        const bool clicked = shown && Pump([&] {
                                 const std::vector<gtktest::Received> ups = Of(WM_LBUTTONUP);
                                 return std::any_of(ups.begin(), ups.end(),
                                                    [&](const gtktest::Received& r) { return r.hwnd == marker; });
                             });
        DestroyWindow(marker);
        return clicked;
    }

    static constexpr Rect kOwnerRect{640, 20, 790, 200};
    static constexpr Rect kMarkerRect{640, 220, 660, 240};
    HWND owner = nullptr;
};

TEST_F(WebViewInputTest, TakesNoInputWhileItsWindowsDoNot)
{
    ASSERT_TRUE(PageCoversChild());
    const Rect place = ChildOnScreen();
    const Point at{place.left + 30, place.top + 40};
    gtktest::Click(at.x, at.y);
    ASSERT_EQ(NextMessage(), "[30,40]");

    std::unique_ptr<ThreadModalScope> modal;
    struct Case {
        const char* what;
        std::function<void()> disable;
        std::function<void()> enable;
    };
    const Case cases[] = {
        {"its top-level window disabled", [&] { EnableWindow(window, false); }, [&] { EnableWindow(window, true); }},
        {"the window under it disabled", [&] { EnableWindow(child, false); }, [&] { EnableWindow(child, true); }},
        {"the owner disabled, as a modal dialog's owner is", [&] { EnableWindow(owner, false); },
         [&] { EnableWindow(owner, true); }},
        {"a message box's modal run", [&] { modal = std::make_unique<ThreadModalScope>(); }, [&] { modal.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.disable();
        gtktest::Click(at.x, at.y);
        gtktest::WheelUp(at.x, at.y);
        gtktest::TypeKey("x");
        ASSERT_TRUE(InputDealtWith());
        const PixelBuffer held = Screen(place);
        c.enable();
        // The X server delivers in order: had the page taken any of the input above, it would
        // tell of it before this click.
        gtktest::Click(place.left + 50, place.top + 60);
        EXPECT_EQ(NextMessage(), "[50,60]");
        gtktest::WheelUp(at.x, at.y);
        EXPECT_EQ(NextMessage(), "\"wheel\"");
        // Held, the page looks as it did.
        EXPECT_EQ(CountOfColour(held, Rect{0, 0, held.width, held.height}, kPageColour), Area(place));
    }
    SaveShot("web_view_input_again.png");
    EXPECT_TRUE(messages.empty());
}

// The map dialog is made hidden and its view may come before it shows.
class WebViewOnHiddenWindowTest : public WebViewPlacementTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeWindowsAndPage(false);
    }
};

TEST_F(WebViewOnHiddenWindowTest, LoadsBeforeItsWindowShowsAndShowsWithIt)
{
    EXPECT_EQ(Evaluate("document.body.style.margin"), "\"0px\"");
    EXPECT_TRUE(PageShowsNowhere());
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(PageCoversChild());
}

}  // namespace

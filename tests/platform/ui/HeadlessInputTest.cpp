/*
 * Plays simulated mouse, key, drop and file chooser input into the UI layer and checks which
 * window hears it. A test builds a small tree of windows with Make, injects input through
 * m_backend, lets Drain carry it from the queue to the window procedures, and then reads what they
 * recorded in m_log. Where earlier messages would spoil the counts, the log is cleared after a
 * first Drain and before the input under test. What depends on a timer or a worker thread is
 * awaited with PumpUntil instead, because Drain does not wait.
 */
#include "UiFixtures.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"

#include <atomic>
#include <thread>

using namespace platform;
using uitest::HeadlessTest;
using uitest::PumpUntil;

namespace {

class HeadlessInputTest : public HeadlessTest {
protected:
    // Handles messages until the queue is empty, then returns at once. Each message goes to
    // PreTranslateMessage first and is dispatched only if that does not take it, so input passes
    // through the same two steps as in a message loop.
    void Drain()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!PreTranslateMessage(msg))
                DispatchMessage(msg);
    }
    // Gives the button messages of one window in the order they were logged. Moves are left out so
    // that a test can compare a whole click sequence exactly. Wheel and non-client messages lie
    // outside this number range, so a test that cares about them has to ask the log with Of.
    std::vector<uint32_t> MouseMessagesOf(HWND hwnd) const
    {
        std::vector<uint32_t> out;
        for (const auto& e : m_log->All())
            if (e.hwnd == hwnd && e.message >= WM_MOUSEMOVE && e.message <= WM_MBUTTONDBLCLK &&
                e.message != WM_MOUSEMOVE)
                out.push_back(e.message);
        return out;
    }
};

TEST_F(HeadlessInputTest, ClicksReachTheWindowUnderThePointInClientCoordinates)
{
    HWND top = Make(nullptr, {100, 100, 300, 300});
    // A child's rectangle is relative to its parent: this one starts at 100 + 20 = 120 across and
    // 100 + 30 = 130 down on the screen. The click at (125, 135) must therefore arrive as (5, 5).
    HWND child = Make(top, {20, 30, 120, 130});
    Drain();
    m_log->Clear();
    m_backend->Click({125, 135}, VK_LBUTTON);
    Drain();
    auto downs = m_log->Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(XFromLParam(downs[0].lParam), 5);
    EXPECT_EQ(YFromLParam(downs[0].lParam), 5);
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(m_log->Of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(HeadlessInputTest, CaptureTakesTheMouseOutsideTheWindow)
{
    HWND top = Make(nullptr, {0, 0, 200, 200});
    HWND a = Make(top, {0, 0, 50, 50});
    HWND b = Make(top, {100, 100, 150, 150});
    Drain();
    // The capture sends the mouse to a although (120, 120) lies inside b. As a starts at the
    // corner of top, its client x is still 120, well beyond its own width of 50.
    SetCapture(a);
    m_log->Clear();
    m_backend->MoveMouse({120, 120});
    m_backend->MouseButton(VK_LBUTTON, true);
    Drain();
    auto moves = m_log->Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, a);
    EXPECT_EQ(XFromLParam(moves[0].lParam), 120);
    EXPECT_TRUE(MouseMessagesOf(b).empty());
    // The button went down under the capture but comes up after it is released, so b hears an up
    // without a down before it.
    ReleaseCapture();
    m_backend->MouseButton(VK_LBUTTON, false);
    Drain();
    EXPECT_EQ(MouseMessagesOf(b), (std::vector<uint32_t>{WM_LBUTTONUP}));
}

TEST_F(HeadlessInputTest, DoubleClicksNeedTheClassStyle)
{
    WindowClass cls;
    cls.name = u"OndraTestDoubleClicks";
    cls.style = CS_DBLCLKS;
    auto log = m_log;
    // This window is not created by Make, so its own procedure has to write to the log. It holds a
    // copy of the log pointer and does not reach through the fixture.
    cls.proc = [log](HWND h, uint32_t m, WPARAM w, LPARAM l) {
        log->Add({h, m, w, l, std::this_thread::get_id()});
        return DefWindowProc(h, m, w, l);
    };
    ASSERT_TRUE(RegisterClass(cls));
    HWND top = Make(nullptr, {0, 0, 200, 100});
    WindowCreate create;
    create.className = cls.name;
    create.style = WS_CHILD | WS_VISIBLE;
    create.parent = top;
    create.rect = {0, 0, 100, 100};
    HWND withStyle = CreateWindowEx(create);
    ASSERT_NE(withStyle, nullptr);
    HWND plain = Make(top, {100, 0, 200, 100});
    Drain();
    m_log->Clear();

    // Both windows get the same two quick clicks, the first at x 50 and the second at x 150. Only
    // the class style decides whether the second press arrives as a double click or as another
    // plain down.
    m_backend->DoubleClick({50, 50}, VK_LBUTTON);
    m_backend->DoubleClick({150, 50}, VK_LBUTTON);
    Drain();
    EXPECT_EQ(MouseMessagesOf(withStyle),
              (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    EXPECT_EQ(MouseMessagesOf(plain),
              (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(HeadlessInputTest, KeysGoToTheFocusAndSetTheKeyState)
{
    HWND top = Make(nullptr, {0, 0, 100, 100});
    HWND edit = Make(top, {0, 0, 50, 20});
    SetFocus(edit);
    Drain();
    m_log->Clear();
    m_backend->Key(VK_SHIFT, true);
    // Read before Drain: the key counts as held as soon as it is injected, while its message still
    // waits. A held key shows as a negative value because the high bit is set.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    m_backend->Char(u'A');
    m_backend->Key(VK_SHIFT, false);
    Drain();
    auto downs = m_log->Of(WM_KEYDOWN);
    // Exactly one key down, the one for Shift, also shows that Char produces a WM_CHAR without a
    // key message of its own.
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, edit);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_SHIFT));
    auto chars = m_log->Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(u'A'));
    EXPECT_EQ(m_log->Of(WM_KEYUP).size(), 1u);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

// A person clicks the second edit and types at once, while the UI thread is still busy: the click
// and the keys all wait in the queue. The keys belong to the edit the click focuses, not to the
// one that had the focus when they were typed; and input waiting for a window that stops taking
// it (its owner shows a modal dialog first) reaches nothing.
TEST_F(HeadlessInputTest, KeysTypedRightAfterAClickGoToTheWindowTheClickFocused)
{
    // Moves the focus only when the click is handled, not when it is injected. That delay is what
    // the test needs; the handler returns false because it gives no answer of its own.
    auto focusOnClick = [](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN)
            SetFocus(h);
        return false;
    };
    HWND top = Make(nullptr, {0, 0, 300, 100});
    HWND first = Make(top, {0, 0, 100, 20}, WS_VISIBLE, focusOnClick);
    HWND second = Make(top, {0, 40, 100, 60}, WS_VISIBLE, focusOnClick);
    SetFocus(first);
    Drain();
    m_log->Clear();

    // The point lies in second, which spans 40 to 60 down. The focus is still on first while the
    // next four inputs are queued, so their target must be chosen when they are taken out.
    m_backend->Click({50, 50}, VK_LBUTTON);
    m_backend->Key('X', true);
    m_backend->Char(u'x');
    m_backend->Key('X', false);
    m_backend->Wheel(120);
    Drain();

    for (uint32_t message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_MOUSEWHEEL}) {
        auto heard = m_log->Of(message);
        // Of is not limited to one window, so a size of one also rules out a second copy delivered
        // to first.
        ASSERT_EQ(heard.size(), 1u) << "message " << message;
        EXPECT_EQ(heard[0].hwnd, second) << "message " << message;
    }
    EXPECT_EQ(GetFocus(), second);

    m_log->Clear();
    m_backend->Char(u'y');
    // The character was queued while top was enabled. Disabling top before Drain must be enough to
    // drop it, although the edit itself stays enabled.
    EnableWindow(top, false);
    Drain();
    EXPECT_TRUE(m_log->Of(WM_CHAR).empty());
    EnableWindow(top, true);
}

// The owner of a modal dialog is disabled: nothing inside it, however deep and however enabled
// itself, may hear a click, a wheel turn, a key or a dropped file until it is enabled again.
TEST_F(HeadlessInputTest, ADisabledWindowAndEverythingInsideItRefuseInput)
{
    HWND owner = Make(nullptr, {0, 0, 300, 300});
    // The owner accepts files, so a drop refused below is refused because the window is disabled
    // and not because the style is missing.
    SetWindowLongPtr(owner, GWL_EXSTYLE, WS_EX_ACCEPTFILES);
    HWND panel = Make(owner, {10, 10, 210, 210});
    HWND button = Make(panel, {10, 10, 110, 60});
    HWND grid = Make(owner, {220, 10, 290, 290});
    HWND dialog = Make(owner, {400, 100, 600, 300}, WS_VISIBLE | WS_POPUP);
    HWND ok = Make(dialog, {10, 10, 90, 40});
    SetActiveWindow(owner);
    SetFocus(button);
    Drain();
    EnableWindow(owner, false);
    // Disabling the owner takes the focus from the button two levels inside it.
    EXPECT_EQ(GetFocus(), nullptr);
    // SetFocus returns the previous focus, which is null here in any case, so the GetFocus after
    // it is what proves that grid was refused.
    EXPECT_EQ(SetFocus(grid), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    m_log->Clear();

    struct Case {
        const char* what;
        Point point;
    };
    // The points resolve as follows: (5, 250) is left of and below the panel; (30, 30) is in the
    // button, whose corner is at 10 + 10 = 20 both ways; (250, 100) is in grid, which spans 220 to
    // 290 across.
    for (const Case& c : {Case{"owner's own client area", {5, 250}}, Case{"a child button two levels down", {30, 30}},
                          Case{"another child", {250, 100}}}) {
        SCOPED_TRACE(c.what);
        m_backend->MoveMouse(c.point);
        m_backend->Click(c.point, VK_LBUTTON);
        m_backend->DoubleClick(c.point, VK_LBUTTON);
        m_backend->Click(c.point, VK_RBUTTON);
        m_backend->Wheel(120);
        EXPECT_FALSE(DeliverDrop(c.point, {u"/tmp/a.avi"}));
    }
    // With no focus left, the keys must not fall back to the owner, which was made the active
    // window above.
    m_backend->Key(VK_SPACE, true);
    m_backend->Char(u' ');
    m_backend->Key(VK_SPACE, false);
    // Drained while the owner is still disabled. Input left in the queue until after EnableWindow
    // would test something else, since a window's state also counts when its input is taken out.
    Drain();
    for (HWND hwnd : {owner, panel, button, grid}) {
        EXPECT_TRUE(MouseMessagesOf(hwnd).empty());
        for (uint32_t message :
             {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_MOUSEWHEEL, WM_DROPFILES, WM_MOUSEMOVE, WM_NCLBUTTONDOWN})
            for (const auto& e : m_log->Of(message))
                EXPECT_NE(e.hwnd, hwnd) << "message " << message;
    }

    // The dialog above it takes its clicks, and the owner takes input again once enabled.
    m_backend->Click({420, 120}, VK_LBUTTON);
    EnableWindow(owner, true);
    m_backend->Click({30, 30}, VK_LBUTTON);
    Drain();
    // The log has not been cleared since the owner was disabled, so a single down and up on the
    // button also shows that none of the refused clicks was kept and delivered later.
    EXPECT_EQ(MouseMessagesOf(ok), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(MouseMessagesOf(button), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

// A disabled child inside an enabled window leaves the click to the window it lies in.
TEST_F(HeadlessInputTest, ADisabledChildLeavesTheClickToItsParent)
{
    HWND top = Make(nullptr, {0, 0, 200, 200});
    HWND child = Make(top, {20, 20, 120, 120});
    EnableWindow(child, false);
    Drain();
    m_log->Clear();
    // The point is inside the child, which covers 20 to 120 both ways, so the search for a target
    // has to pass over it and settle on top.
    m_backend->Click({50, 50}, VK_LBUTTON);
    Drain();
    EXPECT_TRUE(MouseMessagesOf(child).empty());
    EXPECT_EQ(MouseMessagesOf(top), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(HeadlessInputTest, TrackedWindowsHearWhenTheMouseRestsAndWhenItLeaves)
{
    HWND top = Make(nullptr, {0, 0, 200, 100});
    HWND button = Make(top, {0, 0, 100, 100});
    HWND other = Make(top, {100, 0, 200, 100});
    // The mouse must be over the button before tracking is asked for, or the leave request would
    // be answered immediately, as the last part of this test shows.
    m_backend->MoveMouse({10, 10});
    Drain();
    TrackMouseRequest request;
    request.flags = TME_LEAVE | TME_HOVER;
    request.hwnd = button;
    request.hoverTimeMs = 20;
    ASSERT_TRUE(TrackMouseEvent(request));
    m_backend->MoveMouse({12, 14});  // still inside: the hover wait starts again
    // The hover comes from a timer, so the queue has to be pumped over time. Its position must be
    // (12, 14), where the mouse came to rest, and not the (10, 10) where it was when the request
    // was made.
    ASSERT_TRUE(PumpUntil([&] { return !m_log->Of(WM_MOUSEHOVER).empty(); }));
    auto hovers = m_log->Of(WM_MOUSEHOVER);
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0].hwnd, button);
    EXPECT_EQ(XFromLParam(hovers[0].lParam), 12);
    EXPECT_EQ(YFromLParam(hovers[0].lParam), 14);
    EXPECT_TRUE(m_log->Of(WM_MOUSELEAVE).empty());

    // x 150 is over other, so this move leaves the button and uses up the request.
    m_backend->MoveMouse({150, 10});
    m_backend->MoveMouse({10, 10});  // the request was answered; coming back asks nothing
    Drain();
    auto leaves = m_log->Of(WM_MOUSELEAVE);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].hwnd, button);

    // A leave request for a window the mouse is not over is answered at once.
    request.hwnd = other;
    request.flags = TME_LEAVE;
    ASSERT_TRUE(TrackMouseEvent(request));
    Drain();
    leaves = m_log->Of(WM_MOUSELEAVE);
    // The first leave is still in the log, so the new one is the second entry. The mouse rests at
    // (10, 10) in the button, outside other.
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[1].hwnd, other);
}

TEST_F(HeadlessInputTest, FileChoosersAskedOnAWorkerAreAnsweredOnTheUiThread)
{
    std::thread::id askedOn;
    // Picks a path for folders and returns false for files, as a person who cancels would, so that
    // one hook covers both results.
    m_backend->SetFileChooserHook([&](const FileChooserRequest& request, std::u16string* path) {
        askedOn = std::this_thread::get_id();
        if (!request.selectFolder)
            return false;
        *path = u"/media/card/backup";
        return true;
    });
    std::atomic<bool> done{false};
    // The two results start at the opposite of what is expected, so a call that did not set them
    // would fail the test.
    bool folderChosen = false;
    bool fileChosen = true;
    std::u16string path;
    std::thread worker([&] {
        FileChooserRequest folder;
        folder.selectFolder = true;
        folderChosen = ChooseFile(folder, &path);
        FileChooserRequest file;
        std::u16string unused;
        fileChosen = ChooseFile(file, &unused);
        done = true;
    });
    // The worker's ChooseFile waits for this thread to answer, so this thread has to pump before
    // it joins. Joining first would leave both waiting for each other.
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(folderChosen);
    EXPECT_EQ(path, u"/media/card/backup");
    EXPECT_FALSE(fileChosen);
    EXPECT_EQ(askedOn, std::this_thread::get_id());
}

}  // namespace

/*
 * Exercises services that belong to the whole desktop: screen size, activation, clipboard and
 * mouse capture. The tests act through the ordinary window functions and then read the result from
 * one of two recorders, the fixture's message log or the headless backend. Where threads matter, a
 * second thread owns a window or touches the clipboard and is joined before its results are
 * judged.
 */
#include "platform/ui/UiFixtures.h"

#include "platform/ui/Clipboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform;

namespace {

class DesktopServicesTest : public uitest::HeadlessTest {};

TEST_F(DesktopServicesTest, EveryTopLevelWindowHearsOfANewScreenSizeOnItsOwnThread)
{
    const HWND main = Make(nullptr, {0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
    const HWND hidden = Make(nullptr, {10, 10, 100, 100}, WS_POPUP);
    const HWND child = Make(main, {5, 5, 50, 50});
    ASSERT_TRUE(main && hidden && child);

    // A window that belongs to a worker hears of it through the worker's queue.
    std::atomic<HWND> workers{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        const HWND own = Make(nullptr, {0, 0, 50, 50}, WS_POPUP);
        workers = own;
        // The worker pumps until told to stop, because its window's messages are handled only on
        // the thread that created it, which also has to destroy it.
        ASSERT_TRUE(uitest::PumpUntil([&] { return stop.load(); }));
        DestroyWindow(own);
    });
    // The size must not change before the worker's window exists, or only two windows would hear
    // of it.
    ASSERT_TRUE(uitest::PumpUntil([&] { return workers.load() != nullptr; }));

    m_backend->SetScreenSize({1280, 1024});
    EXPECT_EQ(GetScreenSize().cx, 1280);
    EXPECT_EQ(GetScreenSize().cy, 1024);
    // Three entries: main, hidden and the worker's window. Stop is set only afterwards, so the
    // worker is still pumping when its message arrives.
    ASSERT_TRUE(uitest::PumpUntil([&] { return m_log->Of(WM_DISPLAYCHANGE).size() == 3; }));
    stop = true;
    worker.join();

    const auto changes = m_log->Of(WM_DISPLAYCHANGE);
    ASSERT_EQ(changes.size(), 3u) << "every top-level window once, children none";
    for (const auto& change : changes) {
        EXPECT_NE(change.hwnd, child);
        EXPECT_EQ(change.wParam, 32u);
        EXPECT_EQ(change.lParam, MakeLParam(1280, 1024));
        // Both sides are booleans: an entry was logged on this thread exactly when its window is
        // not the worker's.
        EXPECT_EQ(change.thread == std::this_thread::get_id(), change.hwnd != workers.load());
    }
}

TEST_F(DesktopServicesTest, MinimisingDeactivatesAndRestoringActivatesAgain)
{
    const HWND main = Make(nullptr, {0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), main);
    m_log->Clear();
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    ShowWindow(main, SW_RESTORE);
    EXPECT_EQ(GetActiveWindow(), main);
    std::vector<std::pair<uint32_t, WPARAM>> seen;
    for (const auto& entry : m_log->All())
        if (entry.message == WM_ACTIVATE || entry.message == WM_SIZE)
            seen.emplace_back(entry.message, entry.wParam);
    const std::vector<std::pair<uint32_t, WPARAM>> expected = {
        {WM_ACTIVATE, 0}, {WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_RESTORED}, {WM_ACTIVATE, 1}};
    EXPECT_EQ(seen, expected);
}

TEST_F(DesktopServicesTest, ClipboardTextStaysInTheProcess)
{
    ASSERT_TRUE(SetClipboardText(u"12:01:33 35.6581 139.7017"));
    std::optional<std::u16string> seen;
    std::thread reader([&] { seen = GetClipboardText(); });
    reader.join();
    EXPECT_EQ(seen, u"12:01:33 35.6581 139.7017");

    std::thread writer([] { SetClipboardText(u"日本語"); });
    writer.join();
    EXPECT_EQ(GetClipboardText(), u"日本語");
    ASSERT_TRUE(SetClipboardText(u""));
    EXPECT_EQ(GetClipboardText(), u"");
}

TEST_F(DesktopServicesTest, TheBackendHearsWhereTheCaptureGoes)
{
    const HWND owner = Make(nullptr, {0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
    const HWND menu = Make(owner, {20, 20, 120, 120}, WS_POPUP | WS_VISIBLE);
    SetCapture(menu);
    SetCapture(owner);
    ReleaseCapture();
    ReleaseCapture();  // nothing held: nothing to tell
    SetCapture(menu);
    DestroyWindow(menu);
    // The first release gives the first nullptr and the second adds nothing; destroying the window
    // that holds the capture gives the last one.
    EXPECT_EQ(m_backend->CaptureChanges(), (std::vector<HWND>{menu, owner, nullptr, menu, nullptr}));
}

}  // namespace

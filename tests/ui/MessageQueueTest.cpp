/*
 * Exercises the platform's window messages and message boxes, mostly between threads. The test's
 * own thread makes the windows and pumps their messages, while worker threads post, send or ask
 * for a box. Flags that the pumping thread watches during the run are atomic; plain results of a
 * worker are read after it has been joined. Several tests would hang rather than fail if a blocked
 * sender were never released, so the order of waiting, answering and joining matters.
 */
#include "UiFixtures.h"

#include "platform/core/Event.h"
#include "platform/ui/MessageBox.h"

#include <atomic>
#include <map>
#include <thread>

using namespace platform;
using uitest::HeadlessTest;
using uitest::PumpUntil;
using uitest::WindowTest;

namespace {

constexpr uint32_t kNotify = WM_USER + 7002;  // a number of the library's notification block

class MessageQueueTest : public WindowTest {};
class CrossThreadTest : public HeadlessTest {};

// Order is promised for each sender, not between senders, so the messages are sorted by sender,
// carried in WPARAM, and each list is checked alone.
TEST_F(MessageQueueTest, PostsFromThreeThreadsArriveInOrderPerSender)
{
    constexpr int kPerSender = 2000;
    std::map<WPARAM, std::vector<LPARAM>> received;
    // The handler runs on the thread that pumps, so the map needs no lock although three threads
    // post.
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND, uint32_t m, WPARAM w, LPARAM l, LRESULT*) {
        if (m == kNotify)
            received[w].push_back(l);
        return false;
    });
    std::vector<std::thread> senders;
    for (WPARAM sender = 0; sender < 3; ++sender)
        senders.emplace_back([hwnd, sender] {
            for (int i = 0; i < kPerSender; ++i)
                ASSERT_TRUE(PostMessage(hwnd, kNotify, sender, i));
        });
    // Pumping starts while the senders are still posting, so the queue is emptied as it fills. The
    // predicate waits for all 3 * 2000 = 6000 messages.
    ASSERT_TRUE(PumpUntil([&] {
        size_t total = 0;
        for (auto& entry : received)
            total += entry.second.size();
        return total == 3 * kPerSender;
    }));
    for (auto& sender : senders)
        sender.join();
    ASSERT_EQ(received.size(), 3u);
    for (auto& entry : received) {
        ASSERT_EQ(entry.second.size(), static_cast<size_t>(kPerSender));
        // Message i of a sender carries the number i, so a lost, doubled or swapped message shows
        // at its position.
        for (int i = 0; i < kPerSender; ++i)
            ASSERT_EQ(entry.second[i], i) << "sender " << entry.first;
    }
}

TEST_F(MessageQueueTest, PeekHonoursWindowAndRangeFilters)
{
    HWND a = Make(nullptr, {0, 0, 10, 10}, 0);
    HWND b = Make(nullptr, {0, 0, 10, 10}, 0);
    ASSERT_TRUE(PostMessage(a, WM_APP + 1, 0, 0));
    ASSERT_TRUE(PostMessage(b, WM_APP + 2, 0, 0));
    ASSERT_TRUE(PostMessage(nullptr, WM_APP + 3, 0, 0));

    MSG msg;
    // The window filter passes over the earlier message for a. PM_NOREMOVE leaves b's message in
    // the queue, where it is found again below.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2u);
    // The range filter reaches past both window messages to the one posted to no window.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    // The handle -1 asks for messages without a window. The one there was is gone, so nothing is
    // found although a and b still have theirs.
    EXPECT_FALSE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // Posting to a handle that is no window is refused instead of being queued.
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x5555), WM_APP, 0, 0));
}

TEST_F(MessageQueueTest, QuitEndsTheLoopAfterEarlierPostsAndLeavesNestedLoops)
{
    int handled = 0;
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND, uint32_t m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_APP)
            ++handled;
        return false;
    });
    PostMessage(hwnd, WM_APP, 0, 0);
    PostQuitMessage(3);
    PostMessage(hwnd, WM_APP, 0, 0);
    // The loop returns the code given to PostQuitMessage. The second WM_APP was posted after the
    // quit and is still handled before the loop ends.
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(handled, 2);  // posted messages come before WM_QUIT

    // A nested loop gives WM_QUIT back to the loop around it.
    PostQuitMessage(4);
    // The predicate never becomes true, so the quit alone ends this loop, and false tells that it
    // ended that way.
    EXPECT_FALSE(RunModalLoop([] { return false; }));
    MSG msg;
    // GetMessage returns false for WM_QUIT, which shows that the nested loop put it back with its
    // code, 4.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageQueueTest, DestroyingAWindowWithQueuedMessagesDropsThem)
{
    HWND top = Make(nullptr, {0, 0, 10, 10}, 0);
    HWND child = Make(top, {0, 0, 5, 5});
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::thread poster([&] {
        while (!stop)
            if (PostMessage(child, WM_APP, 0, 0))
                ++accepted;
            else
                break;
    });
    // More than 100 accepted posts make sure the poster is in full flow when the window is
    // destroyed.
    ASSERT_TRUE(PumpUntil([&] { return accepted > 100; }));
    ASSERT_TRUE(DestroyWindow(child));
    // The join relies on the destroyed window: the next post is refused, and that ends the
    // poster's loop.
    poster.join();
    EXPECT_FALSE(PostMessage(child, WM_APP, 0, 0));
    // From here on the log holds just what the drain below dispatches, so an entry for the child
    // would be a message that outlived its window.
    m_log->Clear();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    for (const auto& entry : m_log->All())
        EXPECT_NE(entry.hwnd, child);
    EXPECT_EQ(SendMessage(child, WM_APP, 0, 0), 0);
}

TEST_F(MessageQueueTest, PreTranslateHooksSeeMessagesBeforeTheirWindows)
{
    HWND top = Make(nullptr, {0, 0, 100, 100}, 0);
    HWND child = Make(top, {0, 0, 50, 50});
    // The hook is set on the top window but sees messages for its child. Returning true swallows
    // the message before it is dispatched.
    SetPreTranslateHook(top, [](MSG& msg) { return msg.message == WM_KEYDOWN; });
    PostMessage(child, WM_KEYDOWN, VK_RETURN, 1);
    // This message marks the end: it was posted after the key, so once it has arrived the key has
    // already been dealt with and its absence means something.
    PostMessage(child, WM_CHAR, u'a', 1);
    m_log->Clear();
    ASSERT_TRUE(PumpUntil([&] { return !m_log->Of(WM_CHAR).empty(); }));
    EXPECT_TRUE(m_log->Of(WM_KEYDOWN).empty());
}

TEST_F(MessageQueueTest, SendToAThreadThatEndsReleasesTheSender)
{
    Event created(true, false);
    Event release(true, false);
    HWND hwnd = nullptr;
    // A window belongs to the thread that creates it, so it has to be made in here for a send to
    // cross threads.
    std::thread owner([&] {
        WindowCreate create;
        create.proc = DefWindowProc;
        create.rect = {0, 0, 10, 10};
        hwnd = CreateWindowEx(create);
        created.Set();
        release.Wait();  // never looks at its messages, then ends
    });
    // The wait makes sure hwnd has been written before it is read here.
    created.Wait();
    ASSERT_NE(hwnd, nullptr);
    std::thread releaser([&] {
        // The pause gives the send below time to block first, so that it is the end of the owner
        // that frees it.
        SleepMs(20);
        release.Set();
    });
    EXPECT_EQ(SendMessage(hwnd, WM_APP, 0, 0), 0);
    owner.join();
    releaser.join();
    EXPECT_FALSE(IsWindow(hwnd));  // a thread's windows go with it
    EXPECT_EQ(SendMessage(hwnd, WM_APP, 0, 0), 0);
}

TEST_F(CrossThreadTest, SendFromAWorkerIsHandledInANestedLoopWithItsResult)
{
    std::thread::id handledOn;
    int depth = 0;
    // No real depth is -1, so a send that was never handled cannot pass.
    int depthAtSend = -1;
    std::atomic<bool> workerDone{false};
    LRESULT workerResult = 0;
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND, uint32_t m, WPARAM w, LPARAM, LRESULT* r) {
        if (m == WM_APP) {  // opens a nested loop, as a modal dialog does
            ++depth;
            // The loop runs inside the handler of WM_APP, so the worker's send has to be served
            // from here.
            RunModalLoop([&] { return workerDone.load(); });
            --depth;
            return true;
        }
        if (m == kNotify) {
            handledOn = std::this_thread::get_id();
            depthAtSend = depth;
            *r = static_cast<LRESULT>(w) * 2;
            return true;
        }
        return false;
    });
    PostMessage(hwnd, WM_APP, 0, 0);
    std::thread worker([&] {
        SleepMs(20);
        workerResult = SendMessage(hwnd, kNotify, 21, 0);
        workerDone = true;
        // The flag is set first and the empty message follows, so a loop waiting for messages
        // wakes up and finds its condition met.
        PostMessage(hwnd, WM_NULL, 0, 0);
    });
    // The depth is checked too, so the wait is over only when the nested loop's handler has
    // returned.
    ASSERT_TRUE(PumpUntil([&] { return workerDone.load() && depth == 0; }));
    worker.join();
    EXPECT_EQ(workerResult, 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(depthAtSend, 1);
}

TEST_F(CrossThreadTest, SendIsHandledWhileTheUiThreadShowsAMessageBox)
{
    // Boxes now stay up until an answer is queued, which gives the worker time to send while one
    // is showing.
    m_backend->SetWaitForAnswers(true);
    size_t boxesUpAtSend = 0;
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, WS_VISIBLE, [&](HWND, uint32_t m, WPARAM, LPARAM, LRESULT* r) {
        if (m != kNotify)
            return false;
        boxesUpAtSend = m_backend->MessageBoxes().size();
        *r = 7;
        return true;
    });
    LRESULT sent = 0;
    std::thread worker([&] {
        while (m_backend->MessageBoxes().empty())
            SleepMs(1);
        sent = SendMessage(hwnd, kNotify, 0, 0);
        // The answer is queued after the send has returned. If the box did not let sends through,
        // neither thread could go on.
        m_backend->QueueMessageBoxAnswer(IDNO);
    });
    EXPECT_EQ(MessageBox(hwnd, u"Format this SD card?", u"Pavoviewer", MB_YESNO | MB_DEFBUTTON2), IDNO);
    worker.join();
    EXPECT_EQ(sent, 7);
    EXPECT_EQ(boxesUpAtSend, 1u);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
}

TEST_F(CrossThreadTest, AWorkersMessageBoxIsShownByTheUiThread)
{
    // Cancel is not the default button of this box, so getting it back shows that the queued
    // answer was used.
    m_backend->QueueMessageBoxAnswer(IDCANCEL);
    int answer = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = MessageBox(nullptr, u"Repair complete!!", u"Pavoviewer", MB_OKCANCEL | MB_ICONINFORMATION);
        done = true;
    });
    // The worker is blocked in MessageBox until this thread pumps and shows the box for it.
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    const auto boxes = m_backend->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].thread, std::this_thread::get_id());
    EXPECT_EQ(boxes[0].request.text, u"Repair complete!!");
    EXPECT_EQ(boxes[0].request.type, static_cast<uint32_t>(MB_OKCANCEL | MB_ICONINFORMATION));
}

TEST_F(CrossThreadTest, AnOwnedBoxDisablesItsOwnerWhileItIsUp)
{
    m_backend->SetWaitForAnswers(true);
    HWND top = Make(nullptr, {0, 0, 100, 100});
    HWND child = Make(top, {0, 0, 10, 10});
    SetFocus(child);
    std::atomic<bool> done{false};
    // It starts as true, so the check below fails unless the window was really seen disabled.
    bool enabledWhileUp = true;
    std::thread worker([&] {
        MessageBox(child, u"Please select the disk.", u"Pavoviewer", MB_OK | MB_ICONEXCLAMATION);
        done = true;
    });
    // A third thread is needed, as the worker waits in its box and the test's thread pumps. It
    // looks at the window before it queues the answer, because the answer takes the box down.
    std::thread answerer([&] {
        while (m_backend->MessageBoxes().empty())
            SleepMs(1);
        enabledWhileUp = IsWindowEnabled(top);
        m_backend->QueueMessageBoxAnswer(IDOK);
    });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    answerer.join();
    EXPECT_FALSE(enabledWhileUp);
    // The box was owned by the child, but it is the top window that was disabled and is enabled
    // again, with the focus back on the child.
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(m_backend->MessageBoxes()[0].answer, IDOK);
}

TEST_F(CrossThreadTest, BoxesWithoutScriptedAnswersTakeTheirDefaultButton)
{
    struct Case {
        uint32_t type;
        int answer;
    };
    // No answers are queued and waiting is not switched on, so each box returns at once with its
    // default button, the second one where MB_DEFBUTTON2 is given.
    for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                          Case{MB_YESNO, IDYES}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO}})
        EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", c.type), c.answer) << c.type;
}

TEST(MessageBoxWithoutBackend, IsRefused)
{
    SetBackend(nullptr);
    // No button has the id 0, so the result cannot be mistaken for an answer.
    EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", MB_OK), 0);
}

}  // namespace

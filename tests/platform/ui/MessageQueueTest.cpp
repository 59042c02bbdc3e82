/*
 * Runs the message queue, sends between threads, nested loops and message boxes with real threads
 * beside the one that runs the test. A window's handler runs on the thread that created it, and it
 * answers a message by filling the result and returning true. When a worker sends to such a window
 * or asks for a box, it waits until the window or UI thread has dealt with that, so the test
 * thread keeps handling messages until the work is done and joins the worker afterwards. Joining
 * first would leave both waiting.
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
// Built on HeadlessTest for its m_backend, through which these tests answer message boxes and look
// at the ones shown.
class CrossThreadTest : public HeadlessTest {};

TEST_F(MessageQueueTest, PostsFromThreeThreadsArriveInOrderPerSender)
{
    constexpr int kPerSender = 2000;
    // Filled by the handler on the test thread alone, so it needs no lock although three threads
    // post. wParam carries the sender and lParam its running number.
    std::map<WPARAM, std::vector<LPARAM>> received;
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
    // Waits for all 3 * 2000 = 6000 posts; the handler runs only while this thread pumps.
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
        // Order is promised for each sender by itself. How the three are interleaved is left open,
        // which is why the numbers are sorted by sender first.
        for (int i = 0; i < kPerSender; ++i)
            ASSERT_EQ(entry.second[i], i) << "sender " << entry.first;
    }
}

TEST_F(MessageQueueTest, TheSystemsPrivateNumbersPassUntouched)
{
    // The library's notification block, the slider's, the skin buttons' and the wait dialog's
    // numbers, and the application range.
    const uint32_t numbers[] = {WM_USER + 7000, WM_USER + 7021, 0x28D0, 0x28D2, 0x401, 0x500, WM_APP};
    std::vector<uint32_t> posted;
    std::vector<uint32_t> sent;
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND, uint32_t m, WPARAM w, LPARAM l, LRESULT* r) {
        // Lets the system's own messages, such as those of window creation, go their usual way and
        // keeps them out of both lists.
        if (m < WM_USER)
            return false;
        (w == 1 ? sent : posted).push_back(m);
        *r = l + 1;
        return true;
    });
    std::thread worker([&] {
        for (uint32_t n : numbers) {
            PostMessage(hwnd, n, 0, 0);
            EXPECT_EQ(SendMessage(hwnd, n, 1, static_cast<LPARAM>(n)), static_cast<LRESULT>(n) + 1);
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return posted.size() == std::size(numbers) && sent.size() == std::size(numbers); }));
    worker.join();
    // The worker waits for each send before it posts the next number, so both lists have to match
    // the array in order and not just in content.
    EXPECT_EQ(posted, std::vector<uint32_t>(std::begin(numbers), std::end(numbers)));
    EXPECT_EQ(sent, std::vector<uint32_t>(std::begin(numbers), std::end(numbers)));
}

TEST_F(MessageQueueTest, PeekHonoursWindowAndRangeFilters)
{
    HWND a = Make(nullptr, {0, 0, 10, 10}, 0);
    HWND b = Make(nullptr, {0, 0, 10, 10}, 0);
    ASSERT_TRUE(PostMessage(a, WM_APP + 1, 0, 0));
    ASSERT_TRUE(PostMessage(b, WM_APP + 2, 0, 0));
    ASSERT_TRUE(PostMessage(nullptr, WM_APP + 3, 0, 0));

    MSG msg;
    // Looks without removing, past the earlier message for a. The same message has to turn up
    // again as the last one below.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2u);
    // The range filter picks the third message ahead of the two before it. It was posted to no
    // window, so its hwnd is null.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    // The handle -1 asks for messages that belong to no window. The one there was has just been
    // taken, so nothing matches although two window messages still wait.
    EXPECT_FALSE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    // Taking messages out of turn must not disturb the rest: a still comes before b.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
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
    // Posted between two ordinary messages on purpose: the one posted after it must also be
    // handled before the loop ends.
    PostQuitMessage(3);
    PostMessage(hwnd, WM_APP, 0, 0);
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(handled, 2);  // posted messages come before WM_QUIT

    // A nested loop gives WM_QUIT back to the loop around it.
    PostQuitMessage(4);
    // The condition is never met, so the loop can end only through WM_QUIT, and false tells the
    // caller so. GetMessage must then still find the quit with its code 4.
    EXPECT_FALSE(RunModalLoop([] { return false; }));
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageQueueTest, DestroyingAWindowWithQueuedMessagesDropsThem)
{
    HWND top = Make(nullptr, {0, 0, 10, 10}, 0);
    HWND child = Make(top, {0, 0, 5, 5});
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    // Posts without a pause so that the window is destroyed in the middle of the stream. The loop
    // ends by itself once PostMessage reports that the window is gone.
    std::thread poster([&] {
        while (!stop)
            if (PostMessage(child, WM_APP, 0, 0))
                ++accepted;
            else
                break;
    });
    // Makes sure that posts are really getting through before the window is destroyed; otherwise
    // the test could pass without any overlap.
    ASSERT_TRUE(PumpUntil([&] { return accepted > 100; }));
    ASSERT_TRUE(DestroyWindow(child));
    poster.join();
    EXPECT_FALSE(PostMessage(child, WM_APP, 0, 0));
    // Messages handled before the destruction are legitimate, so they are cleared away. From here
    // on, an entry for child would mean that a queued message outlived its window.
    m_log->Clear();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    for (const auto& entry : m_log->All())
        EXPECT_NE(entry.hwnd, child);
    // A send to a window that is gone returns 0 and does not wait.
    EXPECT_EQ(SendMessage(child, WM_APP, 0, 0), 0);
}

TEST_F(MessageQueueTest, AWindowCanTakeItsQueuedMessagesWhileItIsDestroyed)
{
    // So that a window can free what queued messages point to before they are dropped.
    std::vector<LPARAM> freed;
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY) {
            MSG msg;
            // During WM_DESTROY the window's messages can still be found by its handle. The filter
            // takes 11 and 12 and steps over the WM_APP between them.
            while (PeekMessage(&msg, h, kNotify, kNotify, PM_REMOVE))
                freed.push_back(msg.lParam);
        }
        return false;
    });
    PostMessage(hwnd, kNotify, 0, 11);
    PostMessage(hwnd, WM_APP, 0, 0);
    PostMessage(hwnd, kNotify, 0, 12);
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(freed, (std::vector<LPARAM>{11, 12}));
    MSG msg;
    // The WM_APP that the handler left behind was dropped with the window, so the queue is empty.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PreTranslateHooksSeeMessagesBeforeTheirWindows)
{
    HWND top = Make(nullptr, {0, 0, 100, 100}, 0);
    HWND child = Make(top, {0, 0, 50, 50});
    // The hook sits on the parent while the messages are for the child, so it has to be looked up
    // through the window's ancestors. Returning true swallows the message.
    SetPreTranslateHook(top, [](MSG& msg) { return msg.message == WM_KEYDOWN; });
    PostMessage(child, WM_KEYDOWN, VK_RETURN, 1);
    PostMessage(child, WM_CHAR, u'a', 1);
    m_log->Clear();
    // WM_CHAR was posted after WM_KEYDOWN. Once it has arrived the key has been through the queue
    // too, and its absence from the log means that the hook took it.
    ASSERT_TRUE(PumpUntil([&] { return !m_log->Of(WM_CHAR).empty(); }));
    EXPECT_TRUE(m_log->Of(WM_KEYDOWN).empty());
}

TEST_F(MessageQueueTest, SendToAThreadThatEndsReleasesTheSender)
{
    Event created(true, false);
    Event release(true, false);
    HWND hwnd = nullptr;
    std::thread owner([&] {
        WindowCreate create;
        create.proc = DefWindowProc;
        create.rect = {0, 0, 10, 10};
        hwnd = CreateWindowEx(create);
        // Signals only after hwnd is written; the test thread reads the plain variable after its
        // Wait.
        created.Set();
        release.Wait();  // never looks at its messages, then ends
    });
    created.Wait();
    ASSERT_NE(hwnd, nullptr);
    std::thread releaser([&] {
        // Gives the send below time to start waiting on the owner. If the owner ended first, the
        // result would be 0 as well, but the release of a waiting sender would go untested.
        SleepMs(20);
        release.Set();
    });
    // Sent to a thread that handles no messages. The call can return only because that thread
    // ends, and then gives 0.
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
    int depthAtSend = -1;
    std::atomic<bool> workerDone{false};
    LRESULT workerResult = 0;
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND, uint32_t m, WPARAM w, LPARAM, LRESULT* r) {
        if (m == WM_APP) {  // opens a nested loop, as a modal dialog does
            ++depth;
            // Keeps this handler on the stack until the worker has its answer, so the worker's
            // send has to be handled from inside it.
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
        // Leaves time for the posted WM_APP to open the nested loop before the send arrives.
        SleepMs(20);
        workerResult = SendMessage(hwnd, kNotify, 21, 0);
        workerDone = true;
        // Setting the flag puts nothing into the queue, so an empty message follows to make a
        // waiting loop look at its condition again.
        PostMessage(hwnd, WM_NULL, 0, 0);
    });
    // The depth is checked as well, so that the nested loop has returned before the test reads its
    // results and its variables go out of scope.
    ASSERT_TRUE(PumpUntil([&] { return workerDone.load() && depth == 0; }));
    worker.join();
    EXPECT_EQ(workerResult, 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    // A depth of 1 shows that the send was handled within the nested loop and not after it. The
    // result is 21 * 2 = 42.
    EXPECT_EQ(depthAtSend, 1);
}

TEST_F(CrossThreadTest, SendIsHandledWhileTheUiThreadShowsAMessageBox)
{
    // Keeps a box up until an answer is queued, which gives the worker time to send while it
    // shows.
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
        // Waits until the box is really up. The answer is queued only after the send has returned,
        // so if the box did not let sends through, neither thread would get any further.
        while (m_backend->MessageBoxes().empty())
            SleepMs(1);
        sent = SendMessage(hwnd, kNotify, 0, 0);
        m_backend->QueueMessageBoxAnswer(IDNO);
    });
    EXPECT_EQ(MessageBox(hwnd, u"Format this SD card?", u"Pavoviewer", MB_YESNO | MB_DEFBUTTON2), IDNO);
    worker.join();
    EXPECT_EQ(sent, 7);
    EXPECT_EQ(boxesUpAtSend, 1u);
    // The box disabled its owner while it was up and has to enable it again when it closes.
    EXPECT_TRUE(IsWindowEnabled(hwnd));
}

TEST_F(CrossThreadTest, AWorkersMessageBoxIsShownByTheUiThread)
{
    // Queued before the box exists, so the box is answered without waiting.
    m_backend->QueueMessageBoxAnswer(IDCANCEL);
    int answer = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = MessageBox(nullptr, u"Repair complete!!", u"Pavoviewer", MB_OKCANCEL | MB_ICONINFORMATION);
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    const auto boxes = m_backend->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The worker asked for the box, but it is the test thread that must have shown it.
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
    bool enabledWhileUp = true;
    std::thread worker([&] {
        // The box is given the child as its owner, yet the top-level window above it is the one to
        // be disabled.
        MessageBox(child, u"Please select the disk.", u"Pavoviewer", MB_OK | MB_ICONEXCLAMATION);
        done = true;
    });
    // A thread of its own has to look at the window and answer, because the worker is held in
    // MessageBox and the test thread is busy pumping.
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
    EXPECT_TRUE(IsWindowEnabled(top));
    // Disabling top takes the focus away from the child, so closing the box has to enable top
    // first and then give the focus back.
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(m_backend->MessageBoxes()[0].answer, IDOK);
}

TEST_F(CrossThreadTest, AWorkersBoxOpensOverABoxTheUiThreadAlreadyShows)
{
    m_backend->SetWaitForAnswers(true);
    std::atomic<int> workerAnswer{0};
    std::thread worker([&] {
        // The test thread's box must be up first, so that the worker's opens on top of it.
        while (m_backend->MessageBoxes().empty())
            SleepMs(1);
        workerAnswer = MessageBox(nullptr, u"Make sure the disk capacity is adequate !!", u"", MB_OK);
    });
    std::thread answerer([&] {
        // Two boxes on record mean that the inner one is up, so the first answer cannot go to the
        // outer one.
        while (m_backend->MessageBoxes().size() < 2)
            SleepMs(1);
        m_backend->QueueMessageBoxAnswer(IDOK);  // taken by the inner (worker's) box
        // Waits until the inner box is closed before queueing the second answer, which is then
        // left for the outer box. 0 stands for not answered yet, as button ids start at 1.
        while (workerAnswer == 0)
            SleepMs(1);
        m_backend->QueueMessageBoxAnswer(IDNO);
    });
    EXPECT_EQ(MessageBox(nullptr, u"Format this SD card?", u"", MB_YESNO), IDNO);
    worker.join();
    answerer.join();
    EXPECT_EQ(workerAnswer, IDOK);
    const auto boxes = m_backend->MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The second box is the worker's, and it too ran on the test thread, nested in the first box.
    EXPECT_EQ(boxes[1].thread, std::this_thread::get_id());
}

TEST_F(CrossThreadTest, ThreadsSendingToEachOtherDoNotDeadlock)
{
    // Each thread handles the other's sends while it waits for its own.
    std::atomic<int> handledHere{0};
    HWND mine = Make(nullptr, {0, 0, 10, 10}, 0, [&](HWND, uint32_t m, WPARAM, LPARAM, LRESULT* r) {
        if (m != kNotify)
            return false;
        ++handledHere;
        *r = 1;
        return true;
    });
    Event ready(true, false);
    // Atomic because one thread writes the handle and the other reads it; ready makes sure that it
    // is set before the first send.
    std::atomic<HWND> theirs{nullptr};
    std::atomic<int> sumThere{0};
    std::atomic<bool> mainDone{false};
    std::thread other([&] {
        WindowCreate create;
        create.rect = {0, 0, 10, 10};
        create.proc = [&](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == kNotify)
                return 2;
            return DefWindowProc(h, m, w, l);
        };
        theirs = CreateWindowEx(create);
        ready.Set();
        // Both threads send 200 times at once. While a send waits, its thread must go on serving
        // the window it owns, or the two would block each other.
        for (int i = 0; i < 200; ++i)
            sumThere += static_cast<int>(SendMessage(mine, kNotify, 0, 0));
        // This thread may finish its own sends first. It has to keep pumping until the test thread
        // is done, or the remaining sends to its window would find nobody to handle them.
        PumpUntil([&] { return mainDone.load(); });
        DestroyWindow(theirs);
    });
    ready.Wait();
    int sumHere = 0;
    for (int i = 0; i < 200; ++i)
        sumHere += static_cast<int>(SendMessage(theirs, kNotify, 0, 0));
    mainDone = true;
    // The same the other way round: the test thread pumps until all 200 of the other's sends have
    // been answered with 1.
    ASSERT_TRUE(PumpUntil([&] { return sumThere == 200; }));
    other.join();
    // Each of the 200 sends is answered with 2, which makes 400.
    EXPECT_EQ(sumHere, 400);
    EXPECT_EQ(handledHere, 200);
}

TEST_F(CrossThreadTest, AWorkerMovesAWindowWhoseThreadSitsInAModalLoop)
{
    // As a wait dialog's job centres its dialog: the size and move messages reach the window's
    // own thread, and the worker goes on once they are handled.
    HWND dialog = Make(nullptr, {0, 0, 100, 50});
    m_log->Clear();
    std::atomic<bool> done{false};
    std::thread job([&] {
        // Called on the worker for a window that the test thread owns. The arguments are position
        // and size, so the rectangle ends at 175 + 450 = 625 and 200 + 200 = 400.
        MoveWindow(dialog, 175, 200, 450, 200, true);
        done = true;
        PostMessage(dialog, WM_USER + 1, 0, 0);
    });
    // Waits for the flag and for the message posted after it, so that nothing from the worker is
    // left in the queue. True means that the condition ended the loop and not a quit.
    ASSERT_TRUE(RunModalLoop([&] { return done.load() && !m_log->Of(WM_USER + 1).empty(); }));
    job.join();
    auto sizes = m_log->Of(WM_SIZE);
    auto moves = m_log->Of(WM_MOVE);
    // The log was cleared after creation, so exactly one size and one move come from the worker's
    // call.
    ASSERT_EQ(sizes.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(sizes[0].thread, std::this_thread::get_id());
    EXPECT_EQ(XFromLParam(sizes[0].lParam), 450);
    EXPECT_EQ(XFromLParam(moves[0].lParam), 175);
    Rect rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect, (Rect{175, 200, 625, 400}));
}

TEST_F(CrossThreadTest, BoxesWithoutScriptedAnswersTakeTheirDefaultButton)
{
    struct Case {
        uint32_t type;
        int answer;
    };
    // No answer is queued and waiting is not switched on, so the type alone decides: MB_DEFBUTTON2
    // picks the second button, Cancel or No, and without it the first one is taken.
    for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                          Case{MB_YESNO, IDYES}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO}})
        EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", c.type), c.answer) << c.type;
}

TEST(MessageBoxWithoutBackend, IsRefused)
{
    SetBackend(nullptr);
    // 0 is not the id of any button, so a caller can tell a box that could not be shown from an
    // answer.
    EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", MB_OK), 0);
}

}  // namespace

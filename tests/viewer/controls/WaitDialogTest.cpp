#include "platform/ui/UiFixtures.h"

#include "HostStrings.h"
#include "controls/WaitDialog/WaitDialog.h"
#include "ondra_viewer_dialog_templates.h"

#include "platform/controls/ProgressBar.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/Tick.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;

namespace {

// A wait dialog that notes whether it was ever visible, looked at after each of its messages,
// and counts the ticks of its timer.
class WatchedWaitDialog : public CWaitDialog {
public:
    WatchedWaitDialog() : CWaitDialog(nullptr) {}
    std::atomic<bool> everShown{false};
    std::atomic<int> ticks{0};

    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CWaitDialog::WindowProc(message, wParam, lParam);
        everShown = everShown || (Handle() && IsWindowVisible(Handle()));
        if (message == WM_TIMER)
            ++ticks;
        return result;
    }
};

// Waits on the worker for something the UI thread does; false after ten seconds (a safety net,
// not a timing check).
bool WaitFor(const std::function<bool()>& done)
{
    const uint64_t deadline = TickCount64() + 10000;
    while (!done()) {
        if (TickCount64() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int BarPosition(const CWaitDialog& dialog)
{
    return static_cast<int>(SendMessage(dialog.GetDlgItem(CWaitDialog::kProgressId), PBM_GETPOS, 0, 0));
}

class WaitDialogTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterStandardControls();
        Register_ondra_viewer_dialog_templates();
        RegisterHostStringTables();
    }
};

TEST_F(WaitDialogTest, AShortJobNeverShowsTheDialogAndItsResultIsReturned)
{
    WatchedWaitDialog dialog;
    int context = 5;
    const int result = dialog.Run(
        [](CWaitDialog* self) {
            self->SetResult(*static_cast<int*>(self->GetUserData()) + 2);
            return 0;
        },
        &context, 0, false);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(dialog.everShown);
}

TEST_F(WaitDialogTest, ALongJobShowsTheMovingBarUntilItReturns)
{
    WatchedWaitDialog dialog;
    std::atomic<bool> sawItShown{false};
    const int result = dialog.Run(
        [](CWaitDialog* self) {
            auto* seen = static_cast<std::atomic<bool>*>(self->GetUserData());
            *seen = WaitFor([self] { return IsWindowVisible(self->Handle()); });
            self->SetResult(42);
            return 0;
        },
        &sawItShown, 0, false);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(sawItShown);
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));

    // The marquee layout: no caption, 450 x 200, the text of string 213 and the moving bar.
    EXPECT_FALSE(GetWindowLongPtr(dialog.Handle(), GWL_STYLE) & WS_CAPTION);
    Rect rect;
    GetWindowRect(dialog.Handle(), &rect);
    EXPECT_EQ(rect.Width(), 450);
    EXPECT_EQ(rect.Height(), 200);
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CWaitDialog::kTextId)), u"booting...");
    const HWND bar = dialog.GetDlgItem(CWaitDialog::kProgressId);
    EXPECT_TRUE(GetWindowLongPtr(bar, GWL_STYLE) & PBS_MARQUEE);
    EXPECT_FALSE(IsWindowVisible(dialog.GetDlgItem(IDCANCEL)));
}

TEST_F(WaitDialogTest, WithoutAJobTheLoopEndsAtOnceWithZero)
{
    WatchedWaitDialog dialog;
    EXPECT_EQ(dialog.Run(nullptr, nullptr, 0, false), 0);
    EXPECT_FALSE(dialog.everShown);
}

TEST_F(WaitDialogTest, TheDeterminateBarEndsAtTheTotalUnlessCancelled)
{
    struct Case {
        int total;
        bool cancel;
        int expected;
    };
    // The range is a 16-bit count: 70000 becomes 4464.
    const Case cases[] = {{50, false, 50}, {70000, false, 70000 & 0xFFFF}, {50, true, 10}};
    for (const Case& c : cases) {
        WatchedWaitDialog dialog;
        bool cancel = c.cancel;
        dialog.Run(
            [](CWaitDialog* self) {
                SendMessage(self->GetDlgItem(CWaitDialog::kProgressId), PBM_SETPOS, 10, 0);
                if (*static_cast<const bool*>(self->GetUserData()))
                    SendMessage(self->Handle(), WM_COMMAND, IDCANCEL, 0);
                return 0;
            },
            &cancel, c.total, true);
        EXPECT_EQ(BarPosition(dialog), c.expected) << c.total << (c.cancel ? " cancelled" : "");
        EXPECT_EQ(dialog.IsCancelled(), c.cancel);
        EXPECT_FALSE(GetWindowLongPtr(dialog.GetDlgItem(CWaitDialog::kProgressId), GWL_STYLE) & PBS_MARQUEE);
    }
}

// While the job runs, the windows of the thread take no input, with or without an owner for
// the dialog (the start-up's card opening has none): a click on the main window's buttons
// would start a second command over the loading one. They take it again afterwards, with the
// focus back where it was.
TEST_F(WaitDialogTest, NoOtherWindowOfTheThreadTakesInputWhileTheJobRuns)
{
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned by the main window" : "without an owner");
        const HWND main = Make(nullptr, {0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
        const HWND button = Make(main, {10, 10, 110, 40});
        SetActiveWindow(main);
        SetFocus(button);
        struct Job {
            HeadlessBackend* backend;
            HWND main;
            bool mainEnabled = true;
        } job{m_backend, main};
        CWaitDialog dialog(owned ? main : nullptr);
        m_log->Clear();
        dialog.Run(
            [](CWaitDialog* self) {
                auto* job = static_cast<Job*>(self->GetUserData());
                job->mainEnabled = IsWindowEnabled(job->main);
                job->backend->Click({50, 20}, VK_LBUTTON);
                job->backend->Key(VK_SPACE, true);
                job->backend->Key(VK_SPACE, false);
                return 0;
            },
            &job, 0, false);
        Pump();
        EXPECT_FALSE(job.mainEnabled);
        for (uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP})
            EXPECT_TRUE(m_log->Of(message).empty()) << "message " << message;
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(GetFocus(), button);
        m_backend->Click({50, 20}, VK_LBUTTON);
        Pump();
        ASSERT_EQ(m_log->Of(WM_LBUTTONDOWN).size(), 1u);
        EXPECT_EQ(m_log->Of(WM_LBUTTONDOWN)[0].hwnd, button);
    }
}

// A message the job raises goes above the wait dialog and owns the input, whether the dialog
// was showing already or was still to show: the dialog's timer does not bring it up over the
// box, and answering the box lets the job end.
TEST_F(WaitDialogTest, AMessageTheJobRaisesStaysAboveTheDialogUntilAnswered)
{
    for (const bool shownFirst : {true, false}) {
        m_backend->SetWaitForAnswers(true);
        const size_t boxesBefore = m_backend->MessageBoxes().size();
        WatchedWaitDialog dialog;
        std::atomic<bool> checked{false};
        // Looks at the screen while the box is up, over two ticks of the dialog's timer, then
        // answers the box as the person would.
        std::thread person([&] {
            ASSERT_TRUE(WaitFor([&] { return m_backend->MessageBoxes().size() > boxesBefore; }));
            const int ticksAtBox = dialog.ticks;
            ASSERT_TRUE(WaitFor([&] { return dialog.ticks >= ticksAtBox + 2; }));
            const ShownMessageBox box = m_backend->MessageBoxes().back();
            EXPECT_FALSE(IsWindowEnabled(dialog.Handle())) << "the box owns the input";
            if (shownFirst) {
                EXPECT_EQ(box.request.owner, dialog.Handle()) << "the box goes above the showing dialog";
            } else {
                EXPECT_FALSE(IsWindowVisible(dialog.Handle())) << "the dialog does not come up over the box";
            }
            checked = true;
            m_backend->QueueMessageBoxAnswer(IDOK);
        });
        bool shownAtBox = shownFirst;
        const int result = dialog.Run(
            [](CWaitDialog* self) {
                auto* shown = static_cast<bool*>(self->GetUserData());
                if (*shown)
                    *shown = WaitFor([self] { return IsWindowVisible(self->Handle()); });
                self->SetResult(MessageBox(nullptr, u"more recordings than the list can show", u"Warning", MB_OK));
                return 0;
            },
            &shownAtBox, 0, false);
        person.join();
        m_backend->SetWaitForAnswers(false);
        EXPECT_TRUE(checked) << (shownFirst ? "shown first" : "box first");
        EXPECT_EQ(result, IDOK) << "answering the box ends the job";
        EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    }
}

}  // namespace

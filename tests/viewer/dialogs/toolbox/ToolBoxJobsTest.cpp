/*
 * Tests the ToolBox jobs that run on a worker: format, speed test and format removal.
 * FakeCardTools takes the place of the library's card calls and can hold a call, so a test can
 * look at the dialog while the job is certainly still inside it. The usual course is to show the
 * dialog with one drive, start the job held, check what is locked, release it and pump messages
 * until the job has ended. Messages, host calls and the fake's counters then show the outcome.
 */
#include "../toolbox/ToolBoxFixture.h"
#include "FakeCardTools.h"

#include "dialogs/toolbox/FormatTemplate.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

namespace cardtools {
namespace {

using namespace platform;

// Has to agree with kCardRoot, by which ShowWithCard finds the drive in the list.
constexpr char kCardLetter = 'R';
constexpr char16_t kCardRoot[] = u"R:\\";

// The ToolBox over the stand-in card tools, one removable drive listed.
class ToolBoxJobsTest : public ToolBoxTest {
protected:
    void SetUp() override
    {
        ToolBoxTest::SetUp();
        // Registered anew for each test, since one of them replaces the template with an empty
        // one.
        cardtool::RegisterFormatTemplate();
        // The fake is one object for the whole process, so what the test before left in it is
        // cleared.
        Fake().Reset();
        m_jobsHost.window = m_host.window;
        m_jobsHost.controller = m_host.controller;
    }
    void TearDown() override
    {
        // Released before anything is taken down: a test that stopped early may have left a call
        // held, and its worker would wait on.
        Fake().Release();
        ToolBoxTest::TearDown();
    }
    static FakeCardTools& Fake() { return FakeCardTools::Instance(); }

    void ShowWithCard(CFormatDlg& dialog)
    {
        platform::DriveInfo drive;
        drive.letter = kCardLetter;
        drive.type = platform::DriveType::Removable;
        dialog.SetDriveSource([drive] { return std::vector<platform::DriveInfo>{drive}; });
        Show(dialog);
        // Chosen by text, not by row; a start of -1 searches the list from the top.
        Combo(dialog, CFormatDlg::kDriveCombo)
            .SetCurSel(Combo(dialog, CFormatDlg::kDriveCombo).FindStringExact(-1, kCardRoot));
    }
    // Starts a tool whose library call then waits until the test releases it.
    void StartHeld(CFormatDlg& dialog, int button)
    {
        // Held before the click, as the call could otherwise be over before the test looks.
        Fake().Hold();
        m_backend->QueueMessageBoxAnswer(IDYES);
        Click(dialog, button);
        // Once this returns true the worker is inside the library call, and the job cannot end
        // until the test releases it.
        ASSERT_TRUE(Fake().WaitInside());
    }
    // Lets the held tool go on and handles messages until the job has ended.
    void ReleaseAndFinish(CFormatDlg& dialog)
    {
        Fake().Release();
        EXPECT_TRUE(uitest::PumpUntil([&] { return !dialog.JobRunning(); }));
    }
    static bool Enabled(CFormatDlg& dialog, int id) { return IsWindowEnabled(dialog.GetDlgItem(id)); }
    static bool BarShown(CFormatDlg& dialog) { return IsWindowVisible(dialog.GetDlgItem(CFormatDlg::kProgress)); }
    static int BarPosition(CFormatDlg& dialog)
    {
        return Control::Get<CTextProgressCtrl>(dialog.GetDlgItem(CFormatDlg::kProgress))->GetPos();
    }

    // Declared before the host, which takes a reference to it when it is built.
    LibraryExportTable m_fakeLibrary = FakeCardTools::Table(Library());
    // The main window as the ToolBox sees it, its library's card tools replaced.
    FakeToolBoxHost m_jobsHost{m_fakeLibrary};
};

TEST_F(ToolBoxJobsTest, AFormatHoldsTheToolBoxUntilItEndsThenEndsTheProgram)
{
    CFormatDlg dialog(m_app, m_jobsHost);
    ShowWithCard(dialog);
    StartHeld(dialog, CFormatDlg::kFormatButton);

    EXPECT_TRUE(dialog.JobRunning());
    // Each of these would start new work on the card, so all three are locked while a job has it.
    for (int id : {CFormatDlg::kFormatButton, CFormatDlg::kFirmwareButton, CFormatDlg::kApplyPassword})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_TRUE(BarShown(dialog));
    Rect bar;
    // In the template the bar is 43 by 9 dialog units; 750 by 16 pixels shows that it has been
    // laid out afresh.
    GetWindowRect(dialog.GetDlgItem(CFormatDlg::kProgress), &bar);
    EXPECT_EQ(bar.Width(), 750);
    EXPECT_EQ(bar.Height(), 16);
    // Neither the caption's close nor Enter nor Escape ends the ToolBox under its worker.
    for (uint32_t message : {WM_CLOSE, WM_COMMAND})
        SendMessage(dialog.Handle(), message, message == WM_COMMAND ? IDCANCEL : 0, 0);
    // IDCANCEL, sent in the loop above, is what Escape gives, and IDOK is what Enter gives.
    SendMessage(dialog.Handle(), WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_TRUE(IsWindowVisible(dialog.Handle()));

    ReleaseAndFinish(dialog);
    EXPECT_EQ(Messages(),
              (std::vector<std::u16string>{u"Format this SD card?", u"Format finished and this program will close."}));
    // A finished format counts as a rewritten card, while a plain close or a format that could not
    // start leaves 0.
    EXPECT_EQ(dialog.CardRewritten(), 1);
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    // The exit request is the last call: nothing more is asked of the main window after it.
    EXPECT_EQ(m_jobsHost.calls.back(), "exit");
    ASSERT_EQ(m_jobsHost.drives.size(), 1u);
    EXPECT_EQ(Fake().drive, kCardRoot);
    // A finished format leaves the bar at 100, a declined one at 99.
    EXPECT_EQ(BarPosition(dialog), 100);
}

TEST_F(ToolBoxJobsTest, ADeclinedFormatLeavesEverythingAsItWas)
{
    CFormatDlg dialog(m_app, m_jobsHost);
    ShowWithCard(dialog);
    m_backend->QueueMessageBoxAnswer(IDNO);
    Click(dialog, CFormatDlg::kFormatButton);

    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Format this SD card?"}));
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.type, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_FALSE(dialog.JobRunning());
    EXPECT_TRUE(Enabled(dialog, CFormatDlg::kFormatButton));
    EXPECT_FALSE(BarShown(dialog));
    EXPECT_EQ(BarPosition(dialog), 99);
    EXPECT_EQ(Fake().formats, 0);
}

TEST_F(ToolBoxJobsTest, NoDriveOrANamelessOneNeverReachesTheLibrary)
{
    CFormatDlg dialog(m_app, m_jobsHost);
    dialog.SetDriveSource([] { return std::vector<platform::DriveInfo>{}; });
    Show(dialog);
    Click(dialog, CFormatDlg::kFormatButton);
    Click(dialog, CFormatDlg::kSpeedTestButton);
    Click(dialog, CFormatDlg::kRemoveFormatButton);
    // Three clicks give two messages, so one of the tools says nothing when there is no drive.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Please select the disk.", u"Please select the disk."}));

    ComboBox& drives = Combo(dialog, CFormatDlg::kDriveCombo);
    // AddString gives back the new row, which is chosen at once. A row with an empty text is still
    // a choice, so the message asking for a disk does not come, yet there is no drive to work on.
    drives.SetCurSel(drives.AddString(u""));
    for (int button : {CFormatDlg::kFormatButton, CFormatDlg::kSpeedTestButton, CFormatDlg::kRemoveFormatButton})
        Click(dialog, button);
    EXPECT_EQ(Messages().size(), 2u) << "no question for a nameless drive";
    EXPECT_FALSE(dialog.JobRunning());
    EXPECT_TRUE(IsWindowEnabled(dialog.Handle()));
    EXPECT_EQ(Fake().formats + Fake().speedTests, 0);
}

TEST_F(ToolBoxJobsTest, AMissingVolumeTemplateGivesTheToolBoxBack)
{
    // Empty bytes under the same id take the place of the template from SetUp, so the format gives
    // up before it gets to the library.
    platform::RegisterResource(platform::ResourceKind::Raw, cardtool::kFormatTemplateId, {});
    CFormatDlg dialog(m_app, m_jobsHost);
    ShowWithCard(dialog);
    m_backend->QueueMessageBoxAnswer(IDYES);
    Click(dialog, CFormatDlg::kFormatButton);

    EXPECT_TRUE(uitest::PumpUntil([&] { return !dialog.JobRunning(); }));
    EXPECT_TRUE(IsWindowVisible(dialog.Handle()));
    EXPECT_TRUE(Enabled(dialog, CFormatDlg::kFormatButton));
    EXPECT_TRUE(Enabled(dialog, CFormatDlg::kApplyPassword));
    EXPECT_FALSE(BarShown(dialog));
    EXPECT_EQ(dialog.CardRewritten(), 0);
    EXPECT_EQ(Fake().formats, 0);
    // The one message is the question itself.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ToolBoxJobsTest, ASpeedTestDisablesTheToolBoxUntilItsResult)
{
    CFormatDlg dialog(m_app, m_jobsHost);
    ShowWithCard(dialog);
    // -1 is the answer that yields the message naming the drive, checked below.
    Fake().speedTestResult = -1;
    // StartHeld is not used: the speed test asks no question, and a Yes queued for it would be
    // left over.
    Fake().Hold();
    Click(dialog, CFormatDlg::kSpeedTestButton);
    ASSERT_TRUE(Fake().WaitInside());
    // Here the whole window is disabled, where the format test looks for three locked buttons.
    EXPECT_FALSE(IsWindowEnabled(dialog.Handle()));
    EXPECT_TRUE(BarShown(dialog));

    ReleaseAndFinish(dialog);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Please make sure your disk is R:\\ ."}));
    EXPECT_TRUE(IsWindowEnabled(dialog.Handle()));
    EXPECT_FALSE(BarShown(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog.Handle()));
    EXPECT_EQ(dialog.CardRewritten(), 0);
}

TEST_F(ToolBoxJobsTest, AFormatRemovalEndsTheProgramWithItsOwnMessage)
{
    CFormatDlg dialog(m_app, m_jobsHost);
    ShowWithCard(dialog);
    StartHeld(dialog, CFormatDlg::kRemoveFormatButton);
    for (int id : {CFormatDlg::kFormatButton, CFormatDlg::kFirmwareButton, CFormatDlg::kApplyPassword})
        EXPECT_FALSE(Enabled(dialog, id)) << id;

    ReleaseAndFinish(dialog);
    // The removal has its own question and closing text but ends as a format does: the card counts
    // as rewritten and the program is asked to exit.
    EXPECT_EQ(Messages()[0], u"Remove all the data and restore the PC card format?");
    EXPECT_EQ(Messages().back(), u"Remove format finished and this program will close.\n\n"
                                 u"Please remove the SD card, and then re-plug in.");
    EXPECT_EQ(dialog.CardRewritten(), 1);
    EXPECT_EQ(m_jobsHost.calls.back(), "exit");
}

}  // namespace
}  // namespace cardtools

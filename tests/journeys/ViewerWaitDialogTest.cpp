#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"
#include "support/display/OtherProgramWindow.h"
#include "support/display/XWindowProperty.h"

#include <filesystem>
#include <fstream>

namespace gtktest {
namespace {

// The wait dialog's window title (its moving bar's layout shows no caption).
constexpr char kWaitDialogTitle[] = "Dialog";
// Into the main window's title bar, right of its caption text.
constexpr int kTitleBarX = 300;
constexpr int kTitleBarY = 12;
// Another program's window below the wait dialog, over the main window's left edge (so that the
// pictures show it behind the main window).
constexpr int kOtherOutside = 120;
constexpr int kOtherGap = 20;
constexpr int kOtherWidth = 260;
constexpr int kOtherHeight = 100;
// The wait dialog is drawn: its light face fills nearly all of it (the main window's video and
// graph beneath are dark).
constexpr int kFaceLevel = 0xC0;
constexpr double kDrawnShare = 0.8;
// The wait dialog is in view at its place: at most this share of it differs from a shot of it
// taken before the click; its moving bar covers less than a tenth.
constexpr double kMovedShare = 0.1;
// The grid row clicked once the load is over: not the first, which the load marks.
constexpr int kClickedRow = 3;

// The person opens the card again in the real viewer, and the load takes longer than the second
// after which the wait dialog comes up over the main window. Meanwhile another program's window
// comes up over the viewer, and the person clicks the viewer's title bar to bring it back. The
// main window takes no input until the load is over: the wait dialog must stay in view above it,
// tied to it for the window manager, or nothing on the screen says why the window does not answer.
//
// The load is held by a library preloaded into the viewer (tests/support/preload/LoadGate.cpp):
// while the test's gate file exists, the wait dialog's worker waits where it builds the list. A
// slow card would not do: the card is read on the window's own thread before the dialog is made.
class ViewerWaitDialogTest : public ViewerDrive {
protected:
    ViewerWaitDialogTest()
    {
        session.AddEnvironment(std::string("LD_PRELOAD=") + LOAD_GATE_LIBRARY);
        session.AddEnvironment("ONDRA_LOAD_GATE=" + gate);
    }
    void TearDown() override
    {
        // A test that failed while the load was held lets the viewer go on before it ends.
        ReleaseLoads();
        ViewerDrive::TearDown();
    }

    void HoldLoads() { std::ofstream(gate) << "held\n"; }
    void ReleaseLoads()
    {
        std::error_code ignored;
        std::filesystem::remove(gate, ignored);
    }
    bool ShowsWaitDialog() { return ShowsTitle(session.Screen(), session.Viewer()->Pid(), kWaitDialogTitle); }

    const std::string gate = session.Folder() + "/load-gate";
};

TEST_F(ViewerWaitDialogTest, TheWaitDialogStaysAboveTheMainWindowWhenThePersonClicksItsTitleBar)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    XScreen& screen = session.Screen();
    const pid_t pid = session.Viewer()->Pid();

    // The person opens the card again; its load is held.
    Click(layout->ButtonCentre(CWZPLAYDlg::kOpenButton));
    const auto source = WaitForOtherWindow(kSourceTitle);
    ASSERT_TRUE(source) << "no source dialog; the viewer said:\n" << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(source->id)) << "the source dialog does not take the input";
    HoldLoads();
    Click(Point{source->rect.left + kSourceOk.x, source->rect.top + kSourceOk.y});
    const auto wait = WaitForOtherWindow(kWaitDialogTitle);
    ASSERT_TRUE(wait) << "no wait dialog while the load is held: " << Titles(screen.WindowsOf(pid))
                      << "; the viewer said:\n"
                      << session.Viewer()->Output();
    EXPECT_EQ(screen.TransientFor(wait->id), mainWindow) << "the wait dialog is not tied to the main window";
    const Rect dialog = wait->rect;
    const Rect whole{0, 0, dialog.Width(), dialog.Height()};
    PixelBuffer drawn;
    ASSERT_TRUE(WaitFor([&] {
        drawn = screen.Shot(dialog);
        return LitShare(drawn, whole, kFaceLevel) > kDrawnShare;
    })) << "the wait dialog is not drawn";
    EXPECT_FALSE(layout->ShowsListedRows(Shot())) << "the card's recordings are listed before the load is over";

    {
        // Another program's window comes up over the main window's left edge, below the wait
        // dialog and clear of the main window's title bar.
        const Rect other{client.left - kOtherOutside, dialog.bottom + kTitleBar + kOtherGap,
                         client.left - kOtherOutside + kOtherWidth,
                         dialog.bottom + kTitleBar + kOtherGap + kOtherHeight};
        const Rect framed{other.left - kFrame, other.top - kTitleBar, other.right + kFrame, other.bottom + kFrame};
        const Point titleBar{client.left + kTitleBarX, client.top + kTitleBarY};
        ASSERT_TRUE(framed.left >= 0 && framed.Intersect(dialog).IsEmpty() &&
                    !framed.Contains(titleBar.x, titleBar.y) && framed.bottom < client.bottom)
            << "the other program's window does not fit beside the wait dialog";
        OtherProgramWindow otherProgram(session.DisplayName(), other);
        ASSERT_NE(otherProgram.Id(), 0UL);
        const auto above = [&](unsigned long upper, unsigned long lower) {
            const std::vector<unsigned long> stack = screen.ManagedStacking();
            return StackPlace(stack, lower) >= 0 && StackPlace(stack, upper) > StackPlace(stack, lower);
        };
        ASSERT_TRUE(WaitFor([&] { return above(otherProgram.Id(), mainWindow) && above(otherProgram.Id(), wait->id); }))
            << "the other program's window did not come up on top";

        // The person clicks the main window's title bar: the window manager raises the main
        // window over the other program's, and keeps the wait dialog above it, in view.
        Click(titleBar);
        ASSERT_TRUE(WaitFor([&] { return above(mainWindow, otherProgram.Id()); }))
            << "the click on the title bar did not raise the main window";
        EXPECT_TRUE(WaitFor([&] { return above(wait->id, mainWindow); }))
            << "the main window came up over its wait dialog";
        EXPECT_TRUE(WaitFor([&] { return ChangedShare(drawn, whole, screen.Shot(dialog), whole) <= kMovedShare; }))
            << "the wait dialog is not in view at its place";
        EXPECT_EQ(screen.TransientFor(wait->id), mainWindow) << "the wait dialog is no longer tied to the main window";
        EXPECT_TRUE(ShowsWaitDialog()) << "the wait dialog went before the load was over";
        Keep(screen.Shot(screen.Bounds()), "wait-dialog-after-title-bar-click.png");
    }

    // The load goes on: the dialog goes, the card's recordings are listed and the main window
    // takes the person's clicks again.
    ReleaseLoads();
    ASSERT_TRUE(WaitFor([&] { return !ShowsWaitDialog(); })) << "the wait dialog stays after the load";
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed again; the viewer said:\n"
                                     << session.Viewer()->Output();
    ASSERT_EQ(RowColour(Shot(), kClickedRow), kUnmarkedRow);
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(kClickedRow)});
    EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) { return RowColour(shot, kClickedRow) != kUnmarkedRow; }))
        << "the main window takes no click after the load";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest

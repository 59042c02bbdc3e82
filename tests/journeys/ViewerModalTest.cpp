#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"

#include <algorithm>
#include <functional>

namespace gtktest {
namespace {

// The grid row clicked behind each modal window: not the current recording's.
constexpr int kBehindRow = 3;
// Of the main window's buttons and grid, at least this many lie beside each modal window.
constexpr int kFewestClicks = 3;
// The close box's middle from a captioned dialog's top right corner: inside the dialog frame,
// in the caption, whether the box is a tool window's smaller one or not.
constexpr int kCloseBoxFromRight = 15;
constexpr int kCloseBoxFromTop = 14;
constexpr int kCaptionShotHeight = 30;
// Into the main window's title bar, right of its caption text.
constexpr int kTitleBarX = 300;
constexpr int kTitleBarY = 12;

// The real viewer with each of its modal windows up in turn, under a person's real clicks on
// the main window behind it.
class ViewerModalTest : public ViewerDrive {
protected:
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (const TopWindow& w : session.Screen().WindowsOf(session.Viewer()->Pid()))
            titles.push_back(w.title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    bool WaitUntilGone(const std::string& title)
    {
        return WaitFor([&] {
            const std::vector<std::string> titles = Titles();
            return std::find(titles.begin(), titles.end(), title) == titles.end();
        });
    }
    // Whatever the main window's buttons and grid would start, were a click to reach them: a
    // second ToolBox, playback, the backup folder's chooser, a snapshot, the source dialog,
    // another row. Only what the modal window leaves in view is clicked.
    void ClickEverythingBehind(const Rect& modal)
    {
        std::vector<Point> places;
        for (int button : {CWZPLAYDlg::kToolBoxButton, CWZPLAYDlg::kPlayButton, CWZPLAYDlg::kSaveButton,
                           CWZPLAYDlg::kSnapshotButton, CWZPLAYDlg::kOpenButton})
            places.push_back(layout->ButtonCentre(button));
        places.push_back(
            Point{layout->Grid().left + 4 * layout->Grid().Width() / 5, layout->GridRowMiddle(kBehindRow)});
        // With the frame a window manager may draw around it.
        const Rect framed{modal.left - kFrame, modal.top - kTitleBar, modal.right + kFrame, modal.bottom + kFrame};
        EXPECT_GE(ClickUncovered(places, {framed}), kFewestClicks) << "the modal window hides the main window";
    }
};

TEST_F(ViewerModalTest, NoClickOnTheMainWindowActsWhileAModalWindowIsUp)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    // Paused, so that nothing but a click could move the picture or the grid's mark.
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    ASSERT_TRUE(WaitForVideo(Motion::Still));
    const PixelBuffer before = Shot();
    ASSERT_EQ(RowColour(before, kBehindRow), kUnmarkedRow);

    struct Case {
        const char* what;
        const char* shot;
        const char* title;
        std::function<void()> open;
        std::function<void(const TopWindow&)> close;
    };
    const auto askToClose = [&](const TopWindow& w) { session.Screen().AskToClose(w.id); };
    const Case cases[] = {
        {"the ToolBox", "toolbox", kToolBoxTitle, [&] { Click(layout->ButtonCentre(CWZPLAYDlg::kToolBoxButton)); },
         askToClose},
        {"the backup and export dialog", "backup", kBackupTitle, [&] { OpenBackupDialog(); }, askToClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        const auto modal = WaitForOtherWindow(c.title);
        ASSERT_TRUE(modal) << "it does not show; the viewer said:\n" << session.Viewer()->Output();
        ASSERT_TRUE(WaitForFocus(modal->id)) << "it does not take the input";
        const std::vector<std::string> shown = Titles();
        ClickEverythingBehind(modal->rect);
        EXPECT_EQ(Titles(), shown) << "a click behind it opened or closed a window";
        Keep(session.Screen().Shot(session.Screen().Bounds()), std::string("modal-clicked-behind-") + c.shot + ".png");
        c.close(*modal);
        ASSERT_TRUE(WaitUntilGone(c.title)) << session.Viewer()->Output();
        // The main window draws itself again where the modal window was: then its row is
        // unmarked and its picture stands, unless a click behind reached them.
        EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) { return RowColour(shot, kBehindRow) == kUnmarkedRow; }))
            << "the grid took the click";
        EXPECT_TRUE(WaitForVideo(Motion::Still)) << "Play took the click";
    }

    // Their owner takes clicks again once they are gone.
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(kBehindRow)});
    EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) { return RowColour(shot, kBehindRow) != kUnmarkedRow; }))
        << "the grid takes no click after the modal windows";

    // The source dialog last: closed with its close box, it leaves the card closed.
    Click(layout->ButtonCentre(CWZPLAYDlg::kOpenButton));
    const auto source = WaitForOtherWindow(kSourceTitle);
    ASSERT_TRUE(source) << "no source dialog; the viewer said:\n" << session.Viewer()->Output();
    ASSERT_TRUE(WaitForFocus(source->id)) << "the source dialog does not take the input";
    const std::vector<std::string> shown = Titles();
    ClickEverythingBehind(source->rect);
    EXPECT_EQ(Titles(), shown) << "a click behind the source dialog opened or closed a window";
    Keep(session.Screen().Shot(session.Screen().Bounds()), "modal-clicked-behind-source.png");
    session.Screen().AskToClose(source->id);
    EXPECT_TRUE(WaitUntilGone(kSourceTitle));
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// Each captioned dialog with a system menu shows the close box in its caption, drawn by the
// viewer itself, as the window manager draws no frame around the viewer's windows; a real
// click on it closes the dialog.
TEST_F(ViewerModalTest, TheCloseBoxInACaptionClosesItsDialog)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    const OpenedWindow cases[] = {
        {"the ToolBox", "toolbox", kToolBoxTitle, [&] { Click(layout->ButtonCentre(CWZPLAYDlg::kToolBoxButton)); }},
        {"the backup and export dialog", "backup", kBackupTitle, [&] { OpenBackupDialog(); }},
        {"the source dialog", "source", kSourceTitle, [&] { Click(layout->ButtonCentre(CWZPLAYDlg::kOpenButton)); }},
    };
    for (const OpenedWindow& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        const auto dialog = WaitForOtherWindow(c.title);
        ASSERT_TRUE(dialog) << "it does not show; the viewer said:\n" << session.Viewer()->Output();
        ASSERT_TRUE(WaitForFocus(dialog->id)) << "it does not take the input";
        const Rect& r = dialog->rect;
        Keep(session.Screen().Shot(Rect{r.left, r.top, r.right, r.top + kCaptionShotHeight}),
             std::string("caption-") + c.shot + ".png");
        Click(Point{r.right - kCloseBoxFromRight, r.top + kCloseBoxFromTop});
        EXPECT_TRUE(WaitUntilGone(c.title)) << "the close box does not close it";
    }
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// With a modal window up, the window manager's close of the main window (Alt+F4 after a click on
// its title bar) is refused, as the window's own close box is: the main window stays, and once
// the modal window has gone the viewer runs on.
TEST_F(ViewerModalTest, TheWindowManagersCloseOfTheMainWindowWaitsForItsModalWindow)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    const OpenedWindow cases[] = {
        {"the ToolBox", "toolbox", kToolBoxTitle, [&] { Click(layout->ButtonCentre(CWZPLAYDlg::kToolBoxButton)); }},
        {"the backup and export dialog", "backup", kBackupTitle, [&] { OpenBackupDialog(); }},
    };
    XScreen& screen = session.Screen();
    const auto mainShown = [&] {
        const std::vector<TopWindow> shown = screen.WindowsOf(session.Viewer()->Pid());
        return std::any_of(shown.begin(), shown.end(), [&](const TopWindow& w) { return w.id == mainWindow; });
    };
    for (const OpenedWindow& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        const auto modal = WaitForOtherWindow(c.title);
        ASSERT_TRUE(modal) << "it does not show; the viewer said:\n" << session.Viewer()->Output();
        screen.Click(client.left + kTitleBarX, client.top + kTitleBarY);
        ASSERT_TRUE(WaitFor([&] { return screen.ActiveWindow() == mainWindow; }))
            << "the click on the title bar did not give the main window the focus";
        Keep(screen.Shot(screen.Bounds()), std::string("modal-after-title-bar-click-") + c.shot + ".png");
        screen.TypeKeyWith("Alt_L", "F4");
        // The window manager asks the modal window after the main window: once it has gone, the
        // main window has had its request.
        screen.AskToClose(modal->id);
        ASSERT_TRUE(WaitUntilGone(c.title)) << session.Viewer()->Output();
        EXPECT_TRUE(mainShown()) << "the main window went while its modal window was up";
        ASSERT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
    }
}

}  // namespace
}  // namespace gtktest

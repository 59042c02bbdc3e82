#include "JourneySteps.h"
#include "ToolkitWarnings.h"
#include "support/display/ScreenChecks.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"
#include "support/display/XDropSource.h"

#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

namespace gtktest {
namespace {

using namespace std::chrono_literals;
using platform::PixelBuffer;
using platform::Rect;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kDropped = 300;
constexpr int kDarkLevel = 0x10;
constexpr double kPaintedShare = 0.1;
constexpr auto kStartLimit = 30s;
constexpr char kWarningCaption[] = "Warning";
constexpr char kWaitDialogTitle[] = "Dialog";

// Where the window stands among the program's windows, bottom of the stack first; -1 when it is
// not shown.
int StackPlace(const std::vector<TopWindow>& windows, const std::function<bool(const TopWindow&)>& which)
{
    for (size_t i = 0; i < windows.size(); ++i)
        if (which(windows[i]))
            return static_cast<int>(i);
    return -1;
}

// Three hundred recordings dropped on the real viewer from outside, as from a file manager: the
// list cannot show them, and the message saying so is the top window while the records load on
// the wait dialog; the window beneath stays painted, a real click on OK answers it, and the
// window then opens what it is given next.
TEST(ViewerDrop, MoreRecordingsThanTheListShowsAreToldOnTopAndAnsweredWithARealClick)
{
    ViewerSession session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
    if (!session.DisplayReady())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    std::string output;
    const std::string card = session.MakeCard(1, 2, "", &output);
    ASSERT_FALSE(card.empty()) << output;
    const std::string many = session.Folder() + "/many";
    std::filesystem::create_directory(many);
    ASSERT_TRUE(session.RunTool("ondra-rec", "make " + many + "/000.avi --seconds 1 --fps 1 --size 64x48", &output))
        << output;
    for (int i = 1; i < kDropped; ++i)
        std::filesystem::copy_file(many + "/000.avi", many + "/" + std::to_string(1000 + i) + ".avi");
    const std::string one = session.Folder() + "/one.avi";
    ASSERT_TRUE(session.RunTool("ondra-rec", "make " + one + " --seconds 2", &output)) << output;

    session.StartViewer(card);
    const Rect size = ViewerLayout::ClientSize();
    const auto main = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
    ASSERT_TRUE(main) << "no main window; the viewer said:\n" << session.Viewer()->Output();
    const ViewerLayout layout(main->rect);
    const platform::Point middle{main->rect.left + main->rect.Width() / 2, main->rect.top + main->rect.Height() / 2};
    std::string error;
    ASSERT_TRUE(DropFiles(session.DisplayName(), main->id, middle, {many}, &error)) << error;

    XScreen& screen = session.Screen();
    const pid_t pid = session.Viewer()->Pid();
    const auto box = screen.WaitForWindow(
        pid, [](const TopWindow& w) { return w.title == kWarningCaption; }, kStartLimit);
    ASSERT_TRUE(box) << "no message; the viewer said:\n" << session.Viewer()->Output();
    // Over a few ticks of the wait dialog's timer, nothing comes up over the box.
    std::this_thread::sleep_for(2500ms);
    const std::vector<TopWindow> shown = screen.WindowsOf(pid);
    const int boxPlace = StackPlace(shown, [](const TopWindow& w) { return w.title == kWarningCaption; });
    const int mainPlace = StackPlace(shown, [&](const TopWindow& w) { return w.id == main->id; });
    const int waitPlace = StackPlace(shown, [](const TopWindow& w) { return w.title == kWaitDialogTitle; });
    EXPECT_GT(boxPlace, mainPlace) << "the message is above the main window: " << Titles(shown);
    EXPECT_GT(boxPlace, waitPlace) << "nothing of the wait comes up over the message: " << Titles(shown);
    const Rect band{main->rect.left, main->rect.top, main->rect.right, std::min(main->rect.bottom, box->rect.top)};
    // The drop closed the card: its video pane is black now, beside the painted map placeholder
    // and sliders; a window left unpainted would be black all over. A loaded machine may take a
    // while to draw it.
    PixelBuffer shot;
    PollUntil(
        [&] {
            shot = screen.Shot(screen.Bounds());
            return LitShare(shot, band, kDarkLevel) > kPaintedShare;
        },
        kStartLimit);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/viewer_drop_message.png"));
    EXPECT_GT(LitShare(shot, band, kDarkLevel), kPaintedShare)
        << "the window beneath the message is painted, not black";

    // OK is the message's only button, along its bottom.
    screen.Click(box->rect.left + box->rect.Width() / 2, box->rect.bottom - 22);
    const auto alone = [&] {
        const std::vector<TopWindow> now = screen.WindowsOf(pid);
        return StackPlace(now, [](const TopWindow& w) {
                   return w.title == kWarningCaption || w.title == kWaitDialogTitle;
               }) < 0;
    };
    ASSERT_TRUE(PollUntil(alone, kStartLimit)) << "the message and the wait dialog have gone";

    // The window answers: a recording dropped now is listed.
    ASSERT_TRUE(DropFiles(session.DisplayName(), main->id, middle, {one}, &error)) << error;
    EXPECT_TRUE(PollUntil([&] { return layout.ShowsListedRows(screen.Shot(main->rect)); }, kStartLimit))
        << "the viewer said:\n"
        << session.Viewer()->Output();
    session.StopViewer();
    EXPECT_EQ(ToolkitWarnings(session.ViewerOutputs()), "") << "GTK or a library under it warned";
}

}  // namespace
}  // namespace gtktest

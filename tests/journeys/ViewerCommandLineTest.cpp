#include "ViewerSession.h"

#include <gtest/gtest.h>

#include <chrono>

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr auto kStartLimit = 30s;
constexpr auto kEndLimit = 20s;
constexpr int kSomeWindow = 100;

// A person who names the display on the command line instead of in DISPLAY, with GTK's other
// options beside it: GTK takes them, the viewer shows its window there and ends as asked.
TEST(ViewerCommandLine, GtkOptionsNameTheDisplayWhenTheEnvironmentDoesNot)
{
    ViewerSession session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
    if (!session.DisplayReady())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    std::string error;
    const std::string card = session.MakeCard(1, 2, "", &error);
    ASSERT_FALSE(card.empty()) << error;
    session.AddEnvironment("DISPLAY=");
    session.AddEnvironment("WAYLAND_DISPLAY=");
    session.StartViewer(
        card, {"--display", session.DisplayName(), "--name", "ondra", "--class=Ondra", "--quit-after-ms", "4000"});
    const auto window = session.WaitForMainWindow(kSomeWindow, kSomeWindow, kStartLimit);
    EXPECT_TRUE(window) << "no window on " << session.DisplayName() << "; the viewer said:\n"
                        << session.Viewer()->Output();
    EXPECT_EQ(session.Viewer()->WaitForExit(kEndLimit), 0) << session.Viewer()->Output();
    EXPECT_EQ(session.Viewer()->Output().find("unknown option"), std::string::npos) << session.Viewer()->Output();
}

// A display named on the line that does not open is said to be none, not an unknown option.
TEST(ViewerCommandLine, ADisplayOptionThatOpensNothingIsSaidSo)
{
    ViewerSession session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
    if (!session.DisplayReady())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    session.AddEnvironment("DISPLAY=");
    session.AddEnvironment("WAYLAND_DISPLAY=");
    const auto viewer = session.StartOnDisplay(ONDRA_BIN_DIR "/OndraViewer", {"--display", ":65000"});
    EXPECT_EQ(viewer->WaitForExit(kEndLimit), 1) << viewer->Output();
    EXPECT_NE(viewer->Output().find("no display to show the viewer on (neither --display"), std::string::npos)
        << viewer->Output();
}

}  // namespace
}  // namespace gtktest

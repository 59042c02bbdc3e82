#include "JourneySteps.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"
#include "support/display/ScreenChecks.h"
#include "support/map/MapShots.h"

#include "main/WZPLAYDlg.h"
#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr auto kStartLimit = 30s;
constexpr auto kEndLimit = 20s;
constexpr int kSomeWindow = 100;
constexpr auto kMapLimit = 60s;
// A recording with GPS, long enough for its map to be drawn while it plays.
constexpr int kMapSeconds = 20;
constexpr int kOtherScreenSide = 640;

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

// The map beside the video shows its tiles, its tracks and the vehicle's marker: the map's web
// process runs and draws. Stops waiting when the viewer ends.
bool MapDrawn(ViewerSession& session, const ViewerLayout& layout, const platform::Rect& client)
{
    const platform::Rect map = layout.Map();
    const platform::Rect inShot{map.left - client.left, map.top - client.top, map.right - client.left,
                                map.bottom - client.top};
    bool drawn = false;
    PollUntil(
        [&] {
            drawn = ShowsTracksAndMarker(Cut(session.Screen().Shot(client), inShot));
            return drawn || !session.Viewer()->Running();
        },
        kMapLimit);
    std::filesystem::create_directories(SHOTS_DIR);
    platform::WritePngFile(session.Screen().Shot(client), std::string(SHOTS_DIR) + "/command-line-display-map.png");
    return drawn;
}

// Every process the viewer starts uses the display named on the line: the map's web process
// draws the map there whether the environment names no display or another one, and that other
// display never sees a window of it.
TEST(ViewerCommandLine, TheMapsWebProcessUsesTheDisplayNamedOnTheLine)
{
    for (const bool otherInEnvironment : {false, true}) {
        SCOPED_TRACE(otherInEnvironment ? "DISPLAY names another display" : "no DISPLAY");
        ViewerSession session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
        if (!session.DisplayReady())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        testsupport::TileServer tiles;
        session.UseMapServer(tiles.UrlTemplate(), tiles.ProbeUrl());
        std::string error;
        const std::string card = session.MakeCard(1, kMapSeconds, "", &error);
        ASSERT_FALSE(card.empty()) << error;
        std::unique_ptr<XvfbDisplay> other;
        if (otherInEnvironment) {
            other = std::make_unique<XvfbDisplay>(kOtherScreenSide, kOtherScreenSide);
            ASSERT_FALSE(other->Name().empty()) << "no second display";
        }
        session.AddEnvironment("DISPLAY=" + (other ? other->Name() : std::string()));
        session.AddEnvironment("WAYLAND_DISPLAY=");
        session.StartViewer(card, {"--display", session.DisplayName()});
        const platform::Rect size = ViewerLayout::ClientSize();
        const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
        ASSERT_TRUE(window) << "no main window; the viewer said:\n" << session.Viewer()->Output();
        const ViewerLayout layout(window->rect);
        ASSERT_TRUE(PollUntil([&] { return layout.ShowsListedRows(session.Screen().Shot(window->rect)); }, kStartLimit))
            << "the card's recordings are not listed";
        const platform::Point play = layout.ButtonCentre(CWZPLAYDlg::kPlayButton);
        session.Screen().Click(play.x, play.y);

        EXPECT_TRUE(MapDrawn(session, layout, window->rect)) << "the viewer said:\n" << session.Viewer()->Output();
        EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
        if (other) {
            XScreen otherScreen(other->Name());
            ASSERT_TRUE(otherScreen.Open());
            EXPECT_EQ(otherScreen.TopLevelCount(), 0) << "a process of the viewer opened a window on " << other->Name();
        }
        session.StopViewer();
    }
}

}  // namespace
}  // namespace gtktest

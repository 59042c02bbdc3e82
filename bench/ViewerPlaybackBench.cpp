// The processor time of one minute of 1280 x 720 playback: the viewer playing a card's
// minute-long recording against ffplay showing the same recording (written by the recording
// tool with the same options) on the same virtual display, without sound on either side. Each
// side's CPU seconds (user and system) are counted from the moment its picture runs to the end
// of the minute; `ratio` is the viewer's over ffplay's (the target: no more than 1).
//
// ffplay draws through SDL's default renderer, which on a virtual display is OpenGL done in
// software (llvmpipe): a costly way to draw. So ffplay also plays the minute with SDL's own
// software renderer (SDL_RENDER_DRIVER=software), which copies and scales its pictures as the
// viewer does: `ratio_software` is the viewer's CPU over that one's (the target: at most 0.8).
//
// The viewer plays with its map shown, served by a loopback tile server, as a person online
// sees it. Its resident memory is taken some seconds into playback, once the map's web view
// runs (in WebKit's helper processes), of the viewer alone and with the processes below it.

#include "support/ChildProcess.h"
#include "support/ProcessMemory.h"
#include "support/TileServer.h"
#include "support/display/ScreenChecks.h"
#include "journeys/ViewerLayout.h"
#include "journeys/ViewerSession.h"
#include "support/display/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSeconds = 60;
constexpr char kSize[] = "--size 1280x720";
constexpr auto kMinute = std::chrono::seconds(kSeconds);
// Memory is taken this long into playback, when the start-up's buffers have settled.
constexpr auto kMemorySettle = 10s;
// The web view's helpers: its web process and its network process.
constexpr size_t kWebViewHelpers = 2;
constexpr auto kHelperPoll = 200ms;
constexpr auto kStartLimit = 60s;
constexpr auto kEndLimit = 3min;
constexpr auto kPictureGap = 300ms;
// A still picture changes nothing from one shot to the next; in a moving one the test
// picture's square alone changes about 3 % of the area (and its frame number some more).
constexpr double kMovingShare = 0.01;
constexpr int kChangesOfMotion = 2;

struct Sides {
    double viewer = -1;
    double ffplay = -1;
    double ffplaySoftware = -1;
};

// Resident memory (MiB) of the viewer alone and with the processes below it.
struct Resident {
    double viewer = -1;
    double tree = -1;
};

Resident ResidentOf(pid_t pid)
{
    return {ResidentMiB(pid), TreeResidentMiB(pid)};
}

bool PictureMoves(gtktest::XScreen& screen, const platform::Rect& area)
{
    const platform::PixelBuffer first = screen.Shot(area);
    std::this_thread::sleep_for(kPictureGap);
    const platform::PixelBuffer second = screen.Shot(area);
    const platform::Rect whole{0, 0, area.Width(), area.Height()};
    return gtktest::ChangedShare(first, whole, second, whole) > kMovingShare;
}

// A picture that keeps changing: one change alone is the first frame being shown on a blank
// area, not playback.
bool WaitForMovingPicture(gtktest::XScreen& screen, const platform::Rect& area, Clock::time_point deadline)
{
    int changesInARow = 0;
    while (Clock::now() < deadline) {
        changesInARow = PictureMoves(screen, area) ? changesInARow + 1 : 0;
        if (changesInARow == kChangesOfMotion)
            return true;
    }
    return false;
}

// Starts the viewer playing the card; false when its picture does not run.
bool StartPlaying(gtktest::ViewerSession& session, const std::string& card)
{
    const platform::Rect size = gtktest::ViewerLayout::ClientSize();
    // The viewer presses its own Play once the card is listed: a click could come before that.
    session.StartViewer(card, {"--play"});
    const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
    if (!window)
        return false;
    const gtktest::ViewerLayout layout(window->rect);
    return WaitForMovingPicture(session.Screen(), layout.Video(), Clock::now() + kStartLimit);
}

// The viewer's CPU seconds over the minute from its picture running, and its memory some
// seconds into it; negative on failure.
double ViewerMinute(gtktest::ViewerSession& session, const std::string& card, Resident* memory)
{
    if (!StartPlaying(session, card))
        return -1;
    const pid_t pid = session.Viewer()->Pid();
    const Clock::time_point started = Clock::now();
    const double start = gtktest::ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(kMemorySettle);
    // The map's web view starts its helper processes when the map first loads: the memory is
    // taken once they run, so that the tree's figure holds them.
    while (ProcessesBelow(pid).size() < kWebViewHelpers && Clock::now() < started + kMinute)
        std::this_thread::sleep_for(kHelperPoll);
    *memory = ResidentOf(pid);
    std::this_thread::sleep_until(started + kMinute);
    const double end = gtktest::ProcessCpuSeconds(pid);
    session.StopViewer();
    return start < 0 || end < 0 ? -1 : end - start;
}

// ffplay's CPU seconds from its picture running to the end of the recording; negative on failure.
// `renderer`: SDL's render driver, empty for its default.
double FfplayMinute(gtktest::ViewerSession& session, const std::string& file, const char* renderer)
{
    // The player takes this process's environment under the session's own.
    if (renderer)
        setenv("SDL_RENDER_DRIVER", renderer, 1);
    const std::unique_ptr<gtktest::ChildProcess> player =
        session.StartOnDisplay("ffplay", {"-autoexit", "-an", "-loglevel", "error", file});
    unsetenv("SDL_RENDER_DRIVER");
    const auto window = session.Screen().WaitForWindow(
        player->Pid(),
        [](const gtktest::TopWindow& w) { return w.rect.Width() >= kWidth && w.rect.Height() >= kHeight; },
        kStartLimit);
    if (!window || !WaitForMovingPicture(session.Screen(), window->rect, Clock::now() + kStartLimit))
        return -1;
    const double start = gtktest::ProcessCpuSeconds(player->Pid());
    if (player->WaitForExit(kEndLimit) != 0)
        return -1;
    return start < 0 ? -1 : player->CpuSecondsAtExit() - start;
}

void BM_MinuteOfPlaybackCpu(benchmark::State& state)
{
    if (!gtktest::ProgramExists("ffplay")) {
        state.SkipWithError("ffplay is not installed (Debian package ffmpeg)");
        return;
    }
    gtktest::ViewerSession session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
    if (!session.DisplayReady()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    testsupport::TileServer tiles;
    session.UseMapServer(tiles.UrlTemplate(), tiles.ProbeUrl());
    std::string error;
    const std::string card = session.MakeCard(1, kSeconds, kSize, &error);
    const std::string file = session.Folder() + "/minute.avi";
    if (card.empty() ||
        !session.RunTool("ondra-rec", "make " + file + " --seconds " + std::to_string(kSeconds) + " " + kSize,
                         &error)) {
        state.SkipWithError(("the recordings cannot be made: " + error).c_str());
        return;
    }
    Sides sides;
    Resident memory;
    for (auto _ : state) {
        sides.viewer = ViewerMinute(session, card, &memory);
        sides.ffplay = FfplayMinute(session, file, nullptr);
        sides.ffplaySoftware = FfplayMinute(session, file, "software");
        if (sides.viewer < 0 || sides.ffplay <= 0 || sides.ffplaySoftware <= 0) {
            state.SkipWithError(sides.viewer < 0 ? "the viewer did not play its minute"
                                                 : "ffplay did not play its minute");
            return;
        }
    }
    state.counters["viewer_cpu_s"] = sides.viewer;
    state.counters["ffplay_cpu_s"] = sides.ffplay;
    state.counters["ratio"] = sides.viewer / sides.ffplay;
    state.counters["ffplay_software_cpu_s"] = sides.ffplaySoftware;
    state.counters["ratio_software"] = sides.viewer / sides.ffplaySoftware;
    // The map's web view runs in processes of its own below the viewer: the viewer's own
    // figure is its memory without the web view, the tree's with it.
    state.counters["viewer_rss_mib"] = memory.viewer;
    state.counters["viewer_tree_rss_mib"] = memory.tree;
}
BENCHMARK(BM_MinuteOfPlaybackCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

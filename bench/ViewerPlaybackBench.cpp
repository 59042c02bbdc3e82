// The processor time of one minute of 1280 x 720 playback: the viewer playing a card's
// minute-long recording against ffplay showing the same recording (written by the recording
// tool with the same options) on the same virtual display, without sound on either side. Each
// side's CPU seconds (user and system) are counted from the moment its picture runs to the end
// of the minute; `ratio` is the viewer's over ffplay's (the target: no more than 1).

#include "ChildProcess.h"
#include "ScreenChecks.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"
#include "XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
};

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

// The viewer's CPU seconds over the minute from its picture running; negative on failure.
double ViewerMinute(gtktest::ViewerSession& session, const std::string& card)
{
    const platform::Rect size = gtktest::ViewerLayout::ClientSize();
    // The viewer presses its own Play once the card is listed: a click could come before that.
    session.StartViewer(card, {"--play"});
    const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
    if (!window)
        return -1;
    const gtktest::ViewerLayout layout(window->rect);
    if (!WaitForMovingPicture(session.Screen(), layout.Video(), Clock::now() + kStartLimit))
        return -1;
    const pid_t pid = session.Viewer()->Pid();
    const double start = gtktest::ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(kMinute);
    const double end = gtktest::ProcessCpuSeconds(pid);
    session.StopViewer();
    return start < 0 || end < 0 ? -1 : end - start;
}

// ffplay's CPU seconds from its picture running to the end of the recording; negative on failure.
double FfplayMinute(gtktest::ViewerSession& session, const std::string& file)
{
    const std::unique_ptr<gtktest::ChildProcess> player =
        session.StartOnDisplay("ffplay", {"-autoexit", "-an", "-loglevel", "error", file});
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
    for (auto _ : state) {
        sides.viewer = ViewerMinute(session, card);
        sides.ffplay = FfplayMinute(session, file);
        if (sides.viewer < 0 || sides.ffplay <= 0) {
            state.SkipWithError(sides.viewer < 0 ? "the viewer did not play its minute"
                                                 : "ffplay did not play its minute");
            return;
        }
    }
    state.counters["viewer_cpu_s"] = sides.viewer;
    state.counters["ffplay_cpu_s"] = sides.ffplay;
    state.counters["ratio"] = sides.viewer / sides.ffplay;
}
BENCHMARK(BM_MinuteOfPlaybackCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

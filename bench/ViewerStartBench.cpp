// The viewer's start-up as a person sees it on a desktop: from starting the program on the
// sample card (six five-second recordings, two locked) to the first screen that shows its main
// window with the card's recordings listed in the grid. The viewer runs on a virtual display of
// the benchmark's own, with a window manager.
//
// Beside it, the time to the first frame of a recording, the same way for the viewer and for
// ffplay: from starting the program to the first screen on which its picture shows (the test
// recording's colour bars lighting the picture's area). The viewer starts on the sample card
// and plays its first recording as soon as it is listed; ffplay plays a recording the
// recording tool wrote with the card's options.

#include "support/display/ScreenChecks.h"
#include "journeys/ViewerLayout.h"
#include "journeys/ViewerSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kRecordings = 6;
constexpr int kSeconds = 5;
constexpr auto kStartLimit = 60s;
constexpr auto kScreenPoll = 5ms;
// A black area holds no lit pixels; the colour bars light most of the picture.
constexpr int kLitLevel = 48;
constexpr double kPictureShare = 0.3;
constexpr int kSmallestPlayerWindow = 64;

using Session = gtktest::ViewerSession;

// The benchmarks' one display and sample card; null (the reason in `error`) when either is missing.
Session* SampleSession(std::string* card, std::string* error)
{
    static Session session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
    static std::string madeError;
    static const std::string made =
        session.DisplayReady() ? session.MakeCard(kRecordings, kSeconds, "--lock 2", &madeError) : std::string();
    if (!session.DisplayReady()) {
        *error = "Xvfb is not installed or did not start";
        return nullptr;
    }
    if (made.empty()) {
        *error = "the sample card cannot be made: " + madeError;
        return nullptr;
    }
    *card = made;
    return &session;
}

bool WaitForPicture(Session& session, const platform::Rect& area, Clock::time_point deadline)
{
    const platform::Rect whole{0, 0, area.Width(), area.Height()};
    while (Clock::now() < deadline) {
        if (gtktest::LitShare(session.Screen().Shot(area), whole, kLitLevel) > kPictureShare)
            return true;
        std::this_thread::sleep_for(kScreenPoll);
    }
    return false;
}

bool WaitForListedGrid(gtktest::ViewerSession& session, const platform::Rect& client, Clock::time_point deadline)
{
    const gtktest::ViewerLayout layout(client);
    while (Clock::now() < deadline) {
        if (layout.ShowsListedRows(session.Screen().Shot(client)))
            return true;
        std::this_thread::sleep_for(kScreenPoll);
    }
    return false;
}

// Times each start of the benchmark: `startAndWait(session, card, start)` starts a program and
// returns once its screen shows what is waited for, false when it did not show it in time
// (`failure` is then the benchmark's error); `stop(session)` ends it, untimed.
template <typename StartAndWait, typename Stop>
void TimeStarts(benchmark::State& state, const char* failure, StartAndWait startAndWait, Stop stop)
{
    std::string card;
    std::string error;
    Session* const session = SampleSession(&card, &error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!startAndWait(*session, card, start)) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        stop(*session);
    }
}

// Starts the viewer on the card and waits for its main window to show `shown`.
template <typename Shown>
bool StartViewerUntil(Session& session, const std::string& card, const std::vector<std::string>& arguments, Shown shown)
{
    const platform::Rect size = gtktest::ViewerLayout::ClientSize();
    session.StartViewer(card, arguments);
    const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
    return window && shown(window->rect);
}

void StopViewer(Session& session)
{
    session.StopViewer();
}

void BM_ViewerStartToListedGrid(benchmark::State& state)
{
    TimeStarts(
        state, "the main window with the listed grid did not appear",
        [](Session& session, const std::string& card, Clock::time_point start) {
            return StartViewerUntil(session, card, {}, [&](const platform::Rect& client) {
                return WaitForListedGrid(session, client, start + kStartLimit);
            });
        },
        StopViewer);
}
BENCHMARK(BM_ViewerStartToListedGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ViewerStartToFirstFrame(benchmark::State& state)
{
    TimeStarts(
        state, "the viewer's first frame did not appear",
        [](Session& session, const std::string& card, Clock::time_point start) {
            return StartViewerUntil(session, card, {"--play"}, [&](const platform::Rect& client) {
                return WaitForPicture(session, gtktest::ViewerLayout(client).Video(), start + kStartLimit);
            });
        },
        StopViewer);
}
BENCHMARK(BM_ViewerStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FfplayStartToFirstFrame(benchmark::State& state)
{
    if (!gtktest::ProgramExists("ffplay")) {
        state.SkipWithError("ffplay is not installed (Debian package ffmpeg)");
        return;
    }
    std::string card;
    std::string error;
    Session* const sample = SampleSession(&card, &error);
    const std::string file = sample ? sample->Folder() + "/first.avi" : std::string();
    if (sample && !sample->RunTool("ondra-rec", "make " + file + " --seconds " + std::to_string(kSeconds), &error)) {
        state.SkipWithError(("the recording cannot be made: " + error).c_str());
        return;
    }
    std::unique_ptr<gtktest::ChildProcess> player;
    TimeStarts(
        state, "ffplay's first frame did not appear",
        [&](Session& session, const std::string&, Clock::time_point start) {
            player = session.StartOnDisplay("ffplay", {"-an", "-loglevel", "error", file});
            const auto window = session.Screen().WaitForWindow(
                player->Pid(),
                [](const gtktest::TopWindow& w) {
                    return w.rect.Width() >= kSmallestPlayerWindow && w.rect.Height() >= kSmallestPlayerWindow;
                },
                kStartLimit);
            return window && WaitForPicture(session, window->rect, start + kStartLimit);
        },
        [&player](Session&) { player.reset(); });
}
BENCHMARK(BM_FfplayStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

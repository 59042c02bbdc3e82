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

#include "ScreenChecks.h"
#include "ViewerLayout.h"
#include "ViewerSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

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

void BM_ViewerStartToListedGrid(benchmark::State& state)
{
    std::string card;
    std::string error;
    Session* const sample = SampleSession(&card, &error);
    if (!sample) {
        state.SkipWithError(error.c_str());
        return;
    }
    Session& session = *sample;
    const platform::Rect size = gtktest::ViewerLayout::ClientSize();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        session.StartViewer(card);
        const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
        if (!window || !WaitForListedGrid(session, window->rect, start + kStartLimit)) {
            state.SkipWithError("the main window with the listed grid did not appear");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        session.StopViewer();
    }
}
BENCHMARK(BM_ViewerStartToListedGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ViewerStartToFirstFrame(benchmark::State& state)
{
    std::string card;
    std::string error;
    Session* const sample = SampleSession(&card, &error);
    if (!sample) {
        state.SkipWithError(error.c_str());
        return;
    }
    Session& session = *sample;
    const platform::Rect size = gtktest::ViewerLayout::ClientSize();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        session.StartViewer(card, {"--play"});
        const auto window = session.WaitForMainWindow(size.Width(), size.Height(), kStartLimit);
        if (!window || !WaitForPicture(session, gtktest::ViewerLayout(window->rect).Video(), start + kStartLimit)) {
            state.SkipWithError("the viewer's first frame did not appear");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        session.StopViewer();
    }
}
BENCHMARK(BM_ViewerStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FfplayStartToFirstFrame(benchmark::State& state)
{
    std::string card;
    std::string error;
    Session* const sample = SampleSession(&card, &error);
    if (!sample) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!gtktest::ProgramExists("ffplay")) {
        state.SkipWithError("ffplay is not installed (Debian package ffmpeg)");
        return;
    }
    Session& session = *sample;
    const std::string file = session.Folder() + "/first.avi";
    if (!session.RunTool("ondra-rec", "make " + file + " --seconds " + std::to_string(kSeconds), &error)) {
        state.SkipWithError(("the recording cannot be made: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<gtktest::ChildProcess> player =
            session.StartOnDisplay("ffplay", {"-an", "-loglevel", "error", file});
        const auto window = session.Screen().WaitForWindow(
            player->Pid(),
            [](const gtktest::TopWindow& w) {
                return w.rect.Width() >= kSmallestPlayerWindow && w.rect.Height() >= kSmallestPlayerWindow;
            },
            kStartLimit);
        if (!window || !WaitForPicture(session, window->rect, start + kStartLimit)) {
            state.SkipWithError("ffplay's first frame did not appear");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        player.reset();
    }
}
BENCHMARK(BM_FfplayStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// The viewer's start-up as a person sees it on a desktop: from starting the program on the
// sample card (six five-second recordings, two locked) to the first screen that shows its main
// window with the card's recordings listed in the grid. The viewer runs on a virtual display of
// the benchmark's own, with a window manager.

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
    static gtktest::ViewerSession session(ONDRA_BIN_DIR, kScreenWidth, kScreenHeight);
    if (!session.DisplayReady()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    static std::string error;
    static const std::string card = session.MakeCard(kRecordings, kSeconds, "--lock 2", &error);
    if (card.empty()) {
        state.SkipWithError(("the sample card cannot be made: " + error).c_str());
        return;
    }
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

}  // namespace

BENCHMARK_MAIN();

// Opens a 64 GiB sparse card image with the recorder's layout and lists its recordings, as the
// viewer does when a card is inserted.

#include <benchmark/benchmark.h>

#include "card/CDiskSystem.h"
#include "card/QDiskSystem.h"
#include "FirstVolumeTemplate.h"
#include "platform/core/DriveTable.h"
#include "support/TempDir.h"

namespace {

// Registers and formats the image once, ahead of the loop, so the timed part is only Init,
// GetFileEntryList and Release on one QDiskSystem reused by each iteration. The drive letter from
// the registration ties the steps together: the formatter takes it as a root path, the card as a
// bare character.
void OpenAndList64GiBCard(benchmark::State& state)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("card.img");
    // The ull suffix is needed: 64 << 30 is 68,719,476,736, which overflows a 32-bit int.
    testsupport::MakeSparseFile(path, 64ull << 30);
    const auto drive = platform::DriveTable::Instance().RegisterImage(path);
    if (!drive) {
        state.SkipWithError("the image cannot be registered");
        return;
    }
    const std::u16string driveText = {static_cast<char16_t>(drive->letter), u':', u'\\'};
    CDiskSystem formatter;
    int error = 0;
    if (!formatter.DoFormat(driveText.c_str(), kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr, 0, &error)) {
        state.SkipWithError("the image cannot be formatted");
        return;
    }
    size_t recordings = 0;
    QDiskSystem card;
    for (auto _ : state) {
        if (card.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk) {
            state.SkipWithError("the card does not open");
            break;
        }
        // Overwritten rather than summed, so the counter reports one card's recordings however
        // many iterations run.
        recordings = card.GetFileEntryList().size();
        benchmark::DoNotOptimize(recordings);
        card.Release();
    }
    state.counters["recordings"] = static_cast<double>(recordings);
    platform::DriveTable::Instance().UnregisterImage(path);
}

}  // namespace

BENCHMARK(OpenAndList64GiBCard)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

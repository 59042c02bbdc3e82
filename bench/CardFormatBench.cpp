// Formats a 32 GiB sparse card image with the recorder's layout and reports what the format
// wrote: only system areas, FAT chains and one sector per recording, so the image's allocated
// bytes stay small.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include "card/CDiskSystem.h"
#include "FirstVolumeTemplate.h"
#include "platform/core/DriveTable.h"
#include "support/TempDir.h"

namespace {

void FormatSparse32GiBCard(benchmark::State& state)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("card.img");
    double allocated = 0;
    double recordings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::MakeSparseFile(path, 32ull << 30);
        const auto drive = platform::DriveTable::Instance().RegisterImage(path);
        const std::u16string driveText = {static_cast<char16_t>(drive->letter), u':', u'\\'};
        state.ResumeTiming();

        CDiskSystem disk;
        int error = 0;
        if (!disk.DoFormat(driveText.c_str(), kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr, 0, &error)) {
            state.SkipWithError("the format failed");
            break;
        }

        state.PauseTiming();
        struct stat st {};
        stat(path.c_str(), &st);
        allocated = static_cast<double>(st.st_blocks) * 512;
        recordings = disk.RecordingCount();
        platform::DriveTable::Instance().UnregisterImage(path);
        state.ResumeTiming();
    }
    state.counters["bytes_written"] = allocated;
    state.counters["recordings"] = recordings;
}
BENCHMARK(FormatSparse32GiBCard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A backup of 14 card recordings into one AVI file on the computer (CardBackup: every chunk read
// from the card, re-muxed, the sound decoded to PCM, the recorder data appended, the file synced
// to the disk and then given its name), against `cp` copying a file of the same bytes (the
// backup's own output) as a process of its own: once as cp leaves it, in the page cache, and
// once synced to the disk as the backup leaves its file (cp, then an fsync of the copy). All
// three write into the same folder. Our bytes per second should reach at least 0.8 of the synced
// copy's (the `ratio_synced` counter of BM_BackupRatio); `ratio` compares with the copy that is
// not synced.
//
// The card is a 4 GiB sparse image made once per run by `ondra-card make` and filled by
// `ondra-card record` with 14 recordings of 640 x 480 at 30 frames per second.
//
// Where the backup's time goes: reading the card (256 KiB pieces, the movie data once), copying
// chunks out of the pieces read into the 1 MiB write buffer, decoding the sound to PCM, the
// kernel's writes of the output, its sync and the rename over the file of the round before,
// which frees that file's pages (cp pays the same when it truncates its target). The output is
// handed to the disk every 4 MiB as it is written, so the disk writes while the backup reads
// and decodes and the sync waits only for the last few MiB (synced only at the end, the same
// backup came to 0.73 to 0.94 of the synced copy on a busy machine). The ratios are taken over 24 rounds, each side in
// turn, so that one round slowed by the kernel's writeback does not decide them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "card/QDiskSystem.h"
#include "jobs/CardBackup.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "support/SideBySide.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr int kRecordings = kRecordingsPerBackupFile;
constexpr int kSeconds = 5;

struct Bench {
    testsupport::TempDir dir;
    QDiskSystem card;
    std::vector<DirFileEntry> recordings;
    // The backup's output, copied by cp, and where each side writes.
    std::string source;
    std::string backupTarget;
    std::string copyTarget;
    std::string syncedCopyTarget;
    uintmax_t bytes = 0;
};
Bench* g_bench = nullptr;

// Runs a program with its arguments and waits for it; true when it ended with status 0.
bool RunProgram(const std::vector<std::string>& arguments, bool quiet)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The 14 recordings of the card, in the card's order.
bool MakeCard(Bench& bench)
{
    const std::string image = bench.dir.File("card.img");
    if (!RunProgram({ONDRA_CARD_TOOL, "make", image, "4G"}, true) ||
        !RunProgram({ONDRA_CARD_TOOL, "record", image, "--count", std::to_string(kRecordings), "--seconds",
                     std::to_string(kSeconds)},
                    true))
        return false;
    const auto drive = platform::DriveTable::Instance().RegisterImage(image);
    if (!drive || bench.card.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk)
        return false;
    for (const DirFileEntry& entry : bench.card.GetFileEntryList())
        if (entry.fileLength == kRecordingFileLength && static_cast<int>(bench.recordings.size()) < kRecordings)
            bench.recordings.push_back(entry);
    return static_cast<int>(bench.recordings.size()) == kRecordings;
}

// The file's data goes to the disk, as a backup's does before it takes its name.
bool SyncFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// Backs the recordings up into `name` (".avi" added); true when the job was done.
bool Backup(Bench& bench, const std::string& name)
{
    CardBackup backup(bench.card, nullptr, GroupJobCallbacks{}, BackupPictures());
    return backup.Run(bench.recordings, {0, kRecordings}, platform::ToUtf16(name)) == GroupJobResult::Done;
}

void BM_BackupRatio(benchmark::State& state)
{
    Bench& bench = *g_bench;
    const std::string backupFile = bench.backupTarget + ".avi";
    // Both sides write over their file of the round before.
    const auto backup = [&] {
        return Backup(bench, bench.backupTarget) && std::filesystem::file_size(backupFile) == bench.bytes;
    };
    const auto copy = [&] { return RunProgram({"cp", bench.source, bench.copyTarget}, false); };
    const auto syncedCopy = [&] {
        return RunProgram({"cp", bench.source, bench.syncedCopyTarget}, false) && SyncFile(bench.syncedCopyTarget);
    };
    SideBySide sides;
    if (!sides.RunAll(state, {backup, copy, syncedCopy},
                      "the backup or a copy failed, or a backup came out of another size"))
        return;
    const double bytes = static_cast<double>(bench.bytes) * sides.rounds;
    state.counters["bytes"] = static_cast<double>(bench.bytes);
    state.counters["backup_mib_s"] = bytes / sides.wall[0] / (1 << 20);
    state.counters["cp_mib_s"] = bytes / sides.wall[1] / (1 << 20);
    state.counters["synced_cp_mib_s"] = bytes / sides.wall[2] / (1 << 20);
    state.counters["ratio"] = sides.RatioTo(1);
    state.counters["ratio_synced"] = sides.RatioTo(2);
}
BENCHMARK(BM_BackupRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(24);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Bench bench;
    if (!MakeCard(bench)) {
        std::fprintf(stderr, "Could not make the card image with %d recordings (%s)\n", kRecordings, ONDRA_CARD_TOOL);
        return 1;
    }
    bench.backupTarget = bench.dir.File("trip");
    bench.copyTarget = bench.dir.File("copy.avi");
    bench.syncedCopyTarget = bench.dir.File("synced-copy.avi");
    // The first backup, untimed, makes the file that cp copies and warms both sides up.
    const std::string first = bench.dir.File("source");
    bench.source = first + ".avi";
    if (!Backup(bench, first)) {
        std::fprintf(stderr, "The backup of the card's recordings failed\n");
        return 1;
    }
    bench.bytes = std::filesystem::file_size(bench.source);
    std::printf("%d recordings of %d s, 640 x 480: a backup file of %.1f MiB\n", kRecordings, kSeconds,
                static_cast<double>(bench.bytes) / (1 << 20));
    g_bench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench = nullptr;
    bench.card.Release();
    return 0;
}

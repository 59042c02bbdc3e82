#include "GroupJob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CardLibrary.h"
#include "CardMessages.h"
#include "LibrarySession.h"
#include "NotificationWindow.h"
#include "ProgressBar.h"
#include "RecordListing.h"
#include "RepairReport.h"
#include "VideoPanes.h"
#include "base/WzNotifications.h"
#include "card/CardLayout.h"
#include "platform/core/OutputFolder.h"
#include "platform/core/Text.h"

namespace {

// The group record's target holds this many characters before its terminator.
constexpr size_t kTargetCharacters = std::size(JobGroupRecord{}.target) - 1;
// The viewer's texts for a job that fails and for a finished repair.
constexpr char kJobFailed[] = "Please make sure your SD Card is UNLocked !!";
constexpr char kRepairDone[] = "Repair complete!!";
// A job whose own files failed; the library has named the file and the reason just before.
constexpr char kOutputFailed[] = "the job's output was not written, see above";
// A repair that failed; the library has named the recording and the reason just before.
constexpr char kRepairFailed[] = "the recording was not repaired, see above";
// Backups keep the whole picture of two-camera recordings.
constexpr int32_t kWholeFrame = 0;

const char* JobLabel(GroupJobKind kind)
{
    switch (kind) {
    case GroupJobKind::Backup: return "Backup";
    case GroupJobKind::Delete: return "Delete";
    case GroupJobKind::Unlock: return "Unlock";
    case GroupJobKind::Repair: return "Repair";
    case GroupJobKind::Kml: return "KML";
    case GroupJobKind::GpsLog: return "GPS log";
    }
    return "";
}

// The seconds a recording holds: a backup reports a step for each of its sound chunks, one a
// second.
int RecordedSeconds(const WZFileInfo& record)
{
    if (record.framesPerSecond == 0)
        return 0;
    return static_cast<int>((record.totalFrames + record.framesPerSecond - 1) / record.framesPerSecond);
}

// Steps the job reports for one group of the loaded list; 0 for a job that reports none.
int ExpectedSteps(const GroupJobRequest& request, const std::vector<WZFileInfo>& records)
{
    switch (request.kind) {
    case GroupJobKind::Delete: return request.count;
    case GroupJobKind::Repair: return request.count + 1;
    case GroupJobKind::Kml: return 2;
    case GroupJobKind::Backup: {
        int seconds = 0;
        for (int k = request.first; k < request.first + request.count; ++k)
            seconds += RecordedSeconds(records[static_cast<size_t>(k)]);
        return seconds;
    }
    default: return 0;
    }
}

// What the person is told about a job that failed with `code`.
std::string FailureMessage(GroupJobKind kind, platform::LPARAM code)
{
    if (kind == GroupJobKind::Repair && code == kWzJobErrorValue)
        return kRepairFailed;
    // Each recording left as it was has had its own line.
    if (kind == GroupJobKind::Repair && code == kWzJobNotRepairedValue)
        return {};
    switch (code) {
    case kWzJobReadOnlyValue: return CardReadOnlyMessage();
    case kWzJobOutputValue: return kOutputFailed;
    case kWzJobDamagedPartitionTable: return DamagedCardMessage(CardLayoutFaultName(CardLayoutFault::PartitionTable));
    case kWzJobDamagedBootSector: return DamagedCardMessage(CardLayoutFaultName(CardLayoutFault::BootSector));
    case kWzJobDamagedFileTable: return DamagedCardMessage(CardLayoutFaultName(CardLayoutFault::FileTable));
    case kWzJobNotRecorderCard: return CardOpenMessage(kDiskInitNotRecorderCard, ' ');
    default: return kJobFailed;
    }
}

struct JobState {
    bool done = false;
    bool failed = false;
    platform::LPARAM code = 0;
};

// The files a job may write, with the time each was last written: for a backup the target's
// ".avi" and its numbered parts, for a KML export the target's ".kml", for the GPS-log export the
// ".kml" files in the target folder. Empty for a job that writes no file.
using OutputFiles = std::map<std::string, std::filesystem::file_time_type>;

OutputFiles ListOutputFiles(const GroupJobRequest& request)
{
    namespace fs = std::filesystem;
    OutputFiles files;
    const bool folder = request.kind == GroupJobKind::GpsLog;
    if (!folder && request.kind != GroupJobKind::Backup && request.kind != GroupJobKind::Kml)
        return files;
    const fs::path target(request.target);
    const fs::path dir = folder ? target : (target.has_parent_path() ? target.parent_path() : fs::path("."));
    const std::string stem = folder ? std::string() : target.filename().string();
    const std::string extension = request.kind == GroupJobKind::Backup ? ".avi" : ".kml";
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(dir, failure)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) == 0 && entry.path().extension().string() == extension)
            files[(dir / name).string()] = entry.last_write_time(failure);
    }
    return files;
}

// Names the files the job wrote: those that were not there before it, or were written since.
void PrintWritten(const GroupJobRequest& request, const OutputFiles& before)
{
    std::error_code failure;
    for (const auto& [path, written] : ListOutputFiles(request)) {
        const auto earlier = before.find(path);
        if (earlier == before.end() || earlier->second != written)
            std::printf("wrote %s (%ju bytes)\n", path.c_str(),
                        static_cast<uintmax_t>(std::filesystem::file_size(path, failure)));
    }
}

// Why the job cannot run on the source the session opened: a backup and a repair read and write
// a card's own recordings. Empty when it can.
std::string SourceRefusal(GroupJobKind kind, SourceKind source)
{
    if ((kind != GroupJobKind::Backup && kind != GroupJobKind::Repair) || source == SourceKind::Card)
        return {};
    const char* what = source == SourceKind::Folder ? "a folder" : "a recording file";
    return std::string(JobLabel(kind)) + " works on the recordings of a card, and this is " + what;
}

// The folder the job writes into; empty when it writes nothing. The library would only say that
// the job failed when it is not there.
std::string OutputFolder(const GroupJobRequest& request)
{
    if (request.kind == GroupJobKind::GpsLog)
        return request.target;
    if (request.kind == GroupJobKind::Backup || request.kind == GroupJobKind::Kml)
        return std::filesystem::path(request.target).parent_path().string();
    return {};
}

bool StartJob(const LibraryExports& wz, const LibrarySession& session, const GroupJobRequest& request,
              const JobGroupRecord* group, std::string* error)
{
    const auto player = session.Player();
    switch (request.kind) {
    case GroupJobKind::Backup:
        if (!request.protect.empty()) {
            const std::u16string hint = platform::ToUtf16(request.hint);
            if (wz.WZ_Media_SetBackupPassword_IF(session.Controller(), request.protect.c_str(), hint.c_str()) != 0) {
                *error = "the backup password must be 1 to 63 characters";
                return false;
            }
        }
        return wz.WZ_Media_BackupByGroup_IF(player, group, 1, kWholeFrame);
    case GroupJobKind::Delete: return wz.WZ_Media_DeleteByGroup_IF(player, group, 1, 0);
    case GroupJobKind::Unlock: return wz.WZ_Media_UnlockByGroup_IF(player, group, 1, 0);
    case GroupJobKind::Repair: return wz.WZ_Media_RepairByGroup_IF(player, group, 1, 0);
    case GroupJobKind::Kml: return wz.WZ_Media_KmlByGroup_IF(player, group, 1, 0);
    case GroupJobKind::GpsLog: {
        VectStrComp* segments = wz.WZ_DiskSystem_LoadGpsLogList_IF();
        const int32_t count = wz.VectStrComp_GetNum(segments);
        const std::u16string folder = platform::ToUtf16(request.target);
        const bool started = count > 0 && wz.WZ_Media_ExGPSLog_IF(folder.c_str(), segments);
        wz.VectStrComp_Delete(segments);
        if (count <= 0)
            *error = "the card has no GPS log";
        return started;
    }
    }
    return false;
}

}  // namespace

int RunGroupJob(const GroupJobRequest& request)
{
    const auto library = CardLibrary::Load();
    if (!library)
        return 1;
    const LibraryExports& wz = library->Exports();
    std::string error;
    const std::u16string target = platform::ToUtf16(request.target);
    if (target.empty() || target.size() > kTargetCharacters) {
        std::fprintf(stderr, "ondra-card: the target must be 1 to %zu characters long\n", kTargetCharacters);
        return 2;
    }

    const std::string folderRefusal = platform::OutputFolderRefusal(OutputFolder(request));
    if (!folderRefusal.empty()) {
        std::fprintf(stderr, "ondra-card: %s\n", folderRefusal.c_str());
        return 1;
    }

    JobState state;
    ProgressBar bar{JobLabel(request.kind)};
    std::vector<RepairNote> notes;
    // A repair's plain steps: the one it begins with, then one per recording repaired.
    int plainSteps = 0;
    NotificationWindow window(wz, u"ondra-card", {320, 240}, false, [&](uint32_t message, platform::LPARAM value) {
        if (message == WM_WZ_JOB_PROGRESS) {
            bar.Step();
            if (value > 0)
                notes.push_back({static_cast<size_t>(WzDecodeRepairNotNeeded(value).listIndex), std::nullopt,
                                 WzDecodeRepairNotNeeded(value).why, std::nullopt});
            else if (value < 0)
                notes.push_back({static_cast<size_t>(WzDecodeRepairRefused(value).listIndex),
                                 WzDecodeRepairRefused(value).why, WzRepairNotNeeded::IndexWhole, std::nullopt});
            else
                ++plainSteps;
        } else if (message == WM_WZ_REPAIR_KEPT && value != 0) {
            const auto& kept = *reinterpret_cast<const WzRepairKept*>(value);
            notes.push_back({static_cast<size_t>(kept.listIndex), std::nullopt, WzRepairNotNeeded::IndexWhole, kept});
        } else if (message == WM_WZ_JOB_DONE)
            state.done = true;
        else if (message == WM_WZ_JOB_ERROR)
            state.failed = true, state.code = value;
    });
    const VideoPanes panes = CreateVideoPanes(window.Handle());
    LibrarySession session(wz, window, panes.channel0, panes.channel1);
    if (!session.Ready()) {
        std::fprintf(stderr, "ondra-card: the library's controller or player cannot be made\n");
        return 1;
    }
    if (!session.Open(request.source, request.password, &error)) {
        std::fprintf(stderr, "ondra-card: %s: %s\n", request.source.c_str(), error.c_str());
        return 1;
    }
    const std::string refusal = SourceRefusal(request.kind, session.Kind());
    if (!refusal.empty()) {
        std::fprintf(stderr, "ondra-card: %s: %s\n", request.source.c_str(), refusal.c_str());
        return 1;
    }
    const std::vector<WZFileInfo> records = session.Records();
    const int loaded = static_cast<int>(records.size());
    if (request.kind != GroupJobKind::GpsLog &&
        (request.first < 0 || request.count < 1 || request.first + request.count > loaded)) {
        std::fprintf(stderr, "ondra-card: recordings %d to %d are not all in the list of %d (indexes from 0)\n",
                     request.first, request.first + request.count - 1, loaded);
        return 2;
    }
    bar.total = ExpectedSteps(request, records);

    JobGroupRecord group{};
    group.first = request.first;
    group.count = request.count;
    std::memcpy(group.target, target.c_str(), (target.size() + 1) * sizeof(char16_t));
    // The group's name (a KML track's name) is the target's file name, as far as it fits.
    const std::string name = std::filesystem::path(request.target).filename().string();
    std::memcpy(group.name, name.c_str(), std::min(name.size(), sizeof(group.name) - 1));
    const OutputFiles before = ListOutputFiles(request);
    if (!StartJob(wz, session, request, &group, &error)) {
        std::fprintf(stderr, "ondra-card: %s\n", error.empty() ? "the library did not start the job" : error.c_str());
        library->PrintMessageBoxes();
        return 1;
    }
    window.RunUntil([&] { return state.done || state.failed; });
    bar.Finish(state.done && !state.failed);
    PrintRepairNotes(records, notes);
    if (request.kind == GroupJobKind::Repair && plainSteps > 1)
        std::printf("%s\n", kRepairDone);
    wz.WZ_Stop_IF(session.Controller());
    library->PrintMessageBoxes();
    if (state.failed) {
        const std::string failure = FailureMessage(request.kind, state.code);
        if (!failure.empty())
            std::fprintf(stderr, "ondra-card: %s (code %ld)\n", failure.c_str(), static_cast<long>(state.code));
        return 1;
    }
    PrintWritten(request, before);
    std::printf("%s done\n", JobLabel(request.kind));
    return 0;
}

/*
 * Carries one group job from the caller's thread to a worker thread and its outcome back to the
 * owner's window. The setters fill the parameters while no thread is held, Start opens the drive
 * where the job needs it, and Run reads the job code and branches to the job's function. Jobs do
 * not post their own failure: they leave it in m_damage, m_outputFailed and m_leftAsTheyWere, and
 * PostFailure turns these into one error value once the job has returned false. Stop must come
 * between two jobs.
 */
#include "jobs/SourceBoxCtx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "card/QDiskSystem.h"
#include "base/LibGlobals.h"
#include "base/LibTrace.h"
#include "recording/MediaRecordList.h"
#include "recording/RecordingFilter.h"
#include "jobs/CardBackup.h"
#include "jobs/CardRecordingJobs.h"
#include "jobs/GroupJobTarget.h"
#include "jobs/HostRecordingJobs.h"
#include "jobs/KmlByGpsLog.h"
#include "jobs/KmlByGroup.h"
#include "jobs/GroupJobHost.h"
#include "base/WzNotifications.h"
#include "platform/core/Event.h"
#include "platform/ui/MessageBox.h"

namespace {

// Bounds the wait in StopAndClose only; the destructor waits without a limit.
constexpr uint32_t kStopWaitMs = 10000;
// The host program's string telling the user to check the backup disk's capacity.
constexpr uint32_t kDiskCapacityString = 353;

// The KML exports report through the worker's notifications and poll its running flag.
class WorkerKmlReport : public KmlJobReport {
public:
    WorkerKmlReport(const std::function<void(uint32_t)>& post, const std::atomic<int32_t>& running)
        : m_post(post), m_running(running)
    {
    }
    void Progress() override { m_post(WM_WZ_JOB_PROGRESS); }
    void Done() override { m_post(WM_WZ_JOB_DONE); }
    bool Running() const override { return m_running.load() != 0; }

private:
    std::function<void(uint32_t)> m_post;
    // A reference, not a copy, so a stop requested during the export is seen at the next Running
    // call. The report must therefore not outlive the worker.
    const std::atomic<int32_t>& m_running;
};

// The player's recordings as the group KML opens them: in the list's auxiliary codec.
class PlayerKmlRecordings : public KmlRecordings {
public:
    explicit PlayerKmlRecordings(MediaRecordList& list) : m_list(list) {}
    WZCodecInstance* OpenCodec(int32_t index) override
    {
        m_open = m_list.OpenCodecInstanceByIndex(index);
        return m_open;
    }
    void CloseCodec() override
    {
        // Closes the instance opened last, the only one remembered, so each OpenCodec needs its
        // CloseCodec before the next one.
        m_list.CloseCodecInstance(m_open);
        m_open = nullptr;
    }

private:
    MediaRecordList& m_list;
    WZCodecInstance* m_open = nullptr;
};

}  // namespace

// The work buffer is allocated once here and shared by the groups of every backup; its size
// exceeds kMaxEncodedFrame by 8 bytes.
CSourceBoxCtx::CSourceBoxCtx(GroupJobHost* owner, QDiskSystem& card)
    : CSourceCtx(owner), m_card(card), m_workBuffer(new uint8_t[kWorkBufferSize])
{
}

void CSourceBoxCtx::SetRecordListSource(RecordListSource records)
{
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_records = std::move(records);
}

MediaRecordList* CSourceBoxCtx::Records() const
{
    // The source is called with the lock held, so it must not call SetRecordListSource: std::mutex
    // is not recursive. The lock covers the lookup only, and the list has to stay alive while a
    // job works on it.
    std::lock_guard<std::mutex> guard(m_recordsLock);
    return m_records ? m_records() : nullptr;
}

CSourceBoxCtx::~CSourceBoxCtx()
{
    // The job polls the running flag between steps, so it ends; what it uses goes only then.
    CMyThread::Stop(platform::kInfinite);
}

bool CSourceBoxCtx::SetJob(const JobGroupRecord* groups, int32_t count, int32_t code)
{
    if (HoldsThread() || count < 0)
        return false;
    // The GPS-log export hands one record and a count of 0.
    const int32_t records = code == AVI_EVENT_KML_BY_GPSLOG && groups ? std::max(count, 1) : count;
    // Null groups give an empty range, whatever the count. A GPS-log export with count 0 copies
    // max(0, 1) = 1 record, the one that names its folder; any other job with count 0 gets no
    // groups and ends as done without work.
    m_groups.assign(groups, groups ? groups + records : groups);
    m_jobCode = code;
    return true;
}

bool CSourceBoxCtx::SetTimeJob()
{
    if (HoldsThread())
        return false;
    m_groups.clear();
    // RunJob has no case for this code, so the job falls to its default branch and is told as a
    // plain error.
    m_jobCode = kNoGroupJob;
    return true;
}

bool CSourceBoxCtx::SetGpsLogList(std::vector<GPSLOG_LIST> segments)
{
    if (HoldsThread())
        return false;
    m_gpsLog = std::move(segments);
    return true;
}

bool CSourceBoxCtx::Start()
{
    if (HoldsThread())
        return false;
    // A missing list does not stop the start: the thread runs and RunOnList posts the error, so
    // the viewer hears of it in the usual way.
    MediaRecordList* list = Records();
    // The group KML reads through the player's codec and needs no drive here. A drive still open
    // from an earlier job is used again.
    if (list && m_jobCode != AVI_EVENT_KML_BY_GROUP && list->GetMediaSourceMode() == kSourceCard && !IsOpen()) {
        if (!m_card.IsInit() || !OpenDevice(m_card.GetPhysicalID(), kDeviceReadWrite))
            return false;
    }
    return CMyThread::Start();
}

int CSourceBoxCtx::Stop(uint32_t milliseconds)
{
    const int stopped = CMyThread::Stop(milliseconds);
    // With the code reset, a Start without a new SetJob repeats nothing and ends in an error,
    // although the old groups are still stored.
    m_jobCode = kNoGroupJob;
    return stopped;
}

void CSourceBoxCtx::StopAndClose()
{
    Stop(kStopWaitMs);
    Close();
}

void CSourceBoxCtx::SetDiskName(const std::u16string& name)
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_diskName = name;
}

std::u16string CSourceBoxCtx::DiskName() const
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    return m_diskName;
}

void CSourceBoxCtx::Post(uint32_t message)
{
    // Only the plain error carries a value here; a progress step goes out with 0, which sets it
    // apart from the steps that name a recording.
    if (m_owner)
        m_owner->PostMessage(message, message == WM_WZ_JOB_ERROR ? kWzJobErrorValue : 0);
}

uint32_t CSourceBoxCtx::Run()
{
    // Taken before the job runs, because a Stop whose wait runs out resets m_jobCode while the job
    // is still going, and the password check below would then miss the backup.
    const int32_t job = m_jobCode.load();
    RunOnList();
    // A backup password is for the one backup it was set for: whether the job ran, failed or
    // could not run, a later backup is not protected with it.
    if (job == AVI_EVENT_RECORD_BY_GROUP)
        LibGlobals::Get().ClearProtectFlag();
    LibTrace("CSourceBoxCtx: thread quit!\n");
    return 0;
}

void CSourceBoxCtx::RunOnList()
{
    MediaRecordList* list = Records();
    if (!list) {
        // Without a player there is no list to work on; the viewer still learns that the job
        // did not run.
        LibTrace("CSourceBoxCtx: player_inst==NULL");
        Post(WM_WZ_JOB_ERROR);
        return;
    }
    if (WritesToReadOnlyCard(*list)) {
        LibTrace("CSourceBoxCtx: the card may only be read\n");
        if (m_owner)
            m_owner->PostMessage(WM_WZ_JOB_ERROR, kWzJobReadOnlyValue);
        return;
    }
    // Cleared for each job, since PostFailure would otherwise report what an earlier job had
    // found.
    m_damage = CardLayoutFault::None;
    m_outputFailed = false;
    m_leftAsTheyWere = false;
    // A job that succeeds has its done message posted before it returns true, so the error is
    // posted for false alone and the two exclude each other.
    if (!RunJob(*list))
        PostFailure();
}

void CSourceBoxCtx::PostFailure()
{
    if (!m_owner)
        return;
    // Damage to the card outranks the two flags, and a failed output outranks recordings left as
    // they were. If a repair leaves one recording in group 1 and then fails on a damaged file
    // table in group 2, the viewer is told of the file table.
    switch (m_damage) {
    case CardLayoutFault::PartitionTable: m_owner->PostMessage(WM_WZ_JOB_ERROR, kWzJobDamagedPartitionTable); break;
    case CardLayoutFault::BootSector: m_owner->PostMessage(WM_WZ_JOB_ERROR, kWzJobDamagedBootSector); break;
    case CardLayoutFault::FileTable: m_owner->PostMessage(WM_WZ_JOB_ERROR, kWzJobDamagedFileTable); break;
    case CardLayoutFault::NotRecorderCard: m_owner->PostMessage(WM_WZ_JOB_ERROR, kWzJobNotRecorderCard); break;
    case CardLayoutFault::None:
        m_owner->PostMessage(WM_WZ_JOB_ERROR, m_outputFailed     ? kWzJobOutputValue
                                              : m_leftAsTheyWere ? kWzJobNotRepairedValue
                                                                 : kWzJobErrorValue);
        break;
    }
}

bool CSourceBoxCtx::WritesToReadOnlyCard(MediaRecordList& list) const
{
    const int32_t job = m_jobCode.load();
    // Backup and the KML exports are let through, as they write their output elsewhere. Host files
    // are not held back by the card's state either.
    const bool writes =
        job == AVI_EVENT_DELETE_BY_GROUP || job == AVI_EVENT_UNLOCK_BY_GROUP || job == AVI_EVENT_REPAIR_BY_GROUP;
    return writes && list.GetMediaSourceMode() == kSourceCard && m_card.IsReadOnly();
}

bool CSourceBoxCtx::RunJob(MediaRecordList& list)
{
    const bool card = list.GetMediaSourceMode() == kSourceCard;
    switch (m_jobCode) {
    case AVI_EVENT_RECORD_BY_GROUP:
        // Backup and repair exist for a card source only. Returning false with no flag set gives
        // the plain error.
        if (!card)
            return false;
        LibTrace("CSourceBoxCtx: thread start...AVI_EVENT_RECORD_BY_GROUP\n");
        return Backup(list);
    case AVI_EVENT_REPAIR_BY_GROUP:
        if (!card)
            return false;
        LibTrace("CSourceBoxCtx: thread start...AVI_EVENT_REPAIR_BY_GROUP\n");
        return Repair(list);
    case AVI_EVENT_DELETE_BY_GROUP:
        LibTrace("CSourceBoxCtx: thread start...AVI_EVENT_DELETE_BY_GROUP\n");
        return Delete(list);
    case AVI_EVENT_UNLOCK_BY_GROUP:
        LibTrace("CSourceBoxCtx: thread start...AVI_EVENT_UNLOCK_BY_GROUP\n");
        return Unlock(list);
    case AVI_EVENT_KML_BY_GROUP:
        LibTrace("CSourceBoxCtx: thread start...AVI_EVENT_KML_BY_GROUP\n");
        return KmlGroups(list);
    case AVI_EVENT_KML_BY_GPSLOG:
        LibTrace("CSourceBoxCtx: thread start...AVI_EVENT_KML_BY_GPSLOG\n");
        return KmlGpsLog();
    default: return false;
    }
}

bool CSourceBoxCtx::CardEntries(MediaRecordList& list, std::vector<DirFileEntry>* entries)
{
    const std::vector<DirFileEntry>& onCard = m_card.GetFileEntryList();
    // Held over the whole loop so that the list cannot change halfway; the jobs then work on the
    // copied entries without this lock.
    auto hold = list.LockRecords();
    for (const WZFileInfo& info : list.GetFileInfoList()) {
        const auto found = std::find_if(onCard.begin(), onCard.end(),
                                        [&](const DirFileEntry& entry) { return entry.index == info.entryIndex; });
        if (found == onCard.end()) {
            LibTrace("CSourceBoxCtx: the card no longer holds entry %u\n", info.entryIndex);
            // Skipping the record instead would move later entries down: with the second of three
            // missing, the third would stand at position 1, not 2, and the groups' ranges count by
            // position. The entries gathered so far are of no use to the caller.
            return false;
        }
        entries->push_back(*found);
    }
    return true;
}

bool CSourceBoxCtx::Backup(MediaRecordList& list)
{
    Post(WM_WZ_MAP_UPDATE);
    std::vector<DirFileEntry> entries;
    if (!CardEntries(list, &entries))
        return false;
    // One copy serves all groups, so they share the same protection even if the global record
    // changes during the backup.
    const ProtectionRecord protection = LibGlobals::Get().GetProtection();
    GroupJobCallbacks callbacks;
    callbacks.progress = [this] { Post(WM_WZ_JOB_PROGRESS); };
    callbacks.running = [this] { return Running(); };
    // The low two bits of the option choose the picture mode, 0 to 3: an option of 6 gives 2.
    // Without an owner it is 0.
    BackupPictures pictures{m_owner ? m_owner->BackupOption() & 3 : 0, m_workBuffer.get(), kMaxEncodedFrame};
    for (const JobGroupRecord& group : m_groups) {
        std::u16string target;
        if (!GroupTarget(group, &target))
            return false;
        CardBackup backup(m_card, &protection, callbacks, pictures);
        const GroupJobResult result = backup.Run(entries, {group.first, group.count}, target);
        // Both results are told as an output failure, but only WriteFailed also brings up the
        // capacity message.
        m_outputFailed = result == GroupJobResult::WriteFailed || result == GroupJobResult::OutputFailed;
        if (result == GroupJobResult::WriteFailed) {
            platform::MessageBox(nullptr, LoadHostString(kDiskCapacityString), u"", platform::MB_ICONINFORMATION);
            return false;
        }
        if (result != GroupJobResult::Done)
            return false;
        // A stop between groups is no failure: the loop ends and the done message still follows.
        if (!Running()) {
            LibTrace("FATSaveByGroup - !m_running 5\n");
            break;
        }
    }
    Post(WM_WZ_JOB_DONE);
    return true;
}

bool CSourceBoxCtx::Repair(MediaRecordList& list)
{
    if (m_owner)
        m_owner->SendMessage(WM_WZ_JOB_PROGRESS, 0);
    // The null host job is acceptable because RunJob refuses a repair unless the source is a card,
    // and WalkGroups takes the card job for a card.
    if (!WalkGroups(list, RepairCardRecordings, nullptr, true))
        return false;
    Post(WM_WZ_REPAIR_DONE);
    // The recordings left as they were have been named; the job is told as failed after them.
    if (m_leftAsTheyWere)
        return false;
    Post(WM_WZ_JOB_DONE);
    return true;
}

bool CSourceBoxCtx::Delete(MediaRecordList& list)
{
    if (!WalkGroups(list, DeleteCardRecordings, DeleteHostRecordings, true))
        return false;
    Post(WM_WZ_JOB_DONE);
    return true;
}

bool CSourceBoxCtx::Unlock(MediaRecordList& list)
{
    if (!WalkGroups(list, UnlockCardRecordings, UnlockHostRecordings, false))
        return false;
    Post(WM_WZ_JOB_DONE);
    return true;
}

bool CSourceBoxCtx::WalkGroups(MediaRecordList& list, CardGroupJob cardJob, HostGroupJob hostJob, bool steps)
{
    GroupJobCallbacks callbacks;
    if (steps)
        callbacks.progress = [this] { Post(WM_WZ_JOB_PROGRESS); };
    callbacks.running = [this] { return Running(); };
    // Recordings that need no repair or are refused one travel as progress messages too, with the
    // index and the reason packed into the value.
    callbacks.unneeded = [this](int index, WzRepairNotNeeded why) {
        if (m_owner)
            m_owner->PostMessage(WM_WZ_JOB_PROGRESS, WzRepairNotNeededValue(index, why));
    };
    callbacks.notRepaired = [this](int index, WzRepairRefusal why) {
        if (m_owner)
            m_owner->PostMessage(WM_WZ_JOB_PROGRESS, WzRepairRefusedValue(index, why));
    };
    callbacks.repaired = [this](const WzRepairKept& kept) { PostRepairKept(kept); };
    // Only notes the damaged part. The message waits for PostFailure, so the viewer gets one error
    // and not two.
    callbacks.damaged = [this](CardLayoutFault part) {
        LibTrace("CSourceBoxCtx: the card's %s is damaged; nothing was written\n", CardLayoutFaultName(part));
        m_damage = part;
    };
    std::vector<DirFileEntry> entries;
    std::vector<std::u16string> paths;
    const bool card = list.GetMediaSourceMode() == kSourceCard;
    if (card && !CardEntries(list, &entries))
        return false;
    if (!card)
        paths = list.GetFileNameList();
    for (const JobGroupRecord& group : m_groups) {
        if (!Running())
            break;
        const GroupJobRange range{group.first, group.count};
        const GroupJobResult result =
            card ? cardJob(m_card, entries, range, callbacks) : hostJob(paths, range, callbacks);
        // A job that left some recordings as they were goes on with the other groups.
        m_leftAsTheyWere = m_leftAsTheyWere || result == GroupJobResult::Partly;
        // Partly is not a failure here, and its flag stays set: the results Partly, Done return
        // true with m_leftAsTheyWere set, and Repair then returns false after WM_WZ_REPAIR_DONE.
        if (result != GroupJobResult::Done && result != GroupJobResult::Partly)
            return false;
    }
    return true;
}

// The record goes to the window as a block of the C heap, which the receiver frees with WZ_Delete.
void CSourceBoxCtx::PostRepairKept(const WzRepairKept& kept)
{
    if (!m_owner)
        return;
    // The window reads the message after this callback has returned, so it needs a copy that
    // outlives the job's record. Short of memory, the message is dropped and the repair goes on.
    auto* record = static_cast<WzRepairKept*>(std::malloc(sizeof(WzRepairKept)));
    if (!record)
        return;
    *record = kept;
    // Ownership passes only with a successful post; otherwise no receiver will free the block.
    if (!m_owner->PostMessage(WM_WZ_REPAIR_KEPT, reinterpret_cast<platform::LPARAM>(record)))
        std::free(record);
}

bool CSourceBoxCtx::KmlGroups(MediaRecordList& list)
{
    std::vector<KmlGroup> groups;
    for (const JobGroupRecord& record : m_groups) {
        // The name may fill its array without a terminating zero, so its length is bounded by the
        // array's size.
        KmlGroup group{
            record.first, record.count, {}, std::string(record.name, strnlen(record.name, sizeof(record.name)))};
        // All targets are settled before the export begins, so one group without a target fails
        // the job before any file is written. Backup settles them one by one.
        if (!GroupTarget(record, &group.target))
            return false;
        groups.push_back(std::move(group));
    }
    PlayerKmlRecordings recordings(list);
    // The done message of a KML export comes through this report's Done; nothing else in this
    // function posts it.
    WorkerKmlReport report([this](uint32_t message) { Post(message); }, m_running);
    // The export fails only when its files cannot be written.
    m_outputFailed = !KmlByGroup(groups, recordings, report);
    return !m_outputFailed;
}

bool CSourceBoxCtx::KmlGpsLog()
{
    std::u16string folder;
    // Only the first group counts, and only for its folder; what is written comes from
    // SetGpsLogList. The segments are kept after the job, so a later export uses them again unless
    // new ones are set.
    if (m_groups.empty() || !GroupTarget(m_groups.front(), &folder))
        return false;
    WorkerKmlReport report([this](uint32_t message) { Post(message); }, m_running);
    m_outputFailed = !KmlByGpsLog(m_card, m_gpsLog, folder, report);
    return !m_outputFailed;
}

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "jobs/GroupJobCallbacks.h"
#include "jobs/GroupJobCodes.h"
#include "jobs/GroupJobResult.h"
#include "jobs/SourceCtx.h"
#include "card/StoReader.h"
#include "base/WZPlayLib.h"

class MediaRecordList;
class QDiskSystem;

// A controller's group-job worker: it keeps the parameters of one job (the groups, the job
// code, the GPS-log segments of the GPS-log export), runs the job on its own thread and
// reports through the controller: progress steps, then WM_WZ_JOB_DONE when the job did its
// work, or WM_WZ_JOB_ERROR (-9) when it did not run or failed; never both. A repair that left
// some recordings as they were ends with WM_WZ_REPAIR_DONE, then WM_WZ_JOB_ERROR (-17).
//
// One job per thread: once started, the worker takes no new job until it is stopped, so a
// job's groups are never run again by mistake. The groups are copied when the job is set,
// so the caller's records need not outlive the call.
class CSourceBoxCtx : public CSourceCtx, public CStoReader {
public:
    // The recording list the jobs work on: the player's, or null while there is no player.
    using RecordListSource = std::function<MediaRecordList*()>;

    // The work buffer's size, and how much of it an encoded frame may fill.
    static constexpr size_t kWorkBufferSize = 2359296;
    static constexpr size_t kMaxEncodedFrame = 2359288;

    CSourceBoxCtx(GroupJobHost* owner, QDiskSystem& card);
    ~CSourceBoxCtx() override;

    // Stores the job; false (nothing changes) while a thread is held or for a negative count.
    bool SetJob(const JobGroupRecord* groups, int32_t count, int32_t code);
    // A backup by time, which no job performs: the worker started after it reports an error.
    // False while a thread is held.
    bool SetTimeJob();
    // The GPS-log segments the GPS-log export writes; false while a thread is held.
    bool SetGpsLogList(std::vector<GPSLOG_LIST> segments);

    // Starts the thread for the job set. Refused while a thread is held; for any job but the
    // group KML, a card source needs the card open in the reader and its drive opened here
    // for reading and writing.
    bool Start() override;
    int Stop(uint32_t milliseconds) override;
    // Stop, then close the drive.
    void StopAndClose();
    uint32_t Run() override;

    // Where the jobs take the recording list from; without one every job reports an error.
    void SetRecordListSource(RecordListSource records);

    // The card's volume device name, as the viewer names it.
    void SetDiskName(const std::u16string& name);
    std::u16string DiskName() const;

private:
    // Runs the job set on the player's list, or tells the viewer why it cannot run.
    void RunOnList();
    // The job changes the card (delete, unlock, repair) and the open card may only be read.
    bool WritesToReadOnlyCard(MediaRecordList& list) const;
    // The job's body; true when it did its work (it has posted WM_WZ_JOB_DONE then).
    bool RunJob(MediaRecordList& list);
    bool Backup(MediaRecordList& list);
    bool Repair(MediaRecordList& list);
    bool Delete(MediaRecordList& list);
    bool Unlock(MediaRecordList& list);
    bool KmlGroups(MediaRecordList& list);
    bool KmlGpsLog();
    using CardGroupJob = GroupJobResult (*)(QDiskSystem&, const std::vector<DirFileEntry>&, GroupJobRange,
                                            const GroupJobCallbacks&);
    using HostGroupJob = GroupJobResult (*)(const std::vector<std::u16string>&, GroupJobRange,
                                            const GroupJobCallbacks&);
    // Runs a job on each group, on the card or on the host files as the source is, until one
    // fails or the worker is stopped; progress steps only when asked. False when one failed.
    bool WalkGroups(MediaRecordList& list, CardGroupJob cardJob, HostGroupJob hostJob, bool steps);
    // The card entries of the player's records, in the player's order; false when a record
    // is no longer on the card.
    bool CardEntries(MediaRecordList& list, std::vector<DirFileEntry>* entries);
    MediaRecordList* Records() const;
    void Post(uint32_t message);
    // WM_WZ_REPAIR_KEPT with a copy of the record the window owns.
    void PostRepairKept(const WzRepairKept& kept);
    // The job's failure: the damaged part of the card when a job found one, else the plain failure.
    void PostFailure();
    bool Running() const { return m_running.load() != 0; }

    QDiskSystem& m_card;
    mutable std::mutex m_recordsLock;
    RecordListSource m_records;
    std::unique_ptr<uint8_t[]> m_workBuffer;
    std::atomic<int32_t> m_jobCode{kNoGroupJob};
    // What the running job found damaged on the card; the worker's thread alone uses it.
    CardLayoutFault m_damage = CardLayoutFault::None;
    std::vector<JobGroupRecord> m_groups;
    std::vector<GPSLOG_LIST> m_gpsLog;
    // Set by the job running when it failed on its own files rather than on the card; read by
    // the worker thread only.
    bool m_outputFailed = false;
    // Set by a repair that left some recordings as they were; read by the worker thread only.
    bool m_leftAsTheyWere = false;
    mutable std::mutex m_nameLock;
    std::u16string m_diskName;
};

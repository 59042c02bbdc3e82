#pragma once

#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The jobs the main window runs on the ticked groups of its group list.
enum class GroupJobKind { Backup, Delete, Unlock, Repair, Kml };

// The main window's group job: whether one runs, the group records the library reads while it
// runs, which kind of job was asked for, the progress bar's count and the rows whose locked
// mark goes once the job has succeeded. Free of any window.
class GroupJobState {
public:
    static constexpr int kFullBar = 100;

    bool Running() const { return m_bJobRunning; }
    void SetRunning(bool running) { m_bJobRunning = running; }

    // The records handed to the library: they must stay as they are until the job ends.
    const std::vector<JobGroupRecord>& Records() const { return m_pJobGroups; }
    void HandOver(std::vector<JobGroupRecord> records) { m_pJobGroups = std::move(records); }
    void ReleaseRecords() { m_pJobGroups.clear(); }
    // The path of the last group handed over.
    const std::u16string& JobPath() const { return m_strJobPath; }
    void SetJobPath(std::u16string path) { m_strJobPath = std::move(path); }

    // What was asked for: the backup dialog and the job's end read these.
    bool DeleteAsked() const { return m_bJobDelete; }
    bool UnlockAsked() const { return m_bJobUnlock; }
    bool RepairAsked() const { return m_bJobRepaired; }
    bool KmlAsked() const { return m_bJobKml; }
    void AskDelete(bool asked) { m_bJobDelete = asked; }
    void AskUnlock(bool asked) { m_bJobUnlock = asked; }
    void AskRepair(bool asked) { m_bJobRepaired = asked; }
    void AskKml(bool asked) { m_bJobKml = asked; }
    void ClearAsked();

    // The list shows the repairable recordings (Save then repairs rather than backs up).
    bool RepairMode() const { return m_bRepairMode; }
    void SetRepairMode(bool on) { m_bRepairMode = on; }

    // A job over `total` units (seconds or recordings): each progress note advances the bar by
    // one unit's share. A total of nothing leaves the bar where it is.
    void BeginProgress(double total);
    // True once, at the first progress note of a job.
    bool TakeFirstProgress();
    // One progress note: the bar's new position, or none once the count has passed the end.
    std::optional<int> Advance();
    void ResetProgress();
    double Progress() const { return m_dJobProgress; }
    double Step() const { return m_dJobStep; }

    // The recordings (by list index) that the running repair found needing no repair, in the
    // order it reported them, and those it wrote nothing of because their rebuilt index is the
    // one they have; taking them empties the list.
    void NoteNotNeeded(WzRepairUnneeded note)
    {
        (note.why == WzRepairNotNeeded::NothingToWrite ? m_nothingToWrite : m_notNeeded).push_back(note.listIndex);
    }
    std::vector<int> TakeNotNeeded() { return std::exchange(m_notNeeded, {}); }
    std::vector<int> TakeNothingToWrite() { return std::exchange(m_nothingToWrite, {}); }
    // Likewise the recordings it left as they were although they needed a repair, with the reason.
    void NoteNotRepaired(WzRepairRefused refused) { m_notRepaired.push_back(refused); }
    std::vector<WzRepairRefused> TakeNotRepaired() { return std::exchange(m_notRepaired, {}); }
    // What it kept of each recording it repaired, in the order it told them.
    void NoteKept(const WzRepairKept& kept) { m_kept.push_back(kept); }
    std::vector<WzRepairKept> TakeKept() { return std::exchange(m_kept, {}); }
    // A plain progress note. A repair sends one as it begins and one for each recording it
    // repaired; taking whether it repaired any starts the count again.
    void NotePlainStep() { ++m_plainSteps; }
    bool TakeAnyRepaired() { return std::exchange(m_plainSteps, 0) > 1; }

    // The next repair's "done" message is not shown.
    void SuppressRepairMessage() { m_bSuppressRepairMsg = true; }
    // True (and the suppression used up) when the message is not to be shown this time.
    bool TakeRepairMessageSuppressed();

    // The group-list rows whose locked mark the running job removes; they lose it when the job
    // reports success, never before.
    const std::vector<int>& RowsToUnlock() const { return m_unlockRows; }
    void SetRowsToUnlock(std::vector<int> rows) { m_unlockRows = std::move(rows); }

    // The job has ended, well or not: nothing runs, nothing is held for the library.
    void End();

private:
    bool m_bJobRunning = false;
    std::vector<JobGroupRecord> m_pJobGroups;
    std::u16string m_strJobPath;
    bool m_bJobDelete = false;
    bool m_bJobUnlock = false;
    bool m_bJobRepaired = false;
    bool m_bJobKml = false;
    bool m_bRepairMode = false;
    double m_dJobProgress = 0.0;
    double m_dJobStep = 0.0;
    bool m_bJobProgressFirst = false;
    bool m_bSuppressRepairMsg = false;
    std::vector<int> m_unlockRows;
    std::vector<int> m_notNeeded;
    std::vector<int> m_nothingToWrite;
    std::vector<WzRepairRefused> m_notRepaired;
    std::vector<WzRepairKept> m_kept;
    int m_plainSteps = 0;
};

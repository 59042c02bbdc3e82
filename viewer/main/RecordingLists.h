#pragma once

#include "main/RecordTable.h"

#include "controls/ColorListCtrl/ColorListCtrl.h"

#include <cstdint>

// The recordings of the open source as the main window shows them: the table, the current
// recording (its number from 1, the grid's row), the group list's row of it, the change the last
// switch made, and the grid's switches. The rules that are only about these live here.
class RecordingLists {
public:
    // What the last switch made of the current recording.
    enum FileChange : int32_t { kNoChange = 0, kSameFile = 1, kEarlierFile = 2, kLaterFile = 3 };

    const RecordTable& Records() const { return m_pRecords; }
    // A table loaded whole: its first recording becomes current.
    void TakeLoaded(const RecordTable& loaded);
    // Closing or reloading: no table, no current recording, nothing changing.
    void Clear();

    // The index of the last record, -1 while the table reads as empty.
    int32_t LastRecord() const { return m_nLastRecord; }
    void SetLastRecord(int32_t last) { m_nLastRecord = last; }
    bool Empty() const { return m_nLastRecord < 0; }
    // A recording number of the table's, 1 to the last.
    bool HasRecording(int recording) const { return recording >= 1 && recording < m_nLastRecord + 2; }

    int32_t CurFile() const { return m_nCurFile; }
    void SetCurFile(int32_t recording) { m_nCurFile = recording; }
    // A recording by its number from 1, and the current one; none outside the table.
    const RecordEntry* RecordOf(int recording) const;
    const RecordEntry* CurrentRecord() const { return RecordOf(m_nCurFile); }
    // The current recording's frames a second; 0 without one.
    int CurrentFrameRate() const;
    // A broken recording, by its index from 0, which playing and stepping skip.
    bool IsBroken(int recordIndex) const;
    // The group row of a recording (from 1), and of the current one; -1 outside the table.
    int GroupOf(int recording) const;
    int CurrentGroup() const { return GroupOf(m_nCurFile); }
    // The index of a group's first recording: group 0 starts the table, every further group
    // starts at a record that carries a group mark.
    int FirstRecordOfGroup(int group) const;

    // Recording n becomes current; the change notes whether it is the same, an earlier or a
    // later one. Nothing happens without a current recording or for a negative n.
    bool MoveTo(int n);
    int32_t FileChange() const { return m_nFileChange; }
    void SetFileChange(int32_t change) { m_nFileChange = change; }
    // The recording after the current one, past the last the first; the current one when not
    // advancing.
    int NextRecording(bool advance) const;

    int32_t CurListRow() const { return m_nCurListRow; }
    void SetCurListRow(int32_t row) { m_nCurListRow = row; }
    bool GridSelChanging() const { return m_bGridSelChanging; }
    void SetGridSelChanging(bool changing) { m_bGridSelChanging = changing; }
    bool GridRowLayout() const { return m_bGridRowLayout; }
    void SetGridRowLayout(bool rowLayout) { m_bGridRowLayout = rowLayout; }
    bool FirstSelect() const { return m_bFirstSelect; }
    void SetFirstSelect(bool first) { m_bFirstSelect = first; }
    // The row a reload after a group job comes back to.
    int32_t KeepRow() const { return m_nKeepRow; }
    void SetKeepRow(int32_t row) { m_nKeepRow = row; }

    // A group's recordings are no longer locked (after an unlock job succeeded).
    void ClearLockFlags(int group) { m_pRecords.ClearLockFlags(group); }

    // The group list control, bound to the window's list 1034.
    CColorListCtrl& GroupListControl() { return m_listGroups; }
    const CColorListCtrl& GroupListControl() const { return m_listGroups; }

private:
    RecordTable m_pRecords;
    int32_t m_nLastRecord = -1;
    int32_t m_nCurFile = 0;
    int32_t m_nCurListRow = -1;
    int32_t m_nFileChange = kNoChange;
    bool m_bGridSelChanging = false;
    bool m_bGridRowLayout = false;
    bool m_bFirstSelect = false;
    int32_t m_nKeepRow = 0;
    CColorListCtrl m_listGroups;
};

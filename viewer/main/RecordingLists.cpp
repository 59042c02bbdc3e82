/*
 * Keeps the recording table together with the current position in it. Recordings are numbered from
 * 1 and table indices start at 0, so conversions between the two add or subtract 1. Lookups by
 * number go through RecordOf, whose null result the callers turn into a neutral answer.
 */
#include "main/RecordingLists.h"

void RecordingLists::TakeLoaded(const RecordTable& loaded)
{
    m_pRecords = loaded;
    m_nLastRecord = m_pRecords.Count() - 1;
    m_nFileChange = kNoChange;
    m_nCurFile = 1;
}

void RecordingLists::Clear()
{
    m_pRecords.Clear();
    m_nLastRecord = -1;
    m_nCurFile = 0;
    m_nFileChange = kNoChange;
    m_bGridSelChanging = false;
    m_bFirstSelect = false;
}

const RecordEntry* RecordingLists::RecordOf(int recording) const
{
    if (recording < 1 || recording > m_pRecords.Count())
        return nullptr;
    return &m_pRecords[recording - 1];
}

bool RecordingLists::IsBroken(int recordIndex) const
{
    const RecordEntry* record = RecordOf(recordIndex + 1);
    return record && record->repairable == 1;
}

int RecordingLists::CurrentFrameRate() const
{
    const RecordEntry* record = CurrentRecord();
    return record ? record->frameRate : 0;
}

int RecordingLists::GroupOf(int recording) const
{
    const RecordEntry* record = RecordOf(recording);
    return record ? record->group : -1;
}

int RecordingLists::FirstRecordOfGroup(int group) const
{
    int remaining = group;
    // Counts group marks down: for group 2 with marks at indices 3 and 7, remaining falls to 1 at
    // 3 and to 0 at 7, so 7 is returned. Group 0, or one past the last mark, gives 0.
    for (int index = 0; remaining > 0 && index < m_pRecords.Count(); ++index) {
        if (m_pRecords[index].groupMark != 0 && --remaining == 0)
            return index;
    }
    return 0;
}

bool RecordingLists::MoveTo(int n)
{
    if (m_nCurFile == 0 || n < 0)
        return false;
    m_nFileChange = n == m_nCurFile ? kSameFile : n > m_nCurFile ? kLaterFile : kEarlierFile;
    m_nCurFile = n;
    return true;
}

int RecordingLists::NextRecording(bool advance) const
{
    const int next = advance ? m_nCurFile + 1 : m_nCurFile;
    return next > m_nLastRecord + 1 ? 1 : next;
}

/*
 * Turns the checkmarks of the list into runs of table entries for a job. One pass over the rows
 * either opens a group or lengthens the last one, so the groups come out in row order and none is
 * empty.
 */
#include "dialogs/backup/BackupGroups.h"

#include <cstddef>

namespace {

// Whether the row continues the group of the row before it.
bool JoinsPrevious(const std::vector<BackupRecording>& recordings, const std::vector<BackupRow>& rows,
                   const std::vector<bool>& checked, size_t row)
{
    if (row == 0 || !checked[row - 1])
        return false;
    const int entry = rows[row].entry;
    const int previous = rows[row - 1].entry;
    return entry == previous + 1 && recordings[entry].group == recordings[previous].group;
}

}  // namespace

BackupChoice GroupCheckedRows(const std::vector<BackupRecording>& recordings, const std::vector<BackupRow>& rows,
                              const std::vector<bool>& checked, BackupMode mode, int keepRow)
{
    BackupChoice choice;
    for (size_t row = 0; row < rows.size() && row < checked.size(); ++row) {
        if (!checked[row])
            continue;
        const int entry = rows[row].entry;
        const bool repair = mode == BackupMode::Repair;
        // Entries 4, 5 and 7 of one group, checked in adjoining rows, give two groups, 4 with
        // count 2 and 7 with count 1, because a group can only describe unbroken entries. With
        // keepRow 5 the count below ends at 2.
        if (repair || choice.groups.empty() || !JoinsPrevious(recordings, rows, checked, row)) {
            BackupGroup group;
            group.first = entry;
            group.tableIndex = repair ? entry : 0;
            group.group = recordings[entry].group;
            choice.groups.push_back(group);
        }
        ++choice.groups.back().count;
        if (entry <= keepRow)
            ++choice.chosenAtOrBeforeKeep;
    }
    return choice;
}

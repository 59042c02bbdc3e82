#pragma once

#include "dialogs/backup/BackupHost.h"
#include "dialogs/backup/BackupRows.h"

#include <vector>

// The groups of a job over the checked rows of the backup dialog's list, in row order.
struct BackupChoice {
    std::vector<BackupGroup> groups;
    int chosenAtOrBeforeKeep = 0;  // chosen recordings at or before the main window's kept row
};

// A repair mends each checked recording on its own: one group per checked row. The other jobs
// join checked rows into one group while they follow each other in the list and in the table
// and share their group number.
BackupChoice GroupCheckedRows(const std::vector<BackupRecording>& recordings, const std::vector<BackupRow>& rows,
                              const std::vector<bool>& checked, BackupMode mode, int keepRow);

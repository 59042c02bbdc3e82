#pragma once

#include <string>
#include <vector>

// The jobs the backup and export dialog chooses recordings for.
enum class BackupMode { Backup, Repair, Delete, Unlock, Kml };

// One recording of the main window's recording table as the backup dialog lists it.
struct BackupRecording {
    std::u16string start;  // local time "%Y/%m/%d %H:%M:%S"
    std::u16string end;
    int group = 0;  // from 0
    bool locked = false;
    bool repairable = false;
    double sizeMiB = 0.0;
};

// One row of the dialog's recording list: the table entry it stands for and what it shows.
struct BackupRow {
    int entry = 0;
    std::u16string id;
    std::u16string start;
    std::u16string end;
    int image = 0;  // 0 an ordinary recording, 1 a locked one
};

// Which recordings the list shows: those the job starts with (an unlock's are the selected
// group's locked ones, the others' the selected group's), the selected group's, or all of them.
enum class BackupListing { ForJob, Group, All };

// The rows the list shows. A repair lists every repairable recording, whatever the listing (ids
// "%d" by group, no end time). Other ids are "%02d-%03d": group number + 1 and the running number
// within the group, from 1.
std::vector<BackupRow> ListBackupRows(const std::vector<BackupRecording>& recordings, BackupMode mode,
                                      int selectedGroup, BackupListing listing);

// The size label for the checked rows' sizes: "%d  MB" for a total, "?   MB" when nothing is
// checked or a repair's size is unknown (any checked repair row), "1  MB" for checked rows of no
// size.
std::u16string SizeLabelText(BackupMode mode, const std::vector<double>& checkedSizes);

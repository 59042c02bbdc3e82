#pragma once

#include "dialogs/backup/BackupRows.h"

#include "base/WZPlayLib.h"

#include "platform/gfx/GdiHandles.h"

#include <vector>

// One group of a group job as the backup dialog chooses it: recordings first .. first + count - 1
// of the main window's recording table. A repair names the one recording it mends as its table
// index; the other jobs leave it 0.
struct BackupGroup {
    int first = 0;
    int count = 0;
    int tableIndex = 0;
    int group = 0;  // the recordings' group number (the row of the main window's group list)
};

// What the backup and export dialog reads of the main window and asks of it.
class BackupHost {
public:
    virtual ~BackupHost() = default;

    // The job the dialog chooses recordings for, from the main window's job flags.
    virtual BackupMode Mode() const = 0;
    // The main window's recording table, in table order.
    virtual std::vector<BackupRecording> Recordings() const = 0;
    // The group chosen in the main window's group list; -1 for none.
    virtual int SelectedGroup() const = 0;
    // The recording the main window shows again after a delete (0-based table index).
    virtual int KeepRow() const = 0;
    virtual void SetKeepRow(int row) = 0;
    // The main window's dialog font and its small font (lists and read-outs).
    virtual platform::HFONT DialogFont() const = 0;
    virtual platform::HFONT SmallFont() const = 0;
    // Starts one library job of the dialog's mode over the groups; false when it did not start
    // (the main window told the user why, and left its job state).
    virtual bool RunGroupJob(const std::vector<BackupGroup>& groups) = 0;
    // The segments of the open card's GPS log, in the log's order; none for other sources.
    virtual std::vector<GPSLOG_LIST> GpsLogSegments() = 0;
    // Starts the GPS-log export of the segments into the output folder; false when it did not
    // start (the main window told the user why).
    virtual bool ExportGpsLog(const std::vector<GPSLOG_LIST>& segments) = 0;
    // The dialog ended without starting a job: the delete, unlock and KML requests are dropped.
    virtual void DropJobRequests() = 0;
};

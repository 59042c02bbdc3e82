/*
 * Declares the adapter through which the backup dialog reads and commands the main window. It
 * holds only a reference, so the window must outlive it, and the modes, rows and fonts it reports
 * stay the window's own.
 */
#pragma once

#include "dialogs/backup/BackupHost.h"

class CWZPLAYDlg;

// The main window as the backup and export dialog sees it.
class MainBackupHost final : public BackupHost {
public:
    explicit MainBackupHost(CWZPLAYDlg& window) : m_window(window) {}

    BackupMode Mode() const override;
    std::vector<BackupRecording> Recordings() const override;
    int SelectedGroup() const override;
    int KeepRow() const override;
    void SetKeepRow(int row) override;
    platform::HFONT DialogFont() const override;
    platform::HFONT SmallFont() const override;
    bool RunGroupJob(const std::vector<BackupGroup>& groups) override;
    std::vector<GPSLOG_LIST> GpsLogSegments() override;
    bool ExportGpsLog(const std::vector<GPSLOG_LIST>& segments) override;
    void DropJobRequests() override;

private:
    CWZPLAYDlg& m_window;
};

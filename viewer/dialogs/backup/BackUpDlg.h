#pragma once

#include "dialogs/backup/BackupHost.h"
#include "dialogs/backup/BackupRows.h"

#include "controls/ColorListCtrl/ColorListCtrl.h"
#include "controls/VxSkin/VxSkinDialog.h"

#include "platform/gfx/ImageList.h"

#include <memory>
#include <vector>

class ViewerApp;

namespace platform {
class ListViewControl;
}  // namespace platform

// The backup and export dialog: the user checks recordings of the main window's recording table
// for one group job (backup, repair, delete, unlock or KML output). It only chooses: its action
// button turns the checked rows into groups and has the main window start the job, then ends.
class CBackUpDlg : public CVxSkinDialog {
public:
    static constexpr int kTemplateId = 186;
    enum ControlId : int {
        kRecordingList = 1019,
        kSelectAll = 1020,
        kGpsLogList = 1022,
        kShowAll = 1032,
        kSizeLabel = 1034,
        kAction = 1003,
        kChannelGroup = 1131,
        kChannel1 = 1094,
        kChannel2 = 1129,
        kChannelBoth = 1130,
        kVideoListRadio = 1137,
        kGpsLogRadio = 1138,
        kFormatCombo = 1049,
        kSelectButton = 1005,
        kProgress = 1061,
    };

    CBackUpDlg(const ViewerApp& app, BackupHost& host);
    // Without a job started the main window's delete, unlock and KML requests are dropped.
    ~CBackUpDlg() override;

    // The window classes of the dialog's own controls.
    static bool RegisterWindowClasses();

    BackupMode Mode() const { return m_mode; }
    platform::ListViewControl* RecordingList() const;
    bool JobStarted() const { return m_jobStarted; }

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, platform::HWND control) override;

private:
    void SetUpHiddenControls();
    void SetFixedTexts();
    void SetModeTexts();
    void SetUpList();
    void SetUpGpsLogList();
    bool RefuseWithoutGroup();
    void FillList(BackupListing listing);
    void ApplyFonts();
    void OnSelectAll();
    void OnShowAll();
    void OnListKind(bool gpsLogs);
    void OnFormatChange();
    void UpdateSizeLabel();
    std::vector<bool> CheckedRows() const;
    bool ConfirmProtected() const;
    void OnAction();
    void ExportCheckedDays();

    const ViewerApp& m_app;
    BackupHost& m_host;
    BackupMode m_mode = BackupMode::Backup;
    std::vector<BackupRecording> m_recordings;
    std::vector<BackupRow> m_rows;
    CColorListCtrl m_list;
    CColorListCtrl m_gpsLogList;
    std::unique_ptr<platform::ImageList> m_images;
    std::vector<GPSLOG_LIST> m_gpsLog;
    bool m_allSelected = false;
    bool m_jobStarted = false;
};

#pragma once

#include "dialogs/toolbox/ToolBoxHost.h"

class CWZPLAYDlg;

// The ToolBox's view of the main window: its library and controller, its card password and
// drives, its map choice, its font, its Save command in repair mode, its backup folder, its
// about box and its texts.
class MainToolBoxHost final : public ToolBoxHost {
public:
    explicit MainToolBoxHost(CWZPLAYDlg& window) : m_window(window) {}

    platform::HWND Window() const override;
    const LibraryExportTable& Library() const override;
    WZCtrl* Controller() const override;
    std::u16string CardPassword() const override;
    std::vector<driver> Drives() const override;
    void KeepOneDrive(const std::u16string& root) override;
    int MapSelect() const override;
    platform::HFONT Font() const override;
    void SetRepairMode(bool on) override;
    void RunSaveCommand() override;
    void SetFolderChosen(bool chosen) override;
    bool ReadBackupFolder() override;
    void PostAbout() override;
    void ReloadTexts() override;
    GEventSwitches EventSwitches() const override;
    void SetEventSwitches(const GEventSwitches& switches) override;
    int PlayPosition() const override;
    void SyncViewsToPosition(int frame) override;
    void InvalidateGraph() override;
    void RefreshEventPoints(bool resetLine, bool freePos, bool createLine, bool reloadGps) override;
    void ShowMapView(int show) override;
    void SetMapSelect(int choice) override;
    void SetMapShowInfo(int value) override;
    void CloseSource() override;
    void PostOpenCommand() override;
    void ExitProgram() override;

private:
    CWZPLAYDlg& m_window;
};

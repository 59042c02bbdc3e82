#pragma once

#include "gsensor/GEventSwitches.h"
#include "app/LibraryExportTable.h"
#include "dialogs/SourceRecords.h"

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/UiTypes.h"

#include <string>
#include <vector>

// What the ToolBox reads of the main window and asks of it. The ToolBox lives in the dialogs
// library, below the main window, so it reaches the window only through this interface.
class ToolBoxHost {
public:
    virtual ~ToolBoxHost() = default;

    // The main window: the owner of the ToolBox and of its boxes and choosers.
    virtual platform::HWND Window() const = 0;
    // The library and the main window's first controller, the controller of every card call.
    virtual const LibraryExportTable& Library() const = 0;
    virtual WZCtrl* Controller() const = 0;
    // The card password text the main window holds.
    virtual std::u16string CardPassword() const = 0;
    // The main window's remembered drives; the ToolBox leaves exactly one behind, its drive
    // choice's text (empty when it listed none).
    virtual std::vector<driver> Drives() const = 0;
    virtual void KeepOneDrive(const std::u16string& root) = 0;
    // The map the main window shows: 0 the web map, 1 the other one.
    virtual int MapSelect() const = 0;
    // The main window's font, which the ToolBox's controls take.
    virtual platform::HFONT Font() const = 0;
    // Repair mode: while it is on, the Save command lists the recordings that can be repaired.
    virtual void SetRepairMode(bool on) = 0;
    virtual void RunSaveCommand() = 0;
    // The backup folder: whether the person chose one the last time they were asked, and the
    // main window's reading of the folder stored (true when it names a usable folder).
    virtual void SetFolderChosen(bool chosen) = 0;
    virtual bool ReadBackupFolder() = 0;
    // Asks the main window to show its about box (it stays open behind the ToolBox).
    virtual void PostAbout() = 0;
    // The UI language changed: the main window loads its texts again.
    virtual void ReloadTexts() = 0;

    // The event switches and thresholds the graph and the map's event points follow.
    virtual GEventSwitches EventSwitches() const = 0;
    virtual void SetEventSwitches(const GEventSwitches& switches) = 0;
    // The frame the main window shows; the graph's cursor and the map moved to a frame.
    virtual int PlayPosition() const = 0;
    virtual void SyncViewsToPosition(int frame) = 0;
    // Repaints the graph while it is open.
    virtual void InvalidateGraph() = 0;
    // Builds the current recording's event points again for the graph and the map.
    virtual void RefreshEventPoints(bool resetLine, bool freePos, bool createLine, bool reloadGps) = 0;
    // The map view shown (5) or hidden (0), the map chosen, the map's information shown (5) or
    // not (0).
    virtual void ShowMapView(int show) = 0;
    virtual void SetMapSelect(int choice) = 0;
    virtual void SetMapShowInfo(int value) = 0;
    // Closes the main window's open source before a card tool rewrites the card under it.
    virtual void CloseSource() = 0;
    // The card took a new password: once the ToolBox has ended, the main window runs its Open
    // command, so that the person opens the card again with it.
    virtual void PostOpenCommand() = 0;
    // The card was rewritten: the main window ends, and with it the program, once the ToolBox
    // has ended.
    virtual void ExitProgram() = 0;
};

/*
 * Carries the ToolBox's questions and orders to the main window and the parts it owns: source,
 * views, jobs and playback. Settings and queries are direct calls, while commands go through the
 * window's message handling as if a button had been pressed. Save is sent and finishes before the
 * call returns; opening, exit and the about box are posted and run later from the message queue.
 */
#include "main/MainToolBoxHost.h"

#include "main/WZPLAYDlg.h"

#include "platform/controls/Button.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowFont.h"

platform::HWND MainToolBoxHost::Window() const
{
    return m_window.Handle();
}

const LibraryExportTable& MainToolBoxHost::Library() const
{
    return m_window.Library();
}

WZCtrl* MainToolBoxHost::Controller() const
{
    return m_window.Source().FirstController();
}

std::u16string MainToolBoxHost::CardPassword() const
{
    return m_window.Source().Password();
}

std::vector<driver> MainToolBoxHost::Drives() const
{
    return m_window.Source().Drivers();
}

void MainToolBoxHost::KeepOneDrive(const std::u16string& root)
{
    // Replaces the whole drive list with a single record made from the root, whatever number it
    // held before.
    m_window.Source().Choice().m_vecDriver.assign(1, DriverRecord(root));
}

int MainToolBoxHost::MapSelect() const
{
    return m_window.Views().MapSelect();
}

platform::HFONT MainToolBoxHost::Font() const
{
    // The font is the one the window itself reports, not the window's DialogFont or SmallFont used
    // by the backup dialog.
    return platform::GetWindowFont(m_window.Handle());
}

void MainToolBoxHost::SetRepairMode(bool on)
{
    m_window.Jobs().SetRepairMode(on);
}

void MainToolBoxHost::RunSaveCommand()
{
    // Sent, so the handler has returned before the ToolBox goes on. Repair mode has to be set
    // beforehand, since the backup dialog's mode is worked out from it.
    platform::SendMessage(m_window.Handle(), platform::WM_COMMAND,
                          platform::MakeCommandWParam(CWZPLAYDlg::kSaveButton, platform::BN_CLICKED), 0);
}

void MainToolBoxHost::SetFolderChosen(bool chosen)
{
    // Kept in the same choice record as the drive list that KeepOneDrive replaces; neither call
    // changes the other's part.
    m_window.Source().Choice().m_bFolderChosen = chosen;
}

bool MainToolBoxHost::ReadBackupFolder()
{
    return m_window.Get_FolderPath();
}

void MainToolBoxHost::PostAbout()
{
    // Goes out as a system command, not as WM_COMMAND like the button presses, and returns before
    // the about box is shown.
    platform::PostMessage(m_window.Handle(), platform::WM_SYSCOMMAND, CWZPLAYDlg::kAboutCommand, 0);
}

// Posted: the ToolBox's modal run and the main window's reading of its card flag end first.
void MainToolBoxHost::ExitProgram()
{
    platform::PostMessage(m_window.Handle(), platform::WM_COMMAND,
                          platform::MakeCommandWParam(CWZPLAYDlg::kExitButton, platform::BN_CLICKED), 0);
}

// The list, the captions, the tooltips and the grid in the language just chosen.
void MainToolBoxHost::ReloadTexts()
{
    m_window.ReloadGroupListTexts();
    m_window.UpdateUiTexts();
    m_window.SetGridDate();
}

GEventSwitches MainToolBoxHost::EventSwitches() const
{
    return m_window.EventSwitches();
}

void MainToolBoxHost::SetEventSwitches(const GEventSwitches& switches)
{
    m_window.SetEventSwitches(switches);
}

int MainToolBoxHost::PlayPosition() const
{
    return m_window.Playback().PlayPos();
}

void MainToolBoxHost::SyncViewsToPosition(int frame)
{
    m_window.SyncViewsToPosition(frame);
}

void MainToolBoxHost::InvalidateGraph()
{
    m_window.InvalidateGraph();
}

void MainToolBoxHost::RefreshEventPoints(bool resetLine, bool freePos, bool createLine, bool reloadGps)
{
    // The four flags are passed on in the same order; being all bool, a swapped pair would still
    // compile.
    m_window.ClearCrashPos(resetLine, freePos, createLine, reloadGps);
}

void MainToolBoxHost::ShowMapView(int show)
{
    // The ToolBox chooses only the first argument; the second is always 0 from here.
    m_window.ShowMapView(show, 0);
}

void MainToolBoxHost::SetMapSelect(int choice)
{
    m_window.SetMapSelect(choice);
}

void MainToolBoxHost::SetMapShowInfo(int value)
{
    m_window.SetMapShowInfo(value);
}

// While the source closes, the GPS messages it still sends are not shown.
void MainToolBoxHost::CloseSource()
{
    m_window.Source().SetOpening(true);
    m_window.CloseSource();
    // The flag ends as false whatever it was before, so this must not be called in the middle of
    // an opening that still relies on it.
    m_window.Source().SetOpening(false);
}

// Posted: the command runs once the ToolBox's modal loop has ended.
void MainToolBoxHost::PostOpenCommand()
{
    platform::PostMessage(m_window.Handle(), platform::WM_COMMAND,
                          platform::MakeCommandWParam(CWZPLAYDlg::kOpenButton, platform::BN_CLICKED), 0);
}

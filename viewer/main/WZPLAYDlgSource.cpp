/*
 * Opens a recording source for the main window (a single file, a list of paths or a card) and
 * closes it again. OpenSource closes what is open, lets the person choose, loads the choice into
 * the player and reads its records on another thread behind a wait dialog. A load step that fails
 * tells the person why and runs the disk-changed handling. CloseSource takes the player, lists,
 * map and panels back to the state without a source. The steps share m_source, which carries the
 * kind, password and file count from one to the next, so their order matters.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "dialogs/CardPasswordPrompt.h"
#include "main/GroupListMessages.h"
#include "gsensor/InfoView.h"
#include "dialogs/PasswordChecks.h"
#include "dialogs/SourceDialog.h"
#include "main/StartupCardReason.h"
#include "main/TimeZoneOffset.h"
#include "main/UnopenedPaths.h"
#include "app/ViewerApp.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "app/LangStrings.h"
#include "controls/WaitDialog/WaitDialog.h"

#include "platform/controls/ToolTip.h"
#include "platform/core/RawDevice.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowStyles.h"

#include <ctime>
#include <set>

using namespace platform;

namespace {

using namespace MainString;

constexpr int kWaitTotal = 100;
constexpr int kWaitWidth = 450;
constexpr int kWaitHeight = 200;

// The wait dialog at its size, centred on the main window.
void PlaceWaitDialog(HWND wait, HWND main)
{
    Rect frame;
    GetWindowRect(main, &frame);
    // A main window at left 100 and 1000 wide gives 100 + (1000 - 450) / 2 = 375. One narrower
    // than the dialog gives a negative offset, and the dialog then stands out equally on both
    // sides.
    const int left = frame.left + (frame.Width() - kWaitWidth) / 2;
    const int top = frame.top + (frame.Height() - kWaitHeight) / 2;
    MoveWindow(wait, left, top, kWaitWidth, kWaitHeight, true);
}

// The paths of the recordings the player's list holds.
std::set<std::u16string> LoadedPaths(const LibraryExportTable& lib, MediaPlayCtrl* player)
{
    std::set<std::u16string> paths;
    int32_t index = 0;
    // Records without a path are passed over, and the set keeps one copy of a path that several
    // records share. The index is filled in by the call and not used here.
    for (const WZFileInfo* record = lib.WZ_Media_GetFirstRecord_IF(player, &index); record;
         record = lib.WZ_Media_GetNextRecord_IF(player, record))
        if (record->path)
            paths.insert(record->path);
    return paths;
}

}  // namespace

// Expects a root that starts with its drive letter. An empty root or a first character outside
// ASCII is turned away before the cast to char, which would otherwise cut the character down to
// some other letter.
void CWZPLAYDlg::WriteCardTimeZone(const std::u16string& root)
{
    // A card kept as evidence behind a write blocker, or as a read-only image, opens and plays
    // as it is: nothing is written to it.
    if (root.empty() || root[0] >= 0x80 || RawDevice::IsReadOnlyCard(static_cast<char>(root[0])))
        return;
    // The offset is the one in force at this moment, not the one at the time of a recording.
    m_lib.WZ_TimeZoneSetting_IF(m_source.FirstController(), root.c_str(), UtcOffsetHours(std::time(nullptr)));
}

// Calls the disk-changed handler directly instead of posting a message, so its work is done when
// this returns and the failed load can simply return false afterwards.
void CWZPLAYDlg::RunDiskChanged()
{
    OnWzDiskChanged(reinterpret_cast<WPARAM>(m_source.FirstController()), 0);
}

// The text comes from the ticks and group totals as they stand at the call, so this has to run
// again after either changes.
void CWZPLAYDlg::RefreshSizeCaption()
{
    m_selectAll.UpdateCaption(Handle(), GetCheckedSizeText(), kSizeCaptionX, kSizeCaptionY, m_viewState.ViewMode());
}

void CWZPLAYDlg::ShowWarning(uint32_t id)
{
    MessageBox(Handle(), m_app.LoadLangString(id), m_app.LoadLangString(kWarningCaption), MB_ICONEXCLAMATION);
}

// Tells whether the result meant a damaged card and was reported. A message id of 0 means it did
// not, and the caller goes on to other causes.
bool CWZPLAYDlg::ShowDamagedCard(int32_t result, char16_t letter)
{
    const uint32_t damaged = DamagedCardMessage(result);
    if (damaged != 0)
        MessageBox(Handle(), NameDrive(m_app.LoadLangString(damaged), letter), m_app.LoadLangString(kWarningCaption),
                   MB_ICONEXCLAMATION);
    return damaged != 0;
}

// Damage is looked for first, then the negative results from kDiskInitNotOpened up to -1, then
// denied access. With reportOthers false a result outside these passes in silence, which is how
// the start-up opening calls it. A blank stands in for the letter when there is no root.
void CWZPLAYDlg::ShowCardOpenFailure(int32_t result, bool reportOthers)
{
    const std::u16string root = m_source.FirstDriverRoot();
    const char16_t letter = root.empty() ? u' ' : root[0];
    if (ShowDamagedCard(result, letter))
        return;
    if (result < 0 && result >= kDiskInitNotOpened) {
        m_app.DoMessageBox(NameDrive(m_app.LoadLangString(kCheckDisk), letter), MB_ICONEXCLAMATION);
    } else if (result == kDiskInitAccessDenied) {
        ShowWarning(kNoPrivilege);
    } else if (reportOthers) {
        ShowWarning(kDiskNotFormatted);
    }
}

// bSkipDialog leaves out both the password check ahead of the dialog and the dialog itself, and
// loads what m_source already names.
void CWZPLAYDlg::OpenSource(bool bSkipDialog)
{
    CloseSource();
    if (!bSkipDialog)
        PrecheckCardPassword();
    // False comes back just for a dismissed dialog. A load that failed still returns true, so the
    // caption and the time strip are drawn again after it.
    if (!m_source.Loaded() && !ChooseAndLoadSource(bSkipDialog))
        return;
    RefreshSizeCaption();
    if (m_viewState.ViewMode() == 0) {
        WindowDC dc(Handle());
        DrawTimeStrip(dc.Dc());
    }
}

// Tries the present password on the usable drives in turn and stops once one is accepted, so that
// a later drive cannot replace that outcome. The dialog object is not shown here; it serves to
// list the drives.
void CWZPLAYDlg::PrecheckCardPassword()
{
    SourceDialog scan(m_app, m_lib, m_source.Choice(), &m_source.Choice().m_srcChosen);
    scan.RefreshDrives();
    for (const STRUCT_SOURCE& drive : scan.UsableDrives()) {
        m_source.NotePrecheck(CheckCardPassword(m_app, PasswordCheck::Valid, m_lib, m_source.FirstController(),
                                                drive.path, m_source.Password()));
        if (m_source.PasswordOk())
            break;
    }
}

bool CWZPLAYDlg::ChooseAndLoadSource(bool bSkipDialog)
{
    SourceDialog dialog(m_app, m_lib, m_source.Choice(), &m_source.Choice().m_srcChosen);
    m_pMapWrap->SetReady();
    RefreshSizeCaption();
    if (CGridCtrl* grid = Grid())
        grid->SetScrollPos32(SB_VERT, 0, false);
    // A dialog closed without a choice leaves everything closed and skips the final repaint.
    if (!bSkipDialog && dialog.DoModal(Handle()) != IDOK)
        return false;
    // Files on the host get the two sliders; a source of another sort gets the tool box button
    // instead.
    if (m_source.IsHostFiles()) {
        if (CBitmapSlider* slider = PositionSlider())
            slider->Enable(true);
        if (CBitmapSlider* slider = VolumeSlider())
            slider->Enable(true);
    } else {
        EnableWindow(GetDlgItem(kToolBoxButton), true);
    }
    // The player is told the source mode before a file, list or card is loaded into it, in the
    // same order as in OpenCardSource.
    m_lib.WZ_Media_SetMediaSourceMode_IF(m_source.Media(), m_source.SourceMode());
    // A card without a known drive goes straight to the load, which says so.
    if (m_source.Kind() == kKindCard && !m_source.Drivers().empty() && !AcceptCardPasswordForOpening())
        return true;
    // A false return needs no message here: the loader that failed has already shown one and run
    // RunDiskChanged.
    if (LoadSourceList())
        LoadRecordsOnWaitDialog(true);
    return true;
}

// Keeps the answer in m_source as well as returning it, because ReloadGroupListTexts asks for it
// long after the opening. A refusal ends the opening before LoadCard runs.
bool CWZPLAYDlg::AcceptCardPasswordForOpening()
{
    // The prompt asks the card itself whether the typed password opens it.
    if (m_source.NeedsPassword())
        m_source.SetPasswordOk(PromptCardPassword(m_app, m_lib, m_source.Choice()));
    else
        m_source.SetPasswordOk(CheckCardPassword(m_app, PasswordCheck::Verify, m_lib, m_source.FirstController(),
                                                 m_source.FirstDriverRoot(), m_source.Password()));
    return m_source.PasswordOk();
}

// True means the records may be read next. A kind without a loader also gives true and leaves the
// decision to ReadRecordList, which asks whether the source is playable.
bool CWZPLAYDlg::LoadSourceList()
{
    switch (m_source.Kind()) {
    case kKindFile: return LoadSingleFile();
    case kKindList: return LoadPathList();
    case kKindCard: return LoadCard();
    default: return true;
    }
}

bool CWZPLAYDlg::LoadSingleFile()
{
    if (m_lib.WZ_Media_LoadFile_IF(m_source.Media(), m_source.File().c_str()) != 0)
        return true;
    m_app.DoMessageBoxId(kFileNotFound, MB_ICONINFORMATION);
    RunDiskChanged();
    return false;
}

bool CWZPLAYDlg::LoadPathList()
{
    // Set to zero first, so that a carrier that cannot be created counts as nothing loaded.
    m_source.SetFileCount(0);
    if (VectStrComp* carrier = m_lib.VectStrComp_Create()) {
        // The length is passed in bytes and includes the closing null: a path of 5 characters
        // gives (5 + 1) * 2 = 12.
        for (const std::u16string& path : m_source.Files())
            m_lib.VectStrComp_Append(carrier, path.c_str(), static_cast<int32_t>((path.size() + 1) * sizeof(char16_t)));
        m_source.SetFileCount(m_lib.WZ_Media_LoadFileList_IF2(m_source.Media(), carrier));
        m_lib.VectStrComp_Delete(carrier);
    }
    // Whatever was not opened is named with what is wrong with it; the rest opens.
    const std::vector<UnopenedPath> unopened =
        FindUnopenedPaths(m_source.Files(), m_source.FileCount() != 0 ? LoadedPaths(m_lib, m_source.Media())
                                                                      : std::set<std::u16string>());
    // Nothing loaded and no path singled out gives the plain not-found message. Unopened paths are
    // listed otherwise, with an exclamation mark when the rest did load and as information when
    // nothing did. If all paths opened, no message shows.
    if (unopened.empty() && m_source.FileCount() == 0)
        m_app.DoMessageBoxId(kFileNotFound, MB_ICONINFORMATION);
    else if (!unopened.empty())
        m_app.DoMessageBox(UnopenedPathsText([this](uint32_t id) { return m_app.LoadLangString(id); }, unopened,
                                             m_source.FileCount() != 0),
                           m_source.FileCount() != 0 ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
    if (m_source.FileCount() != 0)
        return true;
    RunDiskChanged();
    return false;
}

// Takes the card through initialising, closing the player's previous file and loading the list; a
// step may run only after the one before has succeeded. True means that at least one file was
// found.
bool CWZPLAYDlg::LoadCard()
{
    if (m_source.Drivers().empty()) {
        ShowWarning(kNoRecordings);
        RunDiskChanged();
        return false;
    }
    const std::u16string root = m_source.FirstDriverRoot();
    const int32_t result = m_lib.WZ_DiskSystem_Init_IF(root.c_str(), m_source.Password().c_str());
    if (result != kCardOpened) {
        m_source.ClearLoadText();
        ShowCardOpenFailure(result, true);
        RunDiskChanged();
        return false;
    }
    m_lib.WZ_Media_CloseFile_IF(m_source.Media());
    m_source.SetFileCount(m_lib.WZ_Media_LoadFileList_IF(m_source.Media(), nullptr));
    if (m_source.FileCount() != 0)
        return true;
    // An empty card does not reach LoadRecordsOnWaitDialog, which writes the time zone for a card
    // with recordings, so it is written here.
    WriteCardTimeZone(root);
    ShowWarning(kNoRecordings);
    RunDiskChanged();
    return false;
}

// fromOpenCommand is true on the way from OpenSource. The start-up opening passes false, having
// written the time zone itself in OpenCardSource.
void CWZPLAYDlg::LoadRecordsOnWaitDialog(bool fromOpenCommand)
{
    if (fromOpenCommand) {
        if (m_source.Kind() == kKindCard)
            WriteCardTimeZone(m_source.FirstDriverRoot());
        SetUiState(kUiOpening, 1);
    }
    m_lib.WZ_SetDiskName_IF(m_source.FirstController(), m_source.Device().c_str());
    if (RunRecordLoad())
        SelectFirstRecording(fromOpenCommand);
}

bool CWZPLAYDlg::RunRecordLoad()
{
    // No card tool may start while the records load.
    const HWND toolBox = GetDlgItem(kToolBoxButton);
    // The earlier state is kept and put back, since the button may have been disabled already and
    // the load must not enable it.
    const bool toolBoxEnabled = IsWindowEnabled(toolBox);
    EnableWindow(toolBox, false);
    // The job fills this stack object through a pointer, so it has to outlive wait.Run. The inner
    // block ends the dialog before the button is restored and the rows are shown.
    RecordLoad load{this, {}};
    {
        // Owned by the main window, so that the window manager keeps it above the window that
        // waits for it.
        CWaitDialog wait(Handle(), LangStringsOf(m_app.m_wLangID));
        wait.Run(LoadRecordsJob, &load, kWaitTotal, false);
    }
    EnableWindow(toolBox, toolBoxEnabled);
    // The rows show only once the window takes clicks again: a person who clicks a row as soon
    // as it shows is not ignored by the wait that is still closing.
    if (load.records.result != RecordTable::LoadResult::Loaded)
        return false;
    ShowLoadedRecords(*load.records.table);
    return true;
}

// Puts the player on the first recording, paused, at normal speed. The first-select flag is up
// during the seek and is taken down afterwards for a playable source.
void CWZPLAYDlg::SelectFirstRecording(bool fromOpenCommand)
{
    m_lists.SetFirstSelect(true);
    if (!fromOpenCommand)
        OnBnClickedPlay();
    m_source.MarkLoaded();
    m_playback.ResetSpeed();
    m_lib.WZ_Media_SetSpeed_IF(m_source.Media(), kNormalSpeed);
    if (m_source.IsPlayable()) {
        int32_t index = 0;
        m_lib.WZ_Media_GetFirstRecord_IF(m_source.Media(), &index);
        // SeekToFile counts from 0, so this is the first recording of a list or card. A single
        // file is left where loading put it.
        if (m_source.Kind() != kKindFile)
            SeekToFile(0);
        m_playback.SetPaused(true);
        m_lists.SetFirstSelect(false);
    }
    SetPlayButtonState(m_playback.Paused());
    if (m_source.Kind() == kKindCard)
        SetUiState(kUiCardOpen, 0);
    EnableWindow(GetDlgItem(kGroupList), true);
    EnableWindow(GetDlgItem(kGrid), true);
    // Comes last because it disables the grid while filling it and enables it again only when
    // there are recordings.
    SetGridDate();
}

// Runs on the wait's own thread, so the dialog is moved through RunOnThread on the window's
// thread. The return value is 0 whatever happens; the outcome travels in load->records.
int CWZPLAYDlg::LoadRecordsJob(CWaitDialog* wait)
{
    auto* load = static_cast<RecordLoad*>(wait->GetUserData());
    CWZPLAYDlg* main = load->main;
    LRESULT ignored = 0;
    detail::RunOnThread(
        detail::UiThreadId(),
        [wait, main] {
            PlaceWaitDialog(wait->Handle(), main->Handle());
            return LRESULT{0};
        },
        &ignored);
    main->ReadRecordList(load->records);
    return 0;
}

// Also runs when nothing is open, as OpenSource calls it unconditionally. The order counts: the
// player is closed while m_source still knows that it is playable, and m_lists is cleared before
// SetGridDate, which then draws an empty grid.
void CWZPLAYDlg::CloseSource()
{
    StopSteppingForClose();
    m_selectAll.SetCheck(Handle(), 0);
    // Forgotten before the display is updated, so that the display receives the cleared position
    // and not the last one.
    m_views.ForgetGps();
    UpdateGpsDisplay(m_views.GpsCur());
    MapSwitches& map = m_pMapWrap->Switches();
    map.SetPlaceholder(true);
    map.SetPosShown(false);
    m_pMapWrap->ShowMap();
    Relayout(false);
    if (m_source.IsPlayable())
        ClosePlayerSource();
    m_gsensorKept.Forget();
    m_lib.WZ_Stop_IF(m_source.FirstController());
    m_source.Reset();
    m_lists.Clear();
    InvalidateRect(GetDlgItem(kVideo1), nullptr, true);
    ClearInfoPanelTexts();
    EmptyLists();
    ClearGpsCaption();
    m_playback.SetLastTime(0);
    m_playback.SetPlayPos(0);
    ShowWindow(GetDlgItem(kProgressBar), SW_HIDE);
    EnableWindow(GetDlgItem(kOpenButton), true);
    SetUiState(kUiNoSource, 0);
    SetGridDate();
    if (m_viewState.ViewMode() == 0)
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_gps.Blank();
    SetGpsTextHighlight(false);
}

// Both timers are stopped without asking which one runs. Closing a playable source comes through
// here twice, so the steps have to bear repeating.
void CWZPLAYDlg::StopSteppingForClose()
{
    SetOsdText(u"");
    DrawOsdText();
    m_playback.EndStepping();
    KillTimer(Handle(), kTimerFastStep);
    KillTimer(Handle(), kTimerSlowStep);
}

// Undoes an opening in reverse: the player stops, its file is closed, and then the disk system
// that the file may be read from is released.
void CWZPLAYDlg::ClosePlayerSource()
{
    m_viewState.SetRotated(false);
    m_lib.WZ_Media_SetRotation_IF(m_source.FirstController(), 0);
    RepeatOff();
    // The page can be called once it has reported ready; before that there is no crash position on
    // it to clear.
    if (m_pMapWrap->Switches().PageReady())
        m_pMapWrap->CallPageFunction(MapView::kClearCrashPos);
    StopSteppingForClose();
    m_lib.WZ_Media_Stop_IF(m_source.Media());
    m_lib.WZ_Media_CloseFile_IF(m_source.Media());
    m_lib.WZ_DiskSystem_Release_IF();
    SetPlayButtonState(1);
    // A range of 0 to 1 keeps the two ends apart while no recording supplies a length.
    if (CBitmapSlider* slider = PositionSlider())
        slider->SetRange(0, 1, false);
    m_playback.RestartAtSliderPosition();
    SetPlayPosition(0);
}

void CWZPLAYDlg::ClearInfoPanelTexts()
{
    CInfoView* panel = InfoView();
    if (!panel)
        return;
    panel->ClearTexts();
    InvalidateRect(panel->Handle(), nullptr, true);
}

// Empties the controls alone. The records behind them belong to m_lists, which CloseSource clears
// beforehand.
void CWZPLAYDlg::EmptyLists()
{
    const HWND list = GetDlgItem(kGroupList);
    grouplist::DeleteAll(list);
    SetFocus(list);
    if (CGridCtrl* grid = Grid()) {
        grid->DeleteAllItems();
        grid->Refresh();
    }
}

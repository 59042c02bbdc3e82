#include "WZPLAYDlg.h"
#include "MainStringIds.h"

#include "CardPasswordPrompt.h"
#include "GroupListMessages.h"
#include "InfoView.h"
#include "PasswordChecks.h"
#include "SourceDialog.h"
#include "TimeZoneOffset.h"
#include "UnopenedPaths.h"
#include "ViewerApp.h"

#include "BitmapSlider/BitmapSlider.h"
#include "GridCtrl/GridCtrl.h"
#include "WaitDialog/WaitDialog.h"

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

constexpr int32_t kHostSourceMode = 1;
constexpr int32_t kCardAccessDenied = -8;
constexpr int32_t kCardUnreadableFrom = -2;
constexpr int32_t kCardBadPartitionTable = -3;
constexpr int32_t kCardBadBootSector = -4;
constexpr int32_t kCardBadFileTable = -6;
constexpr int kWaitTotal = 100;
constexpr int kWaitWidth = 450;
constexpr int kWaitHeight = 200;
constexpr char16_t kLoadingText[] = u"Working";

bool IsPlayableKind(char kind)
{
    return kind == CWZPLAYDlg::kKindCard || kind == CWZPLAYDlg::kKindFile || kind == CWZPLAYDlg::kKindList;
}

// The wait dialog at its size, centred on the main window.
void PlaceWaitDialog(HWND wait, HWND main)
{
    Rect frame;
    GetWindowRect(main, &frame);
    const int left = frame.left + (frame.Width() - kWaitWidth) / 2;
    const int top = frame.top + (frame.Height() - kWaitHeight) / 2;
    MoveWindow(wait, left, top, kWaitWidth, kWaitHeight, true);
}

// The message naming the damaged part of a card the reader refused with `result`; 0 for a
// result that is no damage.
uint32_t DamagedCardMessage(int32_t result)
{
    switch (result) {
    case kCardBadPartitionTable: return kDamagedPartitionTable;
    case kCardBadBootSector: return kDamagedBootSector;
    case kCardBadFileTable: return kDamagedFileTable;
    default: return 0;
    }
}

// The paths of the recordings the player's list holds.
std::set<std::u16string> LoadedPaths(const LibraryExportTable& lib, MediaPlayCtrl* player)
{
    std::set<std::u16string> paths;
    int32_t index = 0;
    for (const WZFileInfo* record = lib.WZ_Media_GetFirstRecord_IF(player, &index); record;
         record = lib.WZ_Media_GetNextRecord_IF(player, record))
        if (record->path)
            paths.insert(record->path);
    return paths;
}

}  // namespace

WZCtrl* CWZPLAYDlg::FirstController() const
{
    return m_pSourceSlot.At(0);
}

void CWZPLAYDlg::WriteCardTimeZone(const std::u16string& root)
{
    // A card kept as evidence behind a write blocker, or as a read-only image, opens and plays
    // as it is: nothing is written to it.
    if (root.empty() || root[0] >= 0x80 || RawDevice::IsReadOnlyCard(static_cast<char>(root[0])))
        return;
    m_lib.WZ_TimeZoneSetting_IF(FirstController(), root.c_str(), UtcOffsetHours(std::time(nullptr)));
}

void CWZPLAYDlg::RunDiskChanged()
{
    OnWzDiskChanged(reinterpret_cast<WPARAM>(FirstController()), 0);
}

void CWZPLAYDlg::RefreshSizeCaption()
{
    m_selectAll.UpdateCaption(Handle(), GetCheckedSizeText(), kSizeCaptionX, kSizeCaptionY, m_viewState.ViewMode());
}

void CWZPLAYDlg::ShowWarning(uint32_t id)
{
    MessageBox(Handle(), m_app.LoadLangString(id), m_app.LoadLangString(kWarningCaption), MB_ICONEXCLAMATION);
}

bool CWZPLAYDlg::ShowDamagedCard(int32_t result, char16_t letter)
{
    const uint32_t damaged = DamagedCardMessage(result);
    if (damaged != 0)
        MessageBox(Handle(), NameDrive(m_app.LoadLangString(damaged), letter), m_app.LoadLangString(kWarningCaption),
                   MB_ICONEXCLAMATION);
    return damaged != 0;
}

void CWZPLAYDlg::ShowCardOpenFailure(int32_t result, bool reportOthers)
{
    const char16_t letter = m_vecDriver.empty() ? u' ' : m_vecDriver.front().path[0];
    if (ShowDamagedCard(result, letter))
        return;
    if (result < 0 && result >= kCardUnreadableFrom) {
        m_app.DoMessageBox(NameDrive(m_app.LoadLangString(kCheckDisk), letter), MB_ICONEXCLAMATION);
    } else if (result == kCardAccessDenied) {
        ShowWarning(kNoPrivilege);
    } else if (reportOthers) {
        ShowWarning(kDiskNotFormatted);
    }
}

void CWZPLAYDlg::OpenSource(bool bSkipDialog)
{
    CloseSource();
    if (!bSkipDialog)
        PrecheckCardPassword();
    if (m_strLoadText.empty() && !ChooseAndLoadSource(bSkipDialog))
        return;
    RefreshSizeCaption();
    if (m_viewState.ViewMode() == 0) {
        WindowDC dc(Handle());
        DrawTimeStrip(dc.Dc());
    }
}

void CWZPLAYDlg::PrecheckCardPassword()
{
    SourceDialog scan(m_app, m_lib, m_source, &m_srcChosen);
    scan.RefreshDrives();
    for (const STRUCT_SOURCE& drive : scan.UsableDrives()) {
        m_bPasswordOk =
            CheckCardPassword(m_app, PasswordCheck::Valid, m_lib, FirstController(), drive.path, m_strPassword);
        m_source.m_bNeedPassword = !m_bPasswordOk;
        if (m_bPasswordOk)
            break;
    }
}

bool CWZPLAYDlg::ChooseAndLoadSource(bool bSkipDialog)
{
    SourceDialog dialog(m_app, m_lib, m_source, &m_srcChosen);
    m_pMapWrap->SetReady();
    RefreshSizeCaption();
    if (CGridCtrl* grid = Grid())
        grid->SetScrollPos32(SB_VERT, 0, false);
    // A dialog closed without a choice leaves everything closed and skips the final repaint.
    if (!bSkipDialog && dialog.DoModal(Handle()) != IDOK)
        return false;
    const bool hostFiles = m_cSourceKind == kKindList || m_cSourceKind == kKindFile;
    if (hostFiles) {
        if (CBitmapSlider* slider = PositionSlider())
            slider->Enable(true);
        if (CBitmapSlider* slider = VolumeSlider())
            slider->Enable(true);
    } else {
        EnableWindow(GetDlgItem(kToolBoxButton), true);
    }
    m_lib.WZ_Media_SetMediaSourceMode_IF(m_pMedia, hostFiles ? kHostSourceMode : kCardSourceMode);
    // A card without a known drive goes straight to the load, which says so.
    if (m_cSourceKind == kKindCard && !m_vecDriver.empty() && !AcceptCardPasswordForOpening())
        return true;
    if (LoadSourceList())
        LoadRecordsOnWaitDialog(true);
    return true;
}

bool CWZPLAYDlg::AcceptCardPasswordForOpening()
{
    // The prompt asks the card itself whether the typed password opens it.
    if (m_source.m_bNeedPassword)
        m_bPasswordOk = PromptCardPassword(m_app, m_lib, m_source);
    else
        m_bPasswordOk = CheckCardPassword(m_app, PasswordCheck::Verify, m_lib, FirstController(),
                                          m_vecDriver.front().path, m_strPassword);
    return m_bPasswordOk != 0;
}

bool CWZPLAYDlg::LoadSourceList()
{
    switch (m_cSourceKind) {
    case kKindFile: return LoadSingleFile();
    case kKindList: return LoadPathList();
    case kKindCard: return LoadCard();
    default: return true;
    }
}

bool CWZPLAYDlg::LoadSingleFile()
{
    if (m_lib.WZ_Media_LoadFile_IF(m_pMedia, m_strFile.c_str()) != 0)
        return true;
    m_app.DoMessageBoxId(kFileNotFound, MB_ICONINFORMATION);
    RunDiskChanged();
    return false;
}

bool CWZPLAYDlg::LoadPathList()
{
    m_nFileCount = 0;
    if (VectStrComp* carrier = m_lib.VectStrComp_Create()) {
        for (const std::u16string& path : m_vecFiles)
            m_lib.VectStrComp_Append(carrier, path.c_str(), static_cast<int32_t>((path.size() + 1) * sizeof(char16_t)));
        m_nFileCount = m_lib.WZ_Media_LoadFileList_IF2(m_pMedia, carrier);
        m_lib.VectStrComp_Delete(carrier);
    }
    // Whatever was not opened is named with what is wrong with it; the rest opens.
    const std::vector<UnopenedPath> unopened =
        FindUnopenedPaths(m_vecFiles, m_nFileCount != 0 ? LoadedPaths(m_lib, m_pMedia) : std::set<std::u16string>());
    if (unopened.empty() && m_nFileCount == 0)
        m_app.DoMessageBoxId(kFileNotFound, MB_ICONINFORMATION);
    else if (!unopened.empty())
        m_app.DoMessageBox(
            UnopenedPathsText([this](uint32_t id) { return m_app.LoadLangString(id); }, unopened, m_nFileCount != 0),
            m_nFileCount != 0 ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
    if (m_nFileCount != 0)
        return true;
    RunDiskChanged();
    return false;
}

bool CWZPLAYDlg::LoadCard()
{
    if (m_vecDriver.empty()) {
        ShowWarning(kNoRecordings);
        RunDiskChanged();
        return false;
    }
    const std::u16string root = m_vecDriver.front().path;
    const int32_t result = m_lib.WZ_DiskSystem_Init_IF(root.c_str(), m_strPassword.c_str());
    if (result != kCardOpened) {
        m_strLoadText.clear();
        ShowCardOpenFailure(result, true);
        RunDiskChanged();
        return false;
    }
    m_lib.WZ_Media_CloseFile_IF(m_pMedia);
    m_nFileCount = m_lib.WZ_Media_LoadFileList_IF(m_pMedia, nullptr);
    if (m_nFileCount != 0)
        return true;
    WriteCardTimeZone(root);
    ShowWarning(kNoRecordings);
    RunDiskChanged();
    return false;
}

void CWZPLAYDlg::LoadRecordsOnWaitDialog(bool fromOpenCommand)
{
    if (fromOpenCommand) {
        if (m_cSourceKind == kKindCard)
            WriteCardTimeZone(m_vecDriver.front().path);
        SetUiState(kUiOpening, 1);
    }
    m_lib.WZ_SetDiskName_IF(FirstController(), m_strDevice.c_str());
    if (RunRecordLoad())
        SelectFirstRecording(fromOpenCommand);
}

bool CWZPLAYDlg::RunRecordLoad()
{
    // No card tool may start while the records load.
    const HWND toolBox = GetDlgItem(kToolBoxButton);
    const bool toolBoxEnabled = IsWindowEnabled(toolBox);
    EnableWindow(toolBox, false);
    bool loaded;
    {
        CWaitDialog wait(nullptr, m_app.m_wLangID);
        loaded = wait.Run(LoadRecordsJob, this, kWaitTotal, false) != 0;
    }
    EnableWindow(toolBox, toolBoxEnabled);
    return loaded;
}

void CWZPLAYDlg::SelectFirstRecording(bool fromOpenCommand)
{
    m_bFirstSelect = 1;
    if (!fromOpenCommand)
        OnBnClickedPlay();
    m_strLoadText = kLoadingText;
    m_playback.ResetSpeed();
    m_lib.WZ_Media_SetSpeed_IF(m_pMedia, kNormalSpeed);
    if (::IsPlayableKind(m_cSourceKind)) {
        int32_t index = 0;
        m_lib.WZ_Media_GetFirstRecord_IF(m_pMedia, &index);
        if (m_cSourceKind != kKindFile)
            SeekToFile(0);
        m_playback.SetPaused(true);
        m_bFirstSelect = 0;
    }
    SetPlayButtonState(m_playback.Paused());
    if (m_cSourceKind == kKindCard)
        SetUiState(kUiCardOpen, 0);
    EnableWindow(GetDlgItem(kGroupList), true);
    EnableWindow(GetDlgItem(kGrid), true);
    SetGridDate();
}

int CWZPLAYDlg::LoadRecordsJob(CWaitDialog* wait)
{
    auto* main = static_cast<CWZPLAYDlg*>(wait->GetUserData());
    LRESULT ignored = 0;
    detail::RunOnThread(
        detail::UiThreadId(),
        [wait, main] {
            PlaceWaitDialog(wait->Handle(), main->Handle());
            return LRESULT{0};
        },
        &ignored);
    wait->SetResult(main->LoadRecordList(main->m_strLoadText));
    return 0;
}

void CWZPLAYDlg::CloseSource()
{
    StopSteppingForClose();
    m_selectAll.SetCheck(Handle(), 0);
    m_gpsCur = kNoGpsFix;
    m_features->UpdateGpsDisplay(m_gpsCur);
    MapSwitches& map = m_pMapWrap->Switches();
    map.m_bPlaceholder = true;
    map.m_bPosShown = false;
    m_pMapWrap->ShowMap();
    Relayout();
    if (::IsPlayableKind(m_cSourceKind))
        ClosePlayerSource();
    m_gsensorKept.Forget();
    m_lib.WZ_Stop_IF(FirstController());
    m_strPassword.clear();
    m_strLoadText.clear();
    m_bFirstSelect = 0;
    InvalidateRect(GetDlgItem(kVideo1), nullptr, true);
    ClearInfoPanelTexts();
    m_nFileChange = 0;
    m_nCurFile = 0;
    // Nothing is left to play: the video pane must not go full screen on a closed source.
    m_nFileCount = 0;
    m_bGridSelChanging = 0;
    m_nLastRecord = -1;
    m_pRecords.Clear();
    EmptyLists();
    m_features->ClearGpsCaption();
    m_playback.SetLastTime(0);
    m_playback.SetPlayPos(0);
    ShowWindow(GetDlgItem(kProgressBar), SW_HIDE);
    EnableWindow(GetDlgItem(kOpenButton), true);
    SetUiState(kUiNoSource, 0);
    SetGridDate();
    if (m_viewState.ViewMode() == 0)
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_features->BlankGpsTexts();
    m_features->SetGpsTextHighlight(false);
}

void CWZPLAYDlg::StopSteppingForClose()
{
    m_strOsdText.clear();
    DrawOsdText();
    m_playback.EndStepping();
    KillTimer(Handle(), kTimerFastStep);
    KillTimer(Handle(), kTimerSlowStep);
}

void CWZPLAYDlg::ClosePlayerSource()
{
    m_viewState.SetRotated(false);
    m_lib.WZ_Media_SetRotation_IF(FirstController(), 0);
    RepeatOff();
    if (m_pMapWrap->Switches().m_bPageReady)
        m_pMapWrap->CallPageFunction(MapView::kClearCrashPos);
    StopSteppingForClose();
    m_lib.WZ_Media_Stop_IF(m_pMedia);
    m_lib.WZ_Media_CloseFile_IF(m_pMedia);
    m_lib.WZ_DiskSystem_Release_IF();
    SetPlayButtonState(1);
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
    for (std::u16string* text : {&panel->m_strSpeed, &panel->m_strDate, &panel->m_strTime, &panel->m_strLeftRight,
                                 &panel->m_strForwardBack, &panel->m_strUpDown})
        text->clear();
    InvalidateRect(panel->Handle(), nullptr, true);
}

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

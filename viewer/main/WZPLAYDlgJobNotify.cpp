#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"
#include "main/RecorderTime.h"
#include "main/RepairKeptText.h"

#include "dialogs/PasswordChecks.h"

#include "controls/ColorListCtrl/ColorListCtrl.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "app/ViewerApp.h"
#include "app/LangStrings.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <optional>

// The library's notifications about group jobs: their progress, their end (with the reload of
// the recordings a job changed) and their failure.

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

namespace {

constexpr LPARAM kJobErrorNotCard = -9;
constexpr LPARAM kJobErrorDisplay = -10;
// How a recording is named in the message that it needed no repair, and where the names go.
constexpr char kRecordTimeFormat[] = "%Y/%m/%d %H:%M:%S";
constexpr char16_t kNamesPlace[] = u"%s";

// The controls a running job disables and its end gives back.
constexpr int kJobLockedControls[] = {CWZPLAYDlg::kMinimizeButton, CWZPLAYDlg::kExitButton, CWZPLAYDlg::kSizeButton};
constexpr int kJobSourceControls[] = {CWZPLAYDlg::kOpenButton, CWZPLAYDlg::kToolBoxButton, CWZPLAYDlg::kGroupList,
                                      CWZPLAYDlg::kGrid};

// The message for a job's failure; 0 for values no job reports.
uint32_t JobErrorString(LPARAM value)
{
    switch (value) {
    case kJobErrorNotCard: return MainString::kNotUnlocked;
    case kJobErrorDisplay: return MainString::kInitFailed;
    case kWzJobReadOnlyValue: return MainString::kCardReadOnly;
    case kWzJobOutputValue: return MainString::kOutputNotWritten;
    case kWzJobNotRecorderCard: return MainString::kDiskNotFormatted;
    default: return 0;
    }
}

// The message naming the part of the card a job found damaged, and so did not write to; 0 for
// other values.
uint32_t JobDamageString(LPARAM value)
{
    switch (value) {
    case kWzJobDamagedPartitionTable: return MainString::kDamagedPartitionTable;
    case kWzJobDamagedBootSector: return MainString::kDamagedBootSector;
    case kWzJobDamagedFileTable: return MainString::kDamagedFileTable;
    default: return 0;
    }
}

// The message for each reason a repair leaves a recording as it was, in the order they are told.
constexpr uint32_t kRepairRefusalStrings[] = {MainString::kRepairRefusedHeader, MainString::kRepairRefusedPastIndex,
                                              MainString::kRepairRefusedShort, MainString::kRepairRefusedNoFrame,
                                              MainString::kRepairRefusedUnreadable};

uint32_t RepairRefusalString(WzRepairRefusal why)
{
    switch (why) {
    case WzRepairRefusal::NoFrameRate:
    case WzRepairRefusal::MovieOutsideFile: return MainString::kRepairRefusedHeader;
    case WzRepairRefusal::ShortOfIndex: return MainString::kRepairRefusedShort;
    case WzRepairRefusal::Unreadable: return MainString::kRepairRefusedUnreadable;
    case WzRepairRefusal::NoWholeFrame: return MainString::kRepairRefusedNoFrame;
    case WzRepairRefusal::ChunksPastIndex: return MainString::kRepairRefusedPastIndex;
    }
    return MainString::kRepairRefusedUnreadable;
}

}  // namespace

// The recordings' start times as the lists show them, one after the other.
std::u16string CWZPLAYDlg::RecordingTimes(const std::vector<int>& listIndexes) const
{
    std::u16string names;
    for (const int index : listIndexes) {
        if (index < 0 || index >= m_lists.Records().Count())
            continue;
        names += (names.empty() ? u"" : u", ") + LocalTimeText(m_lists.Records()[index].start, kRecordTimeFormat);
    }
    return names;
}

// A message about recordings, with their start times in its place.
std::u16string CWZPLAYDlg::NameRecordings(uint32_t stringId, const std::vector<int>& listIndexes) const
{
    std::u16string text = m_app.LoadLangString(stringId);
    const size_t at = text.find(kNamesPlace);
    if (at != std::u16string::npos)
        text.replace(at, std::char_traits<char16_t>::length(kNamesPlace), RecordingTimes(listIndexes));
    return text;
}

// "The recording of TIME was not repaired ...", a line for each reason, the recordings left as
// they were for it named on it.
std::u16string CWZPLAYDlg::RepairNotDoneText(const std::vector<WzRepairRefused>& refused) const
{
    std::u16string text;
    for (const uint32_t stringId : kRepairRefusalStrings) {
        std::vector<int> indexes;
        for (const WzRepairRefused& recording : refused) {
            if (RepairRefusalString(recording.why) == stringId)
                indexes.push_back(recording.listIndex);
        }
        if (!indexes.empty())
            text += (text.empty() ? u"" : u"\n") + NameRecordings(stringId, indexes);
    }
    return text;
}

// A line for each recording the repair changed, saying what it kept, its start time naming it.
std::u16string CWZPLAYDlg::RepairKeptText(const std::vector<WzRepairKept>& kept) const
{
    std::u16string text;
    const auto strings = [this](uint32_t id) { return m_app.LoadLangString(id); };
    for (const WzRepairKept& recording : kept)
        text += u"\n" + RepairKeptLine(strings, RecordingTimes({recording.listIndex}), recording);
    return text;
}

void CWZPLAYDlg::EnableControls(const int* ids, size_t count, bool enable)
{
    for (size_t i = 0; i < count; ++i)
        platform::EnableWindow(GetDlgItem(ids[i]), enable);
}

void CWZPLAYDlg::ResetJobControls()
{
    SetUiState(kUiCardOpen);
    EnableControls(kJobSourceControls, std::size(kJobSourceControls), true);
    platform::ShowWindow(GetDlgItem(kProgressBar), platform::SW_HIDE);
    EnableControls(kJobLockedControls, std::size(kJobLockedControls), true);
    if (CTextProgressCtrl* bar = Progress())
        bar->SetPos(0);
}

void CWZPLAYDlg::ShowJobProgress()
{
    // The bar lies over the video's foot, and the video comes first among the window's controls:
    // the bar is raised above it to be seen.
    const platform::HWND bar = GetDlgItem(kProgressBar);
    platform::SetWindowPos(bar, platform::HWND_TOP, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);
    platform::ShowWindow(bar, platform::SW_SHOW);
}

LRESULT CWZPLAYDlg::OnWzJobProgress(WPARAM, LPARAM lParam)
{
    if (lParam > 0)
        m_jobs.NoteNotNeeded(WzDecodeRepairNotNeeded(lParam));
    else if (lParam < 0)
        m_jobs.NoteNotRepaired(WzDecodeRepairRefused(lParam));
    else
        m_jobs.NotePlainStep();
    m_pMapWrap->SetReady();
    if (m_jobs.TakeFirstProgress()) {
        platform::ShowWindow(GetDlgItem(kProgressBar), platform::SW_HIDE);
        ShowJobProgress();
    }
    EnableControls(kJobLockedControls, std::size(kJobLockedControls), false);
    const std::optional<int> position = m_jobs.Advance();
    if (position && Progress())
        Progress()->SetPos(*position);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzJobDone(WPARAM wParam, LPARAM)
{
    if (auto* controller = reinterpret_cast<WZCtrl*>(wParam))
        m_lib.WZ_Stop_IF(controller);
    ResetJobControls();
    for (const int row : m_jobs.RowsToUnlock())
        UnmarkLockedGroup(row);
    if (m_jobs.KmlAsked()) {
        if (m_source.IsHostFiles())
            DisableKmlButtons();
        m_jobs.AskKml(false);
    }
    const bool changedCard = m_jobs.DeleteAsked() || m_jobs.UnlockAsked() || m_jobs.RepairAsked();
    const bool afterDelete = m_jobs.DeleteAsked();
    m_jobs.End();
    if (changedCard)
        ReloadAfterJob(afterDelete);
    RefreshMapWindow();
    return 0;
}

void CWZPLAYDlg::DisableKmlButtons()
{
    for (const int id : {static_cast<int>(kSaveButton), 1112, 1113, 1121})
        platform::EnableWindow(GetDlgItem(id), false);
}

void CWZPLAYDlg::ReloadAfterJob(bool afterDelete)
{
    ForgetRecordsForReload();
    m_lib.WZ_DiskSystem_LoadFileEntry_IF();
    m_lib.WZ_Media_CloseFile_IF(m_source.Media());
    if (!m_source.IsPlayable())
        return;
    if (JobReloadSourceList() < 1) {
        OnWzDiskChanged(0, 0);
        return;
    }
    RunRecordLoad();
    SetGridDate();
    if (afterDelete)
        ShowKeptRow();
    else
        SeekToFile(0);
}

void CWZPLAYDlg::ForgetRecordsForReload()
{
    m_lists.Clear();
    m_source.ClearLoadText();
    platform::InvalidateRect(Handle(), nullptr, true);
    if (platform::ListViewControl* list = GroupList())
        list->DeleteAllItems();
    m_jobs.ClearAsked();
}

int CWZPLAYDlg::JobReloadSourceList()
{
    switch (m_source.Kind()) {
    case kKindFile: m_source.SetFileCount(m_lib.WZ_Media_LoadFile_IF(m_source.Media(), m_source.File().c_str())); break;
    case kKindList: m_source.SetFileCount(LoadFileListOf(m_source.Files())); break;
    default: m_source.SetFileCount(m_lib.WZ_Media_LoadFileList_IF(m_source.Media(), nullptr)); break;
    }
    return m_source.FileCount();
}

int CWZPLAYDlg::LoadFileListOf(const std::vector<std::u16string>& paths)
{
    VectStrComp* carrier = m_lib.VectStrComp_Create();
    for (const std::u16string& path : paths)
        m_lib.VectStrComp_Append(carrier, path.c_str(), static_cast<int32_t>((path.size() + 1) * sizeof(char16_t)));
    const int count = m_lib.WZ_Media_LoadFileList_IF2(m_source.Media(), carrier);
    m_lib.VectStrComp_Delete(carrier);
    return count;
}

void CWZPLAYDlg::ShowKeptRow()
{
    const int row = std::clamp(m_lists.KeepRow(), 0, std::max(m_source.FileCount() - 1, 0));
    UpdateGridScroll(row, false);
    CheckGridFileIndx(row + 1);
    SeekToFile(row);
    CheckGridFileIndx(row + 1);
    MarkGridRecording(m_lists.CurFile());
    m_lists.SetCurListRow(GetCurGroup());
    if (platform::ListViewControl* list = GroupList(); list && m_lists.CurListRow() >= 0)
        list->EnsureVisible(m_lists.CurListRow(), false);
    m_lists.SetKeepRow(0);
}

LRESULT CWZPLAYDlg::OnWzJobError(WPARAM wParam, LPARAM lParam)
{
    // The repair has named the recordings it left as they were; the others it repaired are
    // listed again as after any repair.
    if (lParam == kWzJobNotRepairedValue)
        return OnWzJobDone(wParam, 0);
    const uint32_t message = JobErrorString(lParam);
    const uint32_t damage = JobDamageString(lParam);
    if (message == 0 && damage == 0)
        return 0;
    if (damage != 0) {
        const std::u16string& drive = m_source.Drive();
        platform::MessageBox(Handle(), NameDrive(m_app.LoadLangString(damage), drive.empty() ? u' ' : drive[0]),
                             m_app.LoadLangString(MainString::kWarningCaption), platform::MB_ICONEXCLAMATION);
    } else {
        m_app.DoMessageBoxId(message);
    }
    ResetJobControls();
    m_jobs.End();
    RefreshMapWindow();
    platform::UpdateWindow(Handle());
    return 0;
}

// The record is the window's: it is kept for the repair's end and freed on every path.
LRESULT CWZPLAYDlg::OnWzRepairKept(WPARAM, LPARAM lParam)
{
    auto* kept = reinterpret_cast<WzRepairKept*>(lParam);
    if (kept)
        m_jobs.NoteKept(*kept);
    m_lib.WZ_Delete(kept);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzRepairDone(WPARAM, LPARAM)
{
    const std::vector<int> notNeeded = m_jobs.TakeNotNeeded();
    const std::vector<int> nothingToWrite = m_jobs.TakeNothingToWrite();
    const std::vector<WzRepairRefused> notRepaired = m_jobs.TakeNotRepaired();
    if (!notNeeded.empty())
        m_app.DoMessageBox(NameRecordings(MainString::kRepairNotNeeded, notNeeded), platform::MB_ICONINFORMATION);
    if (!nothingToWrite.empty())
        m_app.DoMessageBox(NameRecordings(MainString::kRepairNothingToWrite, nothingToWrite),
                           platform::MB_ICONINFORMATION);
    // "Repair complete" would not read true beside a recording that was not repaired, nor when
    // none was.
    const bool suppressed = m_jobs.TakeRepairMessageSuppressed();
    const bool repaired = m_jobs.TakeAnyRepaired();
    // Each recording it changed is told with what it kept, under either message.
    const std::u16string kept = RepairKeptText(m_jobs.TakeKept());
    if (!notRepaired.empty())
        m_app.DoMessageBox(RepairNotDoneText(notRepaired) + kept, platform::MB_ICONEXCLAMATION);
    else if (!suppressed && repaired)
        m_app.DoMessageBox(m_app.LoadLangString(MainString::kRepairDone) + kept, platform::MB_ICONINFORMATION);
    return 1;
}

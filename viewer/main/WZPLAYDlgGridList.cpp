/*
 * Turns notifications from the recording grid and the group list into changes of the current
 * recording kept in m_lists, then brings the player, the map and the list selections into line
 * with it. The current recording counts from 1, since grid row 0 holds none, while record indexes
 * count from 0, so the code shifts by one between them. The selection-changing handler leaves a
 * flag that the grid's double-click handler reads before it acts. Clicks and double clicks on the
 * group list both pass through ActedGroupRow, which turns away rows they cannot use.
 */
#include "main/WZPLAYDlg.h"
#include "main/GroupListMessages.h"

#include "controls/GridCtrl/GridCtrl.h"
#include "controls/GridCtrl/GridDefs.h"
#include "base/WzNotifications.h"

#include "platform/controls/listview/ListViewRecords.h"
#include "platform/core/Tick.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TranslateMessage.h"
#include "platform/ui/Window.h"

using namespace platform;

// The recording grid picks the current recording; the group list jumps to a group's first
// recording; the list's check boxes choose groups for the jobs.

namespace {

// The double-click handler keeps the group list disabled for this long after starting playback.
constexpr uint32_t kListPauseMs = 500;
// Where the "Sel All" caption sits against its box.
constexpr int kCaptionOffsetX = -12;
constexpr int kCaptionOffsetY = -20;

int ClickedItem(const NMHDR& header)
{
    // The cast holds only for notifications that carry an NMITEMACTIVATE, so call this from click
    // and double-click handlers alone.
    return reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
}

}  // namespace

// Recordings may run down the rows or across the columns, so the layout decides which half of the
// focus cell counts. The result starts at 1 for a recording; 0 also stands for a missing grid.
int CWZPLAYDlg::GridFocusRecordRow() const
{
    const CGridCtrl* grid = Grid();
    if (!grid)
        return 0;
    const CCellID focus = grid->GetFocusCell();
    return m_lists.GridRowLayout() ? focus.row : focus.col;
}

LRESULT CWZPLAYDlg::OnLButtonDownGrid(const NMHDR&)
{
    if (!SelectGridFile(true, m_lists.CurFile()))
        return 0;
    m_pGSensorDlg->OnFileChange();
    m_pMapWrap->OnFileChange();
    return 1;
}

LRESULT CWZPLAYDlg::OnLDButtonDownGrid(const NMHDR&)
{
    const int row = GridFocusRecordRow();
    // With LastRecord() at 4, rows 1 to 5 pass and row 6 is refused.
    if (m_lists.LastRecord() < 0 || m_lists.GridSelChanging() || row < 1 || row >= m_lists.LastRecord() + 2)
        return 0;
    // OnPlayPause toggles, so marking the player paused first makes the call start playback
    // whatever the state was.
    m_playback.SetPaused(true);
    OnPlayPause();
    if (SelectGridFile(true, m_lists.CurFile())) {
        m_lists.SetCurListRow(GetCurGroup());
        if (ListViewControl* list = GroupList())
            list->EnsureVisible(m_lists.CurListRow(), false);
        m_pMapWrap->SetReady();
    }
    return 0;
}

LRESULT CWZPLAYDlg::OnGridSelChanging(const NMHDR& header)
{
    m_lists.SetGridSelChanging(reinterpret_cast<const GridNotifyRecord&>(header).iRow == 0 ? 1 : 0);
    return 0;
}

LRESULT CWZPLAYDlg::OnGridSelChanged(const NMHDR& header)
{
    const int row = reinterpret_cast<const GridNotifyRecord&>(header).iRow;
    if (row < 1 || row > m_lists.Records().Count())
        return 0;
    const int previous = m_lists.CurFile();
    if (!m_lists.IsBroken(row - 1)) {
        m_lists.SetCurFile(row);
        ChangeFile(previous);
        return 0;
    }
    // A broken recording is stepped over only while playing or stepping; otherwise the current
    // recording stays as it was.
    if (!PlayerPlaying() && !m_playback.Stepping())
        return 0;
    // With GridRows() at 6, a broken row 4 moves on to row 5, while a broken row 5 has no
    // successor and stops playback.
    if (row + 1 < GridRows()) {
        m_lists.SetCurFile(row + 1);
        ChangeFile(row);
    } else {
        OnStop();
    }
    return 0;
}

// The group row the person acted on, or -1 when there is no current recording or the row is not
// one of the list's.
int CWZPLAYDlg::ActedGroupRow(const NMHDR& header) const
{
    const ListViewControl* list = GroupList();
    const int group = ClickedItem(header);
    if (m_lists.CurFile() < 1 || !list || group < 0 || group >= list->GetItemCount())
        return -1;
    return group;
}

// The group list's selection and the group kept as selected both name the current recording's.
void CWZPLAYDlg::SelectCurrentGroupRow()
{
    const int row = GetCurGroup();
    m_lists.SetCurListRow(row);
    // Without a current group the list keeps its marks, though the stored row has already taken
    // the negative value.
    if (row >= 0)
        grouplist::MarkOnlyRow(GetDlgItem(kGroupList), row);
}

void CWZPLAYDlg::ReopenAfterListJump()
{
    m_playback.ResetSpeed();
    m_lib.WZ_Media_SetSpeed_IF(m_source.Media(), kNormalSpeed);
    EnableWindow(GetDlgItem(kSnapshotButton), true);
    // Both exits below must enable the lists again.
    SetRecordingListsEnabled(false);
    if (m_source.Kind() == kKindFile) {
        OnStop();
        OnPlayPause();
        SetRecordingListsEnabled(true);
        return;
    }
    m_playback.RestartAtSliderPosition();
    SetPlayPosition(m_playback.SliderPos());
    if (m_pMapWrap->Switches().PageReady())
        m_pMapWrap->CallPageFunction(MapView::kClearCrashPos);
    m_lib.WZ_Media_Stop_IF(m_source.Media());
    SeekPlayer(m_playback.PlayPos());
    SeekToFile(m_lists.CurFile() - 1);
    SetPlayButtonState(1);
    SetRecordingListsEnabled(true);
    DrainMessagesDroppingPlayNext();
}

LRESULT CWZPLAYDlg::OnClickList(const NMHDR& header)
{
    // Repeat ends even when the click hits no usable row, because this comes before the row check.
    if (m_playback.Repeat())
        RepeatOff();
    const int group = ActedGroupRow(header);
    if (group < 0)
        return 0;
    const int first = m_lists.FirstRecordOfGroup(group);
    UpdateGridScroll(first, false);
    // A group starting at record index 7 scrolls to 7 but is checked as grid row 8.
    CheckGridFileIndx(first + 1);
    MarkGridRecording(m_lists.CurFile());
    m_views.ForgetGps();
    UpdateGpsDisplay(m_views.GpsCur());
    if (m_lists.FileChange() != 0 && m_source.IsPlayable())
        ReopenAfterListJump();
    EnableWindow(GetDlgItem(kGroupList), true);
    SelectCurrentGroupRow();
    m_pMapWrap->SetReady();
    UpdateWindow(Handle());
    InvalidateRect(GetDlgItem(kGrid), nullptr, false);
    SetFocus(GetDlgItem(kGrid));
    return 0;
}

LRESULT CWZPLAYDlg::OnDblClkList(const NMHDR& header)
{
    const HWND list = GetDlgItem(kGroupList);
    EnableWindow(list, false);
    const int group = ActedGroupRow(header);
    if (group >= 0) {
        UpdateGridScroll(m_lists.FirstRecordOfGroup(group), false);
        m_playback.SetPaused(true);
        OnPlayPause();
        SelectCurrentGroupRow();
        m_pMapWrap->SetReady();
        SleepMs(kListPauseMs);
    }
    // Reached on both paths, so a double click on no usable row does not leave the list disabled.
    EnableWindow(list, true);
    return 0;
}

void CWZPLAYDlg::UpdateSelectAllCaption()
{
    m_selectAll.UpdateCaption(Handle(), GetCheckedSizeText(), kCaptionOffsetX, kCaptionOffsetY, m_viewState.ViewMode());
}

LRESULT CWZPLAYDlg::OnListItemChanged(const NMHDR&)
{
    UpdateSelectAllCaption();
    return 0;
}

void CWZPLAYDlg::OnSelectAll()
{
    ListViewControl* list = GroupList();
    if (list) {
        // Every row takes the state of the select-all box, so clearing the box also clears ticks
        // set one by one.
        const bool checked = m_selectAll.GetCheck(Handle()) != 0;
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetCheck(row, checked);
    }
    UpdateSelectAllCaption();
}

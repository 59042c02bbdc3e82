/*
 * Brings the window into step after the player has gone to another recording on its own. The
 * player's index counts recordings from 0 while the lists and the grid count rows from 1, so index
 * + 1 is the row throughout. OnPlayNext clears the old position, moves the selection, reloads user
 * data, map and graph, and then either restores the speed or steps past a recording marked
 * repairable. The selection has to move before the reload, because the later steps work on the
 * current recording.
 */
#include "main/WZPLAYDlg.h"

#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"
#include "main/GroupListMessages.h"
#include "main/PlayStepping.h"
#include "main/RecorderTime.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

// The library's player moved on to the next recording by itself: the window follows it.

namespace {

constexpr int kFirstDataRow = 1;

}  // namespace

bool CWZPLAYDlg::OnPlayNext(int index)
{
    const int rows = GridRows();
    if (index < 0 || rows <= kFirstDataRow)
        return false;
    m_views.ResetFixCount();
    const int multiplier = m_playback.StepMul();
    m_playback.SetPlayPos(0);
    m_playback.ClearRestart();
    const RecordEntry* record = m_lists.RecordOf(index + 1);
    const bool broken = record && record->repairable == 1;
    // A repairable recording in the last row has no successor: with 5 rows, index 3 is row 4, so
    // playback stops and ChangeFile gets 2, the recording before it.
    if (index + 1 == rows - 1 && broken) {
        OnStop();
        ChangeFile(index - 1);
        return true;
    }
    StopStepTimers();
    if (m_lists.CurFile() >= 1) {
        // The first notice that finds row 1 current only uses up the flag: no selection moves and
        // nothing is reloaded.
        if (m_lists.FirstSelect() && m_lists.CurFile() == 1) {
            m_lists.SetFirstSelect(false);
            return true;
        }
        FollowPlayerTo(index, rows);
    }
    ReadCurrentUserData();
    ClearCrashPos(true, false, true, true);
    m_pMapWrap->BuildFrameIndex(m_playback.SliderMax());
    m_pMapWrap->OnFileChange();
    if (m_pGSensorDlg->IsOpen()) {
        const RecordEntry* current = m_lists.CurrentRecord();
        m_pGSensorDlg->SetFiveFpsMode(current && current->frameRate == GSensorView::kFiveFpsRate);
        m_pGSensorDlg->OnFileChange();
    }
    if (m_lists.CurFile() > 0)
        ShowNewRecordingOnPanel();
    // Read before the resets above and put back here, so the steps between cannot change it.
    m_playback.SetStepMul(multiplier);
    if (const CInfoView* panel = InfoView();
        panel && panel->IsNoData() && !panel->IsLoading() && !m_pMapWrap->Switches().Placeholder())
        ShowMapView(kHideView, m_views.MapShowInfo());
    if (!broken)
        SetSpeedMode(m_playback.StepMode(), false);
    else if (index + 2 < rows) {
        // SetCurFile takes a row and ChangeFile an index: both name the recording after the broken
        // one.
        m_lists.SetCurFile(index + 2);
        ChangeFile(index + 1);
    } else {
        OnStop();
    }
    return true;
}

// The grid's focus and mark and the group list's selection move to the recording the player
// went to; past the end of the grid the count starts again at the first recording.
void CWZPLAYDlg::FollowPlayerTo(int index, int rows)
{
    const int oldGroupRow = GetCurGroup();
    // Playback passes into another group: the map marks the track.
    if (m_source.FileCount() > 1 && m_lists.GroupOf(index + 1) != oldGroupRow)
        m_pMapWrap->SetMark();
    m_lists.SetCurFile(index + 1);
    if (CGridCtrl* grid = Grid()) {
        const int cells = m_lists.GridRowLayout() ? rows : grid->GetColumnCount();
        // With 5 rows, row 5 is past the end and 5 % 4 gives row 1; the test on cells keeps the
        // divisor above zero.
        if (m_lists.CurFile() >= cells && cells > kFirstDataRow)
            m_lists.SetCurFile(m_lists.CurFile() % (cells - 1));
        MarkGridRecording(m_lists.CurFile());
    }
    UpdateGridScroll(index, false);
    if (CGridCtrl* grid = Grid())
        platform::InvalidateRect(grid->Handle(), nullptr, false);
    MoveGroupSelection(GetCurGroup());
}

void CWZPLAYDlg::MoveGroupSelection(int to)
{
    platform::ListViewControl* list = GroupList();
    if (!list)
        return;
    grouplist::MarkOnlyRow(m_lists.GroupListControl().Handle(), to);
    platform::SetFocus(m_lists.GroupListControl().Handle());
    m_lists.SetCurListRow(to);
    if (to >= 0)
        list->EnsureVisible(to, false);
}

void CWZPLAYDlg::ShowNewRecordingOnPanel()
{
    ShowRecordingStartOnPanel();
    platform::KillTimer(Handle(), kTimerInfoLoading);
    if (CInfoView* panel = InfoView()) {
        // The flag is read here and cleared below, so it counts for one recording only.
        panel->SetNoData(!m_views.GDataEarly());
        panel->SetLoading(false);
    }
    m_views.ClearGDataEarly();
}

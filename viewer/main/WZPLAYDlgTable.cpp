/*
 * Fills the group list and the recording grid from the loaded records and keeps both on the
 * current recording. ReadRecordList gathers the records into a separate table on the loading
 * thread; ShowLoadedRecords later hands that table to m_lists, from which the shown texts, totals
 * and marks are drawn. Recordings count from 1 in the grid, because row 0 is the heading, while
 * groups and the record table count from 0. The grid may show recordings as rows or as columns, so
 * cells are addressed through the current layout.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "main/GroupListMessages.h"
#include "gsensor/InfoView.h"
#include "main/RecordTexts.h"
#include "main/RecorderTime.h"
#include "app/ViewerApp.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/ThreadQueue.h"

#include <memory>

using namespace platform;

namespace {

using namespace MainString;

// The values are column indexes of the group list and follow the order of the headings that
// ReloadGroupListTexts sets.
enum GroupColumn : int { kLabelColumn, kResolutionColumn, kStartColumn, kLengthColumn, kSizeColumn };

constexpr int kHeaderRowHeight = 21;
constexpr int kRecordRowHeight = 24;
constexpr int kFirstDataColumn = 1;
constexpr int kFirstDataRow = 1;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

// Replaces the first %d with the table's capacity as plain text, not through a formatter, so other
// percent signs in a translation stay as they are. A pattern without %d comes back unchanged.
std::u16string TooManyText(const std::u16string& pattern)
{
    const size_t at = pattern.find(u"%d");
    if (at == std::u16string::npos)
        return pattern;
    std::u16string text = pattern;
    text.replace(at, 2, ToUtf16(std::to_string(RecordTable::kCapacity)));
    return text;
}

}  // namespace

// Called by LoadRecordsJob away from the window's thread. It therefore fills the caller's table
// and leaves m_lists, which the window draws from, to ShowLoadedRecords.
void CWZPLAYDlg::ReadRecordList(LoadedRecords& loaded)
{
    m_jobs.SetRunning(false);
    if (m_source.IsPlayable()) {
        int32_t index = 0;
        const WZFileInfo* first = m_lib.WZ_Media_GetFirstRecord_IF(m_source.Media(), &index);
        // The table fetches its records through the callback, one after another. For a source that
        // is not playable nothing is loaded, and the result keeps its initial value for the test
        // below.
        loaded.result = loaded.table->Load(first, [this](const WZFileInfo* record) {
            return m_lib.WZ_Media_GetNextRecord_IF(m_source.Media(), record);
        });
    }
    // What went wrong is told while the wait is still up, above it.
    if (loaded.result == RecordTable::LoadResult::Loaded)
        return;
    LRESULT ignored = 0;
    // The message box belongs to the window's thread. The lambda captures locals by reference, so
    // it relies on RunOnThread not returning before it has run.
    detail::RunOnThread(
        detail::UiThreadId(),
        [&] {
            ShowLoadFailure(loaded.result);
            return LRESULT{0};
        },
        &ignored);
}

// A result other than TooMany is reported as no recordings. The lists are cleared before the
// message, so nothing of an earlier load stands behind it.
void CWZPLAYDlg::ShowLoadFailure(RecordTable::LoadResult result)
{
    m_lists.Clear();
    m_source.ClearLoadText();
    const std::u16string text = result == RecordTable::LoadResult::TooMany
                                    ? TooManyText(m_app.LoadLangString(kTooManyRecordings))
                                    : m_app.LoadLangString(kNoRecordings);
    MessageBox(Handle(), text, m_app.LoadLangString(kWarningCaption), MB_ICONEXCLAMATION);
}

// Needs a table with at least one record, as record 0 supplies the panel's date and time.
// RunRecordLoad calls it only for a result of Loaded.
void CWZPLAYDlg::ShowLoadedRecords(const RecordTable& loaded)
{
    m_lists.TakeLoaded(loaded);
    FillGroupList();
    EnableWindow(GetDlgItem(kPositionSlider), true);
    EnableWindow(GetDlgItem(kVolumeSlider), true);
    if (CInfoView* panel = InfoView()) {
        panel->SetDateTime(LocalTimeText(m_lists.Records()[0].start, "%Y/%m/%d"),
                           LocalTimeText(m_lists.Records()[0].start, "%H:%M:%S"));
    }
}

// The list must be empty beforehand, because the totals are written by position from row 0.
void CWZPLAYDlg::FillGroupList()
{
    const HWND list = GetDlgItem(kGroupList);
    const Strings strings = [this](uint32_t id) { return m_app.LoadLangString(id); };
    int number = 0;
    for (int k = 0; k < m_lists.Records().Count(); ++k) {
        const RecordEntry& record = m_lists.Records()[k];
        // The first record of a group makes the row, and the rest of the group is skipped. Groups
        // 0, 0, 1, 2, 2 give three rows labelled with numbers 1, 2 and 3: number equals the next
        // group awaited and goes up as its row is made.
        if (record.group != number)
            continue;
        const GroupLabel label = GroupRowLabel(strings, ++number, record);
        const int row = grouplist::AppendRow(list, label.text, static_cast<int>(label.image));
        grouplist::SetText(list, row, kResolutionColumn, ResolutionText(record.resolution));
        grouplist::SetText(list, row, kStartColumn, LocalTimeText(record.timelineStart, "%Y/%m/%d %H:%M:%S"));
    }
    const std::vector<RecordTable::GroupTotal> totals = m_lists.Records().GroupTotals();
    for (size_t row = 0; row < totals.size(); ++row) {
        const RecordTable::GroupTotal& total = totals[row];
        grouplist::SetText(list, static_cast<int>(row), kLengthColumn, GroupLengthText(total.duration));
        grouplist::SetText(list, static_cast<int>(row), kSizeColumn, GroupSizeText(total.duration, total.sizeMiB));
    }
}

// Both arrays must have room for count entries. Three groups with a count of 5 fill entries 0 to
// 2, leave 3 and 4 at zero and return 3; groups beyond count are left out.
int CWZPLAYDlg::ComputeGroupTotals(double durations[], double sizes[], int count) const
{
    for (int i = 0; i < count; ++i)
        durations[i] = sizes[i] = 0.0;
    const std::vector<RecordTable::GroupTotal> totals = m_lists.Records().GroupTotals();
    const int rows = std::min(static_cast<int>(totals.size()), count);
    for (int row = 0; row < rows; ++row) {
        durations[row] = totals[static_cast<size_t>(row)].duration;
        sizes[row] = totals[static_cast<size_t>(row)].sizeMiB;
    }
    return rows;
}

std::u16string CWZPLAYDlg::GetCheckedSizeText() const
{
    const HWND list = GetDlgItem(kGroupList);
    // A negative row count is taken as 0, since the cast to size_t would turn it into a huge size.
    std::vector<bool> ticked(static_cast<size_t>(std::max(grouplist::RowCount(list), 0)));
    for (size_t row = 0; row < ticked.size(); ++row)
        ticked[row] = grouplist::IsTicked(list, static_cast<int>(row));
    return CheckedSizeText(
        m_lists.LastRecord() < 0 ? std::vector<RecordTable::GroupTotal>{} : m_lists.Records().GroupTotals(), ticked);
}

int CWZPLAYDlg::GetCurGroup() const
{
    return m_lists.CurrentGroup();
}

// Rebuilds the grid from m_lists and then restores the mark, the scroll position and the group.
// The grid is disabled during the filling and stays so when there are no recordings.
void CWZPLAYDlg::SetGridDate()
{
    CGridCtrl* grid = Grid();
    if (!grid)
        return;
    grid->DeleteAllItems();
    EnableWindow(grid->Handle(), false);
    grid->ResetSelectedRange();
    const bool rowLayout = m_lists.GridRowLayout() != 0;
    // One row for the heading plus one for a recording: three recordings have a last index of 2
    // and give 4 rows, and -1 gives the heading alone.
    const int rows = m_lists.LastRecord() + 2;
    // Until the grid is first shown its rows and columns stand exchanged.
    grid->SetRowCount(rowLayout ? rows : kGridColumns);
    grid->SetColumnCount(rowLayout ? kGridColumns : rows);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(rowLayout ? 0 : 1);
    if (rowLayout)
        SizeGridColumns(*grid);
    FillGrid(*grid, rows, rowLayout);
    grid->Refresh();
    if (m_lists.LastRecord() < 0)
        return;
    // The grid is filled again whenever its height changes (leaving the video-only mode, showing
    // a view beside it) and when the language changes: the recording that plays stays marked,
    // in view, and its group chosen.
    const int current = m_lists.HasRecording(m_lists.CurFile()) ? m_lists.CurFile() : 1;
    MarkGridRecording(current);
    if (rowLayout)
        UpdateGridScroll(current - 1, false);
    const HWND list = GetDlgItem(kGroupList);
    grouplist::MarkOnlyRow(list, m_lists.GroupOf(current));
    SetFocus(list);
    m_lists.SetCurListRow(GetCurGroup());
    EnableWindow(grid->Handle(), true);
}

// The cell that stands for a recording: its row, or its column while the grid shows the
// recordings as columns.
void CWZPLAYDlg::MarkGridRecording(int recording)
{
    CGridCtrl* grid = Grid();
    if (!grid)
        return;
    // Recording 3 is cell (3, 1) when recordings are rows and (1, 3) when they are columns.
    const bool rowLayout = m_lists.GridRowLayout();
    const int row = rowLayout ? recording : kFirstDataRow;
    const int column = rowLayout ? kFirstDataColumn : recording;
    grid->SetFocusCell(row, column);
    grid->SetMarkCell(row, column);
}

void CWZPLAYDlg::SizeGridColumns(CGridCtrl& grid) const
{
    Rect client;
    GetClientRect(grid.Handle(), &client);
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    for (int column = 0; column < kGridColumns; ++column)
        grid.SetColumnWidth(column, GridColumnWidth(column, client.Width(), scrollBar));
}

void CWZPLAYDlg::FillGrid(CGridCtrl& grid, int rows, bool rowLayout) const
{
    const Strings strings = [this](uint32_t id) { return m_app.LoadLangString(id); };
    const std::vector<std::u16string> numbers = FileNumbers(m_lists.Records());
    // Callers speak of recording rows and text columns; this swaps the two when the grid shows
    // recordings as columns, so the loops below serve both layouts.
    const auto put = [&](int row, int column, const std::u16string& text, COLORREF fore, COLORREF back) {
        const int cellRow = rowLayout ? row : column;
        const int cellColumn = rowLayout ? column : row;
        grid.SetItemText(cellRow, cellColumn, text);
        grid.SetItemFgColour(cellRow, cellColumn, fore);
        grid.SetItemBkColour(cellRow, cellColumn, back);
    };
    for (int column = 0; column < kGridColumns; ++column) {
        put(0, column, GridHeading(strings, column), m_viewState.Table().m_clrCellText,
            m_viewState.Table().m_clrCellBk);
        // Row 1 shows record 0. The second bound guards the record access should the row count
        // exceed the records held.
        for (int row = 1; row < rows && row - 1 < m_lists.Records().Count(); ++row) {
            const RecordEntry& record = m_lists.Records()[row - 1];
            COLORREF back = kWhite;
            COLORREF fore = m_viewState.Table().m_clrListText;
            // Repairable is tested before locked, so a record that is both takes the repairable
            // colour.
            if (record.repairable) {
                back = m_viewState.Table().m_clrMarkBk2;
                fore = kBlack;
            } else if (IsLocked(record)) {
                back = m_viewState.Table().m_clrMarkBk1;
                fore = kBlack;
            }
            put(row, column, GridCellText(strings, column, record, numbers[static_cast<size_t>(row - 1)]), fore, back);
        }
    }
    if (!rowLayout)
        return;
    grid.SetRowHeight(0, kHeaderRowHeight);
    for (int row = 1; row < rows; ++row)
        grid.SetRowHeight(row, kRecordRowHeight);
}

// When MoveTo declines the number, the group list keeps its mark. Otherwise the group of the new
// recording becomes the one marked row.
void CWZPLAYDlg::CheckGridFileIndx(int n)
{
    if (!m_lists.MoveTo(n))
        return;
    grouplist::MarkOnlyRow(GetDlgItem(kGroupList), m_lists.GroupOf(n));
}

void CWZPLAYDlg::UpdateFileFocus(bool bAdvance)
{
    if (m_lists.CurFile() < 1)
        return;
    // Worked out from the current recording, so it has to come before SetCurFile replaces that.
    const int next = m_lists.NextRecording(bAdvance);
    const HWND list = GetDlgItem(kGroupList);
    // The row of the recording that becomes current is the one kept and brought into view.
    m_lists.SetCurListRow(m_lists.GroupOf(next));
    grouplist::MarkOnlyRow(list, m_lists.CurListRow());
    SetFocus(list);
    // A negative row means that the recording has no group row, and there is nothing to scroll to.
    if (m_lists.CurListRow() >= 0)
        SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(m_lists.CurListRow()), 0);
    m_lists.SetCurFile(next);
    UpdateGridScroll(m_lists.CurFile(), false);
    MarkGridRecording(m_lists.CurFile());
    if (CGridCtrl* grid = Grid())
        InvalidateRect(grid->Handle(), nullptr, true);
}

// Takes n counted from 0: n = 4 brings grid row 5 into view, below the heading in row 0. A
// negative n moves nothing and just refreshes.
void CWZPLAYDlg::UpdateGridScroll(int n, bool bFocus)
{
    CGridCtrl* grid = Grid();
    if (!grid)
        return;
    if (bFocus)
        MarkGridRecording(n + 1);
    if (n == 0) {
        // Line down followed by line up ends at the top again, but takes the grid through its own
        // scroll handling, which setting the position alone does not.
        grid->SetScrollPos32(SB_VERT, 0, false);
        grid->SendVScroll(SB_LINEDOWN);
        grid->SendVScroll(SB_LINEUP);
    } else if (n > 0) {
        // The grid measures its own rows against its client area, so that the row comes into
        // view whole, not cut at the grid's foot by a scroll bar or a frame.
        grid->EnsureVisible(n + 1, kFirstDataColumn);
    }
    grid->Refresh();
}

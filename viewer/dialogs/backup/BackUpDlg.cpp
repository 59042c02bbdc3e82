/*
 * Lets the user check recordings, or days of a card's GPS log, and hands them to the host as one
 * job: save, repair, delete, unlock or KML. The host's mode, read at construction, decides the
 * titles, the rows and the visible controls. List rows match m_rows by position, and each entry
 * there is an index into the recordings. Check changes arrive as notifications and renew the size
 * label. The action button starts the job and ends the dialog; the destructor drops the host's
 * requests unless a job has started.
 */
#include "dialogs/backup/BackUpDlg.h"

#include "dialogs/backup/BackupGroups.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/backup/GpsLogDays.h"
#include "app/ViewerApp.h"

#include "controls/DlgFontResizer/DlgFontResizer.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/core/Text.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowFont.h"

#include <cstdio>

using namespace platform;
using namespace dialogstrings;
using namespace dialogstrings::backup;

namespace {

constexpr double kTemplateDpi = 96.0;
constexpr int kFullBar = 100;
constexpr char16_t kStartSize[] = u"0   MB";
constexpr char16_t kUnknownSize[] = u"?   MB";
// The order matters: OnFormatChange enables the select button for any entry after the first.
constexpr char16_t kFormats[][10] = {u"REC files", u"AVI files"};

// The list: check boxes, full-row selection, pictures in sub-items, regional; black text; the
// row pictures (0 an ordinary recording, 1 a locked one) from the main window's strip.
constexpr uint32_t kListExStyle = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_REGIONAL;
constexpr uint32_t kListTextColor = 0x000000;
constexpr int kRowPictures = 165;
constexpr int kRowPictureEdge = 16;
constexpr int kRowPictureGrowth = 8;
constexpr uint32_t kRowPictureBack = 0xFFFFFF;

// The id column is wide enough for "00-000" beside the check box and the row picture.
struct Column {
    uint32_t heading;
    int width;
};
constexpr Column kColumns[] = {{kIdColumn, 96}, {kStartTimeColumn, 150}, {kEndTimeColumn, 150}};
// The GPS log's days: a running number and the day.
constexpr Column kDayColumns[] = {{kIdColumn, 96}, {kDateTimeColumn, 150}};
constexpr uint32_t kDayListExStyle = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
constexpr int kDayColumn = 1;
constexpr size_t kDayNumberRoom = 16;

// Numbers start at 1 and have at least two digits: index 0 gives "01", index 99 gives "100".
std::u16string DayNumber(size_t index)
{
    char text[kDayNumberRoom];
    const int length = std::snprintf(text, sizeof text, "%02zu", index + 1);
    return ToUtf16(std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0));
}

// Title, action button and select-all box of each job.
struct ModeTexts {
    uint32_t title;
    uint32_t action;
    uint32_t selectAll;
};

ModeTexts TextsOf(BackupMode mode)
{
    switch (mode) {
    case BackupMode::Repair: return {kRepairTitle, kRepairTitle, kRepairSelectAll};
    case BackupMode::Delete: return {kDeleteTitle, kDeleteTitle, kDeleteSelectAll};
    case BackupMode::Unlock: return {kUnlockTitle, kUnlockTitle, kUnlockSelectAll};
    case BackupMode::Kml: return {kKmlTitle, kKmlTitle, kKmlSelectAll};
    case BackupMode::Backup: break;
    }
    // A plain backup leaves the switch and gets the save texts, as would a value outside the list.
    return {kSaveText, kSaveFileText, kSelectAllShown};
}

// These controls take the host's dialog font; ApplyFonts gives the two lists and the size label
// the small one.
constexpr int kDialogFontControls[] = {CBackUpDlg::kAction,   CBackUpDlg::kSelectAll,      CBackUpDlg::kChannelGroup,
                                       CBackUpDlg::kChannel1, CBackUpDlg::kChannel2,       CBackUpDlg::kChannelBoth,
                                       CBackUpDlg::kShowAll,  CBackUpDlg::kVideoListRadio, CBackUpDlg::kGpsLogRadio};
constexpr int kChannelControls[] = {CBackUpDlg::kChannel1, CBackUpDlg::kChannel2, CBackUpDlg::kChannelBoth,
                                    CBackUpDlg::kChannelGroup};

}  // namespace

CBackUpDlg::CBackUpDlg(const ViewerApp& app, BackupHost& host)
    : CVxSkinDialog(kTemplateId, nullptr), m_app(app), m_host(host), m_mode(host.Mode())
{
}

CBackUpDlg::~CBackUpDlg()
{
    // A dialog that was closed, ended with nothing checked or had its job turned down by the host
    // still has requests waiting there, and they are dropped here.
    if (!m_jobStarted)
        m_host.DropJobRequests();
}

bool CBackUpDlg::RegisterWindowClasses()
{
    // The window class has to be registered before a dialog whose template uses it is created.
    return CTextProgressCtrl::RegisterWindowClass();
}

ListViewControl* CBackUpDlg::RecordingList() const
{
    return m_list.List();
}

bool CBackUpDlg::OnInitDialog()
{
    CDlgFontResizer resizer;
    resizer.SetFont(nullptr, Handle(), kTemplateId, kTemplateDpi);
    SetUpHiddenControls();
    SetFixedTexts();
    SetModeTexts();
    SetUpList();
    SetUpGpsLogList();
    // A refusal shows its message here, but the rest of the set-up still runs; the dialog is ended
    // only at the last step.
    const bool refused = RefuseWithoutGroup();
    // The rows hold indices into this list, so it is set before the first FillList and must keep
    // its order while m_rows is in use.
    m_recordings = m_host.Recordings();
    FillList(BackupListing::ForJob);
    // The channel choice stays at both channels: the box is checked and then hidden with the rest
    // of its group.
    CheckDlgButton(Handle(), kChannelBoth, BST_CHECKED);
    for (const int id : kChannelControls)
        ShowWindow(GetDlgItem(id), SW_HIDE);
    // The template's own font goes back first, so that the main window's fonts stay.
    resizer.Restore();
    ApplyFonts();
    if (m_mode == BackupMode::Repair)
        ShowWindow(GetDlgItem(kShowAll), SW_HIDE);
    if (refused)
        EndDialog(IDOK);
    return true;
}

void CBackUpDlg::SetUpHiddenControls()
{
    if (auto* progress = Control::Get<CTextProgressCtrl>(GetDlgItem(kProgress))) {
        progress->SetRange(0, kFullBar);
        progress->SetPos(0);
    }
    if (auto* formats = Control::Get<ComboBox>(GetDlgItem(kFormatCombo))) {
        for (const char16_t* format : kFormats)
            formats->AddString(format);
        formats->SetCurSel(0);
    }
    // The first format is selected just above, and that one leaves this button disabled.
    EnableWindow(GetDlgItem(kSelectButton), false);
    ShowWindow(GetDlgItem(kGpsLogList), SW_HIDE);
    CheckDlgButton(Handle(), kVideoListRadio, BST_CHECKED);
}

void CBackUpDlg::SetFixedTexts()
{
    // The title, the action button and the select-all box get the save texts here; SetModeTexts
    // replaces them and so has to run afterwards.
    SetWindowText(Handle(), m_app.LoadLangString(kSaveText));
    SetDlgItemText(Handle(), kAction, m_app.LoadLangString(kSaveFileText));
    SetDlgItemText(Handle(), kSelectAll, m_app.LoadLangString(kSelectAllShown));
    SetDlgItemText(Handle(), kChannelGroup, m_app.LoadLangString(kChannelSelectionText));
    SetDlgItemText(Handle(), kChannel1, m_app.LoadLangString(kChannel1Text));
    SetDlgItemText(Handle(), kChannel2, m_app.LoadLangString(kChannel2Text));
    SetDlgItemText(Handle(), kChannelBoth, m_app.LoadLangString(kChannelBothText));
    SetDlgItemText(Handle(), kShowAll, m_app.LoadLangString(kShowAllItems));
}

void CBackUpDlg::SetModeTexts()
{
    const ModeTexts texts = TextsOf(m_mode);
    SetWindowText(Handle(), m_app.LoadLangString(texts.title));
    SetDlgItemText(Handle(), kAction, m_app.LoadLangString(texts.action));
    SetDlgItemText(Handle(), kSelectAll, m_app.LoadLangString(texts.selectAll));
    // A repair starts with an unknown size instead of zero; a KML output shows no size at all.
    SetDlgItemText(Handle(), kSizeLabel, m_mode == BackupMode::Repair ? kUnknownSize : kStartSize);
    if (m_mode == BackupMode::Kml)
        ShowWindow(GetDlgItem(kSizeLabel), SW_HIDE);
}

void CBackUpDlg::SetUpList()
{
    // Both lists are attached before the early return, because SetUpGpsLogList needs the second
    // one even if the first is missing.
    m_list.SubclassDlgItem(kRecordingList, Handle());
    m_gpsLogList.SubclassDlgItem(kGpsLogList, Handle());
    ListViewControl* list = RecordingList();
    if (!list)
        return;
    list->SetExtendedStyle(0, kListExStyle);
    m_images = ImageList::Create(kRowPictureEdge, kRowPictureEdge, ILC_COLOR32 | ILC_MASK, 0, kRowPictureGrowth);
    if (const auto strip = LoadBitmapResource(kRowPictures); strip && m_images)
        m_images->AddMasked(*strip, kRowPictureBack);
    // The list gets a plain pointer, while m_images keeps the pictures for the dialog's lifetime.
    list->SetImageList(m_images.get(), LVSIL_SMALL);
    list->SetTextColor(kListTextColor);
    int column = 0;
    for (const Column& heading : kColumns)
        list->InsertColumn(column++, m_app.LoadLangString(heading.heading), LVCFMT_LEFT, heading.width);
}

// A KML output from a card can also write the card's GPS log, a file a day: the choice between
// the recordings and the log's days shows only then.
void CBackUpDlg::SetUpGpsLogList()
{
    if (m_mode != BackupMode::Kml)
        return;
    // In the other modes the function has already returned, and the log's segments stay empty.
    m_gpsLog = m_host.GpsLogSegments();
    ListViewControl* list = m_gpsLogList.List();
    if (m_gpsLog.empty() || !list)
        return;
    list->SetExtendedStyle(0, kDayListExStyle);
    list->SetTextColor(kListTextColor);
    int column = 0;
    for (const Column& heading : kDayColumns)
        list->InsertColumn(column++, m_app.LoadLangString(heading.heading), LVCFMT_LEFT, heading.width);
    // ExportCheckedDays reads the day texts back from the list and looks the segments up by them,
    // so the column must show them unchanged.
    const std::vector<std::u16string> days = GpsLogDays(m_gpsLog);
    for (size_t day = 0; day < days.size(); ++day) {
        const int row = static_cast<int>(day);
        list->InsertItem(row, DayNumber(day), 0);
        list->SetItemText(row, kDayColumn, days[day]);
    }
    ShowWindow(GetDlgItem(kVideoListRadio), SW_SHOW);
    ShowWindow(GetDlgItem(kGpsLogRadio), SW_SHOW);
}

// Without a chosen group there is nothing to list, except for a repair, which lists every
// repairable recording whatever the group.
bool CBackUpDlg::RefuseWithoutGroup()
{
    if (m_host.SelectedGroup() != -1 || m_mode == BackupMode::Repair)
        return false;
    MessageBox(Handle(), m_app.LoadLangString(kSelectFileMessage), m_app.LoadLangString(kWarningCaption),
               MB_ICONEXCLAMATION);
    return true;
}

void CBackUpDlg::FillList(BackupListing listing)
{
    ListViewControl* list = RecordingList();
    if (!list)
        return;
    list->DeleteAllItems();
    // The rows are complete before the first one is inserted, so a change notification during the
    // filling finds an entry for each listed row. Refilling drops the earlier checks.
    m_rows = ListBackupRows(m_recordings, m_mode, m_host.SelectedGroup(), listing);
    int index = 0;
    for (const BackupRow& row : m_rows) {
        list->InsertItem(index, row.id, row.image);
        list->SetItemText(index, 1, row.start);
        list->SetItemText(index, 2, row.end);
        ++index;
    }
}

void CBackUpDlg::ApplyFonts()
{
    // A missing font leaves the template's own on those controls.
    if (const HFONT font = m_host.DialogFont()) {
        SetWindowFont(Handle(), font, false);
        for (const int id : kDialogFontControls)
            SetWindowFont(GetDlgItem(id), font, false);
    }
    if (const HFONT small = m_host.SmallFont()) {
        SetWindowFont(GetDlgItem(kRecordingList), small, false);
        SetWindowFont(GetDlgItem(kGpsLogList), small, false);
        SetWindowFont(GetDlgItem(kSizeLabel), small, false);
    }
}

bool CBackUpDlg::OnCommand(int id, unsigned code, HWND control)
{
    switch (id) {
    case kAction: OnAction(); return true;
    case kSelectAll: OnSelectAll(); return true;
    case kShowAll: OnShowAll(); return true;
    case kVideoListRadio: OnListKind(false); return true;
    case kGpsLogRadio: OnListKind(true); return true;
    case kFormatCombo:
        if (code == CBN_SELCHANGE)
            OnFormatChange();
        return true;
    default: return CVxSkinDialog::OnCommand(id, code, control);
    }
}

LRESULT CBackUpDlg::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        // Closing the window gives IDOK, just as a finished action does, so the dialog's result
        // does not tell whether a job was started.
        EndDialog(IDOK);
        return 0;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the recordings have a size to add up; checks in the list of days leave the label
        // alone.
        if (header && header->idFrom == kRecordingList && header->code == LVN_ITEMCHANGED)
            UpdateSizeLabel();
    }
    return CVxSkinDialog::WindowProc(message, wParam, lParam);
}

void CBackUpDlg::OnSelectAll()
{
    const bool checked = IsDlgButtonChecked(Handle(), kSelectAll) == BST_CHECKED;
    const bool gpsLogs = IsDlgButtonChecked(Handle(), kGpsLogRadio) == BST_CHECKED;
    // The box acts on the list that is in view; the other one keeps its checks.
    if (ListViewControl* list = gpsLogs ? m_gpsLogList.List() : RecordingList())
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetCheck(row, checked);
    // Set only after the loop, because each check may call UpdateSizeLabel while later rows are
    // still unchecked. With the flag already on, that call would clear the select-all box again.
    if (checked)
        m_allSelected = true;
}

void CBackUpDlg::OnShowAll()
{
    if (m_mode == BackupMode::Repair)
        return;
    // Listed again, an unlock's rows are no longer only the locked ones.
    const bool showAll = IsDlgButtonChecked(Handle(), kShowAll) == BST_CHECKED;
    FillList(showAll ? BackupListing::All : BackupListing::Group);
    // The new rows start unchecked, so this resets the size and also clears a select-all box that
    // was in force.
    UpdateSizeLabel();
}

void CBackUpDlg::OnListKind(bool gpsLogs)
{
    ShowWindow(GetDlgItem(kRecordingList), gpsLogs ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(kGpsLogList), gpsLogs ? SW_SHOW : SW_HIDE);
    // The log's days are all listed: showing all recordings is not a choice there.
    if (m_mode != BackupMode::Repair)
        ShowWindow(GetDlgItem(kShowAll), gpsLogs ? SW_HIDE : SW_SHOW);
    CheckDlgButton(Handle(), kVideoListRadio, gpsLogs ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(Handle(), kGpsLogRadio, gpsLogs ? BST_CHECKED : BST_UNCHECKED);
    // Both lists keep their own checks through the switch; only the select-all state starts
    // afresh.
    CheckDlgButton(Handle(), kSelectAll, BST_UNCHECKED);
    m_allSelected = false;
}

void CBackUpDlg::OnFormatChange()
{
    const auto* formats = Control::Get<ComboBox>(GetDlgItem(kFormatCombo));
    // Entry 0 disables the button and entry 1 enables it; no selection or no combo box also
    // disables it.
    EnableWindow(GetDlgItem(kSelectButton), formats && formats->CurSel() > 0);
}

std::vector<bool> CBackUpDlg::CheckedRows() const
{
    std::vector<bool> checked;
    // One value is added per row in list order, so position i belongs to m_rows[i]. Without a list
    // the result is empty.
    if (const ListViewControl* list = RecordingList())
        for (int row = 0; row < list->GetItemCount(); ++row)
            checked.push_back(list->GetCheck(row));
    return checked;
}

void CBackUpDlg::UpdateSizeLabel()
{
    const std::vector<bool> checked = CheckedRows();
    std::vector<double> sizes;
    bool someUnchecked = false;
    // Both lengths are checked because a notification can arrive while the list and m_rows differ
    // in length. A row whose entry is 5 adds the size of m_recordings[5].
    for (size_t row = 0; row < checked.size() && row < m_rows.size(); ++row) {
        if (checked[row])
            sizes.push_back(m_recordings[static_cast<size_t>(m_rows[row].entry)].sizeMiB);
        else
            someUnchecked = true;
    }
    // Unchecking a single row after select-all clears the box but leaves the other rows checked.
    if (m_allSelected && someUnchecked) {
        CheckDlgButton(Handle(), kSelectAll, BST_UNCHECKED);
        m_allSelected = false;
    }
    SetDlgItemText(Handle(), kSizeLabel, SizeLabelText(m_mode, sizes));
    InvalidateRect(Handle(), nullptr, true);
}

// A delete of protected recordings is confirmed once, for the first one checked.
bool CBackUpDlg::ConfirmProtected() const
{
    if (m_mode != BackupMode::Delete)
        return true;
    const std::vector<bool> checked = CheckedRows();
    for (size_t row = 0; row < checked.size() && row < m_rows.size(); ++row) {
        // The answer to the first locked recording stands for all the others. Cancel makes
        // OnAction return early, so the dialog stays open with its checks.
        if (checked[row] && m_recordings[static_cast<size_t>(m_rows[row].entry)].locked)
            return m_app.DoMessageBoxId(kProtectedFilesMessage, MB_OKCANCEL) == IDOK;
    }
    return true;
}

void CBackUpDlg::OnAction()
{
    // The visible list decides the job: checks left among the recordings are ignored while the
    // days are shown.
    if (IsDlgButtonChecked(Handle(), kGpsLogRadio) == BST_CHECKED) {
        ExportCheckedDays();
        return;
    }
    if (!ConfirmProtected())
        return;
    const BackupChoice choice = GroupCheckedRows(m_recordings, m_rows, CheckedRows(), m_mode, m_host.KeepRow());
    // In a delete the kept row moves up by the number of chosen recordings at or before it: with
    // row 7 kept and 3 of those chosen, it becomes 4. It is set before the job is started.
    if (!choice.groups.empty()) {
        // Only a delete takes recordings away from before the one shown again afterwards.
        if (m_mode == BackupMode::Delete)
            m_host.SetKeepRow(m_host.KeepRow() - choice.chosenAtOrBeforeKeep);
        // The host's answer is kept because the destructor drops the requests when it is false.
        m_jobStarted = m_host.RunGroupJob(choice.groups);
    }
    EndDialog(IDOK);
}

// The checked days' segments, day by day, go to the GPS-log export; with none checked the
// dialog ends without a job.
void CBackUpDlg::ExportCheckedDays()
{
    std::vector<std::u16string> days;
    if (const ListViewControl* list = m_gpsLogList.List())
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetCheck(row))
                days.push_back(list->GetItemText(row, kDayColumn));
    // The segments are looked up by the day texts read from the list, not by row number.
    const std::vector<GPSLOG_LIST> segments = SegmentsOfDays(m_gpsLog, days);
    if (!segments.empty())
        m_jobStarted = m_host.ExportGpsLog(segments);
    EndDialog(IDOK);
}

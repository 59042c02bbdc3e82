/*
 * Builds the setting rows from a table and later fills them with a device's values. LoadTable
 * clears the list through ResetList, then walks the table once: the first entry of a shown setting
 * makes a row with its editors, and that entry and the following ones with the same id pass
 * through FillRow as choices, defaults or date parts. LoadValues runs afterwards on the existing
 * rows and changes what the editors show, not the stored defaults. Both feed the same date
 * collector, and m_mode, set by the language row, decides which defaults count.
 */
#include "controls/SettingCtrl/SettingCtrl.h"

#include "controls/SettingCtrl/SettingEditorIds.h"
#include "controls/ControlStringIds.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/Edit.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace platform;

namespace {

// Each row is as tall as this many pixels at 96 dots per inch.
constexpr int kRowHeight = 22;
constexpr int kReferenceDpi = 96;
// The text setting's place in the file lies this far beyond the index counted for it.
constexpr int32_t kTextIndexOffset = 6;
constexpr int kEditorInitialHeight = 200;
constexpr double kGValueScale = 100.0;

// The order must match kColumns: InsertColumns numbers the columns by their place there, while
// WriteHiddenColumns addresses them by these names.
enum Column : int { kItemColumn, kValueColumn, kDetailColumn, kTypeColumn, kDefValueColumn, kIdColumn, kIndexColumn };

struct ColumnLayout {
    uint32_t title;  // a string id, or 0 for the hidden columns named below
    const char16_t* name;
    int width;
};
constexpr ColumnLayout kColumns[] = {
    {kSettingItemColumn, nullptr, 220},
    {kSettingValueColumn, nullptr, 130},
    {kSettingDetailColumn, nullptr, 60},
    {0, u"type", 0},
    {0, u"defvalue", 0},
    {0, u"id", 0},
    {0, u"index", 0},
};

std::u16string Number(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

bool IsDateOrTime(SettingKind kind)
{
    return kind == SettingKind::DatePart || kind == SettingKind::TimePart;
}

// A G value as the value edits show it: "%.2f" of the hundredths.
std::u16string GValueText(uint8_t hundredths)
{
    char text[16];
    // 125 gives "1.25", and the largest byte, 255, gives "2.55", well within the buffer.
    std::snprintf(text, sizeof text, "%.2f", hundredths / kGValueScale);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void CSettingCtrl::ResetList()
{
    ListViewControl* list = List();
    list->SetView(LV_VIEW_DETAILS);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT, 0);
    DeviceContext screen;
    const int dpi = std::max(1, screen.GetDeviceCaps(LOGPIXELSY));
    m_rowHeightImages = ImageList::Create(1, kRowHeight * kReferenceDpi / dpi, ILC_COLOR32, 0, 1);
    // In report view a list takes its row height from its image list, so a list of one-pixel-wide
    // images sets the height without showing a picture.
    list->SetImageList(m_rowHeightImages.get(), LVSIL_STATE);
    while (list->GetColumnCount() > 0)
        list->DeleteColumn(0);
    InsertColumns();
    // Clearing m_rows alone would leave the editor windows on the list, since a Row holds plain
    // handles.
    for (const Row& row : m_rows) {
        DestroyWindow(row.editor);
        DestroyWindow(row.valueEdit);
    }
    m_rows.clear();
    m_datePicker = nullptr;
    m_timePicker = nullptr;
    list->DeleteAllItems();
    m_voiceChoices[0].clear();
    m_voiceChoices[1].clear();
    // A half-gathered date from an earlier table would otherwise shift the parts of the next one.
    m_dateCollector.Reset();
}

void CSettingCtrl::InsertColumns()
{
    int column = 0;
    for (const ColumnLayout& layout : kColumns) {
        const std::u16string title = layout.name ? layout.name : m_strings(layout.title);
        List()->InsertColumn(column++, title, LVCFMT_LEFT, layout.width);
    }
}

// Entries of one setting must stand next to each other in the table, since a change of id is what
// starts a new row.
void CSettingCtrl::LoadTable(SettingTable& entries, const TextMapper& mapper)
{
    if (!List())
        return;
    ResetList();
    int32_t index = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        SettingEntry& entry = entries[i];
        const bool starts = i == 0 || entries[i - 1].id != entry.id;
        if (starts && entry.shown) {
            const int item = List()->InsertItem(RowCount(), mapper ? mapper(entry.label) : entry.label);
            Row row;
            row.id = entry.id;
            row.kind = entry.kind;
            row.index = entry.kind == SettingKind::Text ? index + kTextIndexOffset : index;
            m_rows.push_back(row);
            MakeEditors(m_rows.back(), entry);
            PlaceRow(m_rows.back(), item);
        }
        // A setting takes one place however many choices it lists, but each date or time part
        // takes its own. A list with three choices at index 0 followed by a date of four parts
        // puts the date at 1 and the next setting at 5. Settings that are not shown count too, so
        // the indexes still match the file.
        if (starts || IsDateOrTime(entry.kind))
            ++index;
        // FillRow may change m_mode when it meets the default language, so the entries after that
        // one are selected by the new mode.
        entry.selected = m_mode == 0 ? entry.defaultMode0 : entry.defaultMode1;
        // The id check keeps an entry out of the previous setting's row when its own setting got
        // none.
        if (entry.shown && !m_rows.empty() && m_rows.back().id == entry.id) {
            FillRow(m_rows.back(), entry, mapper);
            // Repeated for each entry because FillRow may have changed defValue; the last write
            // stands.
            WriteHiddenColumns(RowCount() - 1);
        }
    }
    // The table's date and time parts did not add up to a multiple of seven.
    if (!m_dateCollector.Idle())
        Warn(m_hwnd, kSettingDateTimeIncomplete);
    if (RowCount() > 0)
        List()->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

HWND CSettingCtrl::MakeEditor(int id, uint32_t style, const char16_t* className, std::u16string_view text)
{
    WindowCreate create;
    create.className = className;
    create.text = std::u16string(text);
    // Without WS_VISIBLE the editor stays hidden at first; its real position comes from PlaceRow.
    create.style = WS_CHILD | style;
    // For a combo box the creation height includes the dropped-down list, hence far more than a
    // row's height.
    create.rect = {0, 0, 1, kEditorInitialHeight};
    create.parent = m_hwnd;
    create.id = id;
    const HWND editor = CreateWindowEx(create);
    // A new control does not take over its parent's font, so the list's font is handed on.
    SendMessage(editor, WM_SETFONT, static_cast<WPARAM>(SendMessage(m_hwnd, WM_GETFONT, 0, 0)), 0);
    return editor;
}

void CSettingCtrl::MakeEditors(Row& row, const SettingEntry& entry)
{
    const int id = SettingEditorIdOf(entry.kind, entry.id);
    switch (entry.kind) {
    case SettingKind::Check: row.editor = MakeEditor(id, BS_AUTOCHECKBOX, u"Button", u"ON"); break;
    case SettingKind::List: row.editor = MakeEditor(id, CBS_DROPDOWNLIST, u"ComboBox", u""); break;
    case SettingKind::DatePart:
        // The pickers are also kept in members, because FeedDate has to reach both at once,
        // whichever row delivers the last part.
        row.editor = m_datePicker = MakeEditor(id, DTS_SHOWNONE, kDateTimePickerClass, u"");
        break;
    case SettingKind::TimePart:
        row.editor = m_timePicker = MakeEditor(id, DTS_TIMEFORMAT | DTS_SHOWNONE, kDateTimePickerClass, u"");
        break;
    case SettingKind::Number: row.editor = MakeEditor(id, WS_BORDER | ES_RIGHT | ES_NUMBER, u"Edit", u""); break;
    case SettingKind::Text: row.editor = MakeEditor(id, WS_BORDER, u"Edit", u""); break;
    case SettingKind::ListWithValue:
        row.editor = MakeEditor(id, CBS_DROPDOWNLIST, u"ComboBox", u"");
        // No ES_NUMBER here: it would keep out the decimal point of a value such as "1.25".
        row.valueEdit = MakeEditor(kSettingEditIds + entry.id, WS_BORDER | ES_RIGHT, u"Edit", u"");
        break;
    }
    if (entry.kind == SettingKind::Number || entry.kind == SettingKind::ListWithValue)
        FilterEdit(row.valueEdit ? row.valueEdit : row.editor, SettingKind::Number);
    if (entry.kind == SettingKind::Text)
        FilterEdit(row.editor, SettingKind::Text);
}

void CSettingCtrl::FillRow(Row& row, SettingEntry& entry, const TextMapper& mapper)
{
    const std::u16string choice = mapper ? mapper(entry.choice) : entry.choice;
    switch (entry.kind) {
    case SettingKind::Check:
        if (entry.selected) {
            // The byte is inverted: 0 stands for a ticked box.
            SendMessage(row.editor, BM_SETCHECK, entry.value == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
            row.defValue = entry.value;
        }
        break;
    case SettingKind::Number:
    case SettingKind::Text:
        if (entry.selected) {
            SetWindowText(row.editor, choice);
            row.defValue = entry.kind == SettingKind::Number ? entry.value : 0;
        }
        break;
    case SettingKind::List:
    case SettingKind::ListWithValue: FillList(row, entry, choice); break;
    // Each part is passed on whether selected or not, as the date needs all seven.
    case SettingKind::DatePart:
    case SettingKind::TimePart: FeedDate(entry.value); break;
    }
}

void CSettingCtrl::FillList(Row& row, const SettingEntry& entry, const std::u16string& text)
{
    const LRESULT position = SendMessage(row.editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The item data carries the setting's byte, so a choice can be found by value and not just by
    // position.
    SendMessage(row.editor, CB_SETITEMDATA, static_cast<WPARAM>(position), entry.value);
    // A plain list starts at its mode 0 default whatever m_mode holds; a list with a value edit
    // follows the selected flag that LoadTable set by mode.
    const bool isDefault = entry.kind == SettingKind::List ? entry.defaultMode0 : entry.selected;
    if (isDefault) {
        SendMessage(row.editor, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        // For lists the default is the position in the drop-down, not the byte: the third choice
        // stores 2 whatever its value.
        row.defValue = static_cast<int32_t>(position);
        if (entry.id == kSettingLanguage)
            m_mode = static_cast<int>(position);
        // A custom value of 0 means none is given, and the edit keeps its text.
        if (row.valueEdit && entry.customValue != 0)
            SetWindowText(row.valueEdit, GValueText(entry.customValue));
        ShowValueEdit(row);
    }
    // Mode 0 offers each sound type, mode 1 only the marked ones; both keep the text already
    // mapped to the UI language.
    if (entry.id == kSettingSoundType) {
        m_voiceChoices[0].push_back({text, entry.value, entry.defaultMode0});
        if (entry.offeredInMode1)
            m_voiceChoices[1].push_back({text, entry.value, entry.defaultMode1});
    }
}

// After the seventh part both pickers start at the stored date-time (or now, when later), their
// boxes cleared: nothing is chosen until the user ticks one.
void CSettingCtrl::FeedDate(uint8_t part)
{
    if (!m_dateCollector.Feed(part))
        return;
    const SYSTEMTIME when = m_dateCollector.Chosen(LocalNow());
    for (const HWND picker : {m_datePicker, m_timePicker}) {
        if (auto* control = Control::Get<DateTimePicker>(picker)) {
            control->SetValue(when);
            // Must follow SetValue: the pickers keep the date as their starting point but end with
            // nothing chosen.
            control->SetNone();
        }
    }
}

void CSettingCtrl::WriteHiddenColumns(int item)
{
    const Row& row = m_rows[static_cast<size_t>(item)];
    List()->SetItemText(item, kTypeColumn, Number(static_cast<int>(row.kind)));
    List()->SetItemText(item, kDefValueColumn, Number(row.defValue));
    List()->SetItemText(item, kIdColumn, Number(row.id));
    List()->SetItemText(item, kIndexColumn, Number(row.index));
}

// Date and time rows feed each of their entries, so the date row must come before the time row for
// the seven parts to arrive in order. Other rows stop at their first usable entry; number and text
// settings need no selected flag for that.
void CSettingCtrl::LoadValues(const SettingTable& entries)
{
    for (Row& row : m_rows) {
        for (const SettingEntry& entry : entries) {
            if (entry.id != row.id)
                continue;
            if (IsDateOrTime(entry.kind))
                FeedDate(entry.value);
            else if (entry.selected || entry.kind == SettingKind::Number || entry.kind == SettingKind::Text) {
                LoadRowValue(row, entry);
                break;
            }
        }
    }
    // Comes last, when the language row already shows the loaded choice; false marks this as a
    // load, where a user's language change passes true.
    ApplyLanguage(false);
}

// Leaves row.defValue alone, so the row still knows the table's default after a device's values
// are loaded.
void CSettingCtrl::LoadRowValue(Row& row, const SettingEntry& selected)
{
    switch (row.kind) {
    case SettingKind::Check:
        SendMessage(row.editor, BM_SETCHECK, selected.value == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case SettingKind::Number: SetWindowText(row.editor, Number(selected.value)); break;
    case SettingKind::Text: SetWindowText(row.editor, selected.text); break;
    case SettingKind::List:
    case SettingKind::ListWithValue:
        SelectValue(row.editor, selected.value);
        if (row.valueEdit && selected.customValue != 0)
            SetWindowText(row.valueEdit, GValueText(selected.customValue));
        ShowValueEdit(row);
        break;
    default: break;
    }
}

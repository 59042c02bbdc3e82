/*
 * Moves values between the setting list's row editors and the code that stores them, and keeps
 * editors that depend on each other in step. Rows are looked up by setting id and combo items by
 * their item data, which holds the value of the choice. ResetToDefaults fills the editors first
 * and then applies the language, which sets m_mode, refills the sound-type list for that mode and
 * enables or disables the drive-assist rows. ReadRow goes the other way and gathers one row's
 * editors into a SettingRowValue.
 */
#include "controls/SettingCtrl/SettingCtrl.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/ui/MessageQueue.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace platform;

namespace {

// The settings whose editors only the Japanese-speaking recorder uses.
constexpr int32_t kFirstDriveAssistSetting = 5;
constexpr int32_t kDriveAssistSwitch = 8;
constexpr double kGValueScale = 100.0;
constexpr int kYearHighShift = 8;
constexpr int kByteMask = 0xFF;

std::u16string Number(long value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// "%d" of a G value typed in hundredths: "1.15" is 115.
std::u16string Hundredths(const std::u16string& typed)
{
    // An empty text converts to 0.
    const double value = std::strtod(std::string(typed.begin(), typed.end()).c_str(), nullptr);
    // Rounding matters here: 1.15 * 100 is slightly below 115 in binary floating point, and plain
    // truncation would give 114.
    return Number(std::lround(value * kGValueScale));
}

}  // namespace

int CSettingCtrl::RowOfSetting(int32_t id) const
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].id == id)
            return static_cast<int>(row);
    }
    // Callers must test for -1 before they index m_rows with the result.
    return -1;
}

// Selects the first item whose data equals the value; when none matches, the selection stays as it
// was.
void CSettingCtrl::SelectValue(HWND combo, int value) const
{
    const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        if (SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == value) {
            SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            return;
        }
    }
}

int CSettingCtrl::SelectedValue(HWND combo) const
{
    const LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
    // With nothing selected CB_GETCURSEL answers CB_ERR, which is negative. The 0 returned then
    // looks the same as an item whose data is 0.
    if (item < 0)
        return 0;
    return static_cast<int>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

// A level's G-value edit shows only while its list holds the value-setting choice.
void CSettingCtrl::ShowValueEdit(Row& row)
{
    if (!row.valueEdit)
        return;
    // Forgetting the last place makes Place see a moved cell, so the edit is positioned and
    // repainted even though its row has not moved.
    row.valuePlace = Rect();
    PlaceRow(row, RowOfSetting(row.id));
}

// Fills only the fields that belong to the row's kind and leaves the others at their defaults. An
// index out of range gives a wholly default value.
SettingRowValue CSettingCtrl::ReadRow(int index) const
{
    SettingRowValue value;
    if (index < 0 || index >= RowCount())
        return value;
    const Row& row = m_rows[static_cast<size_t>(index)];
    value.index = row.index;
    value.id = row.id;
    value.kind = row.kind;
    switch (row.kind) {
    case SettingKind::Check: value.checked = SendMessage(row.editor, BM_GETCHECK, 0, 0) == BST_CHECKED; break;
    case SettingKind::List: value.value = SelectedValue(row.editor); break;
    case SettingKind::ListWithValue:
        value.value = SelectedValue(row.editor);
        // The typed G value counts only for this choice; for the others the text stays empty.
        if (value.value == kValueSettingChoice)
            value.text = Hundredths(GetWindowText(row.valueEdit));
        break;
    case SettingKind::Number:
    case SettingKind::Text: value.text = GetWindowText(row.editor); break;
    case SettingKind::DatePart:
    case SettingKind::TimePart: ReadDateTime(row, &value); break;
    }
    return value;
}

// A cleared picker reads as all zero and says so; a ticked one gives its date or its time.
void CSettingCtrl::ReadDateTime(const Row& row, SettingRowValue* value) const
{
    const auto* picker = Control::Get<DateTimePicker>(row.editor);
    // Leaving early keeps the date and time fields at 0 and cleared at true.
    if (!picker || !picker->HasValue())
        return;
    const SYSTEMTIME& time = picker->Value();
    value->cleared = false;
    if (row.kind == SettingKind::DatePart) {
        // The year is split into two bytes: 2024 is 0x07E8, so yearHigh is 7 and yearLow is 232.
        value->yearHigh = static_cast<uint8_t>(time.wYear >> kYearHighShift);
        value->yearLow = static_cast<uint8_t>(time.wYear & kByteMask);
        value->month = static_cast<uint8_t>(time.wMonth);
        value->day = static_cast<uint8_t>(time.wDay);
    } else {
        value->hour = static_cast<uint8_t>(time.wHour);
        value->minute = static_cast<uint8_t>(time.wMinute);
        value->second = static_cast<uint8_t>(time.wSecond);
    }
}

void CSettingCtrl::ResetToDefaults()
{
    for (Row& row : m_rows) {
        switch (row.kind) {
        case SettingKind::Check:
            // The sense is inverted: a default of 0 ticks the box and any other value clears it.
            SendMessage(row.editor, BM_SETCHECK, row.defValue == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case SettingKind::List:
        case SettingKind::ListWithValue:
            // For lists defValue is an item position, not the item data that SelectValue searches
            // for. CB_SETCURSEL sends the parent no change notification, so the value edit has to
            // be brought up to date by the call that follows.
            SendMessage(row.editor, CB_SETCURSEL, static_cast<WPARAM>(row.defValue), 0);
            ShowValueEdit(row);
            break;
        case SettingKind::Number: SetWindowText(row.editor, Number(row.defValue)); break;
        case SettingKind::Text: SetWindowText(row.editor, u""); break;
        // The date and time pickers keep what they show.
        default: break;
        }
    }
    // This must follow the loop, because it reads the language row's selection, which the loop has
    // just set to its default.
    ApplyLanguage(true);
}

// The recorder's language decides which sound types it offers and whether the drive-assist
// settings apply at all.
void CSettingCtrl::ApplyLanguage(bool defaults)
{
    const int languageRow = RowOfSetting(kSettingLanguage);
    if (languageRow < 0)
        return;
    const LRESULT chosen = SendMessage(m_rows[static_cast<size_t>(languageRow)].editor, CB_GETCURSEL, 0, 0);
    // Only item 1 gives mode 1; any other item, or no selection at all, gives mode 0. The result
    // is used as an index into m_voiceChoices.
    m_mode = chosen == 1 ? 1 : 0;
    RebuildVoiceList(defaults);
    // Covers ids 5 to 8 and skips those without a row. A row's value edit is enabled and disabled
    // together with its main editor.
    for (int32_t id = kFirstDriveAssistSetting; id <= kDriveAssistSwitch; ++id) {
        const int row = RowOfSetting(id);
        if (row < 0)
            continue;
        EnableWindow(m_rows[static_cast<size_t>(row)].editor, m_mode == 0);
        if (m_rows[static_cast<size_t>(row)].valueEdit)
            EnableWindow(m_rows[static_cast<size_t>(row)].valueEdit, m_mode == 0);
    }
}

void CSettingCtrl::RebuildVoiceList(bool defaults)
{
    const int row = RowOfSetting(kSettingSoundType);
    if (row < 0)
        return;
    const HWND combo = m_rows[static_cast<size_t>(row)].editor;
    // The text has to be read before CB_RESETCONTENT, which drops the items and the selection with
    // them.
    const std::u16string previous = GetWindowText(combo);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int keep = -1;
    int fallback = -1;
    for (const sVOICESETELEM& choice : m_voiceChoices[m_mode]) {
        // CB_ADDSTRING answers the position of the new item, which is needed to attach its value
        // and to select it afterwards.
        const auto item =
            static_cast<int>(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text.c_str())));
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), choice.value);
        // The earlier choice is matched by its text, so it survives a change of mode only if the
        // new list offers the same wording.
        if (!defaults && choice.text == previous)
            keep = item;
        if (choice.isDefault)
            fallback = item;
    }
    // The kept item wins over the default. If there is neither, the position is -1, which leaves
    // the combo with no selection.
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(keep >= 0 ? keep : fallback), 0);
}

// The date and the time pickers show one date-time: a change to either, or its box cleared,
// goes to the other.
void CSettingCtrl::CopyToPartner(HWND changed)
{
    const HWND partner = changed == m_datePicker ? m_timePicker : changed == m_timePicker ? m_datePicker : nullptr;
    const auto* source = Control::Get<DateTimePicker>(changed);
    auto* target = Control::Get<DateTimePicker>(partner);
    if (!source || !target)
        return;
    // The whole date-time goes across, so each picker holds both parts and ReadDateTime takes only
    // those of its row's kind.
    if (source->HasValue())
        target->SetValue(source->Value());
    else
        target->SetNone();
}

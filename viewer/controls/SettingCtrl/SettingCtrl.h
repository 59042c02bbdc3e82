#pragma once

#include "controls/ControlStrings.h"
#include "controls/SettingCtrl/DateCollector.h"
#include "controls/SettingCtrl/SettingEntry.h"
#include "controls/SettingCtrl/SettingRowValue.h"

#include "platform/controls/listview/ListViewControl.h"
#include "platform/gfx/ImageList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One choice of the sound-type list as a recorder language offers it.
struct sVOICESETELEM {
    std::u16string text;
    uint8_t value = 0;
    bool isDefault = false;
};

// Takes over a report-view list ("SysListView32") and edits the recorder's settings in it: one row
// per shown setting, its name in the first column and an editor over the "Value" cell (a check
// box, a drop-down list, a date or time picker or an edit), a G-value edit over the "detail" cell
// for the levels. The editors are the list's children; the list places them as it scrolls.
class CSettingCtrl {
public:
    // Turns a setting's label or choice into the UI language.
    using TextMapper = std::function<std::u16string(const std::u16string&)>;

    CSettingCtrl() = default;
    ~CSettingCtrl();
    CSettingCtrl(const CSettingCtrl&) = delete;
    CSettingCtrl& operator=(const CSettingCtrl&) = delete;

    // Routes the list's messages through this object until the window or this object ends;
    // false for a window that is not a list view.
    bool SubclassWindow(platform::HWND list);
    bool SubclassDlgItem(int id, platform::HWND parent);
    platform::HWND Handle() const { return m_hwnd; }
    platform::ListViewControl* List() const;

    // The column titles and the editors' messages in the UI language.
    void SetStrings(StringLookup strings) { m_strings = std::move(strings); }

    // Builds the columns, one row per shown setting and its editors, each at the setting's
    // default of the current recorder language, which every entry's selected flag then says.
    void LoadTable(SettingTable& entries, const TextMapper& mapper);
    // Sets each editor to the entry selected in the table (a parsed device setting file).
    void LoadValues(const SettingTable& entries);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // What a row holds; an all-zero record for a row that does not exist.
    SettingRowValue ReadRow(int row) const;
    // Every row back to its setting's default.
    void ResetToDefaults();
    // The titles of the "Item" and "Value" columns in the UI language.
    void SetColumnTitles();
    // Puts every editor over its cell, shown only where its row is in view.
    void PlaceAllControls();

private:
    // One row: its setting and editors.
    struct Row {
        int32_t id = 0;
        SettingKind kind = SettingKind::List;
        int32_t index = 0;     // where the setting starts in the device setting file
        int32_t defValue = 0;  // the default: a choice's place, or a box's byte
        platform::HWND editor = nullptr;
        platform::HWND valueEdit = nullptr;  // ListWithValue only
        platform::Rect editorPlace;
        platform::Rect valuePlace;
    };

    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnChildNotify(const platform::NMHDR& header);
    platform::LRESULT OnCustomDraw(const platform::NMLVCUSTOMDRAW& draw);
    void OnChildCommand(int id, unsigned code);
    void Detach();

    // Loading (SettingCtrlLoad.cpp).
    void ResetList();
    void InsertColumns();
    platform::HWND MakeEditor(int id, uint32_t style, const char16_t* className, std::u16string_view text);
    void MakeEditors(Row& row, const SettingEntry& entry);
    void FillRow(Row& row, SettingEntry& entry, const TextMapper& mapper);
    void FillList(Row& row, const SettingEntry& entry, const std::u16string& text);
    void FeedDate(uint8_t part);
    void WriteHiddenColumns(int row);
    void LoadRowValue(Row& row, const SettingEntry& selected);

    // Rows (SettingCtrlRows.cpp).
    int RowOfSetting(int32_t id) const;
    void SelectValue(platform::HWND combo, int value) const;
    int SelectedValue(platform::HWND combo) const;
    void ShowValueEdit(Row& row);
    void ApplyLanguage(bool defaults);
    void RebuildVoiceList(bool defaults);
    void ReadDateTime(const Row& row, SettingRowValue* value) const;
    void CopyToPartner(platform::HWND picker);

    // Editors' input (SettingCtrlInput.cpp).
    void FilterEdit(platform::HWND edit, SettingKind kind);
    bool Refused(platform::HWND edit, SettingKind kind);
    void Warn(platform::HWND owner, uint32_t message) const;

    // Placement (SettingCtrlPlace.cpp).
    void PlaceRow(Row& row, int index);
    void Place(platform::HWND editor, const platform::Rect& cell, platform::Rect* placed, bool inView);
    bool RowInView(const platform::Rect& cell) const;

    platform::HWND m_hwnd = nullptr;
    platform::WindowProc m_base;
    std::vector<Row> m_rows;
    DateCollector m_dateCollector;
    platform::HWND m_datePicker = nullptr;
    platform::HWND m_timePicker = nullptr;
    std::vector<sVOICESETELEM> m_voiceChoices[2];
    int m_mode = 0;  // the recorder's language: 0 Japanese, 1 English
    StringLookup m_strings = EnglishString;
    std::unique_ptr<platform::ImageList> m_rowHeightImages;
};

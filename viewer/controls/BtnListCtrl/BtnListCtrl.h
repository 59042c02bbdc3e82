#pragma once

#include "controls/ControlStrings.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/gfx/ImageList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// True for a row that has no value edit.
using BtnListNoEditFn = std::function<bool(int32_t row)>;
// A row's box became checked: the row and its own copy of the row's edit text.
using BtnListCheckFn = std::function<void(int32_t row, std::u16string text)>;

// Takes over a report-view list whose rows carry two child controls of their own: a check box
// in the first column and, for rows that want one, a small numeric edit in the third. The
// children follow their cells while the list scrolls, its header is dragged or its rows are
// repainted; the edits take only digits and points as typed.
class CBtnListCtrl {
public:
    // The check box of row r has this id plus r; the edit of row r this id plus the row count
    // plus r.
    static constexpr int kFirstControlId = 301;
    // Every row is as tall as the state images the list is given.
    static constexpr int kRowHeight = 20;
    // The box sits between this edge and the first column's right edge.
    static constexpr int kBoxLeftInset = 20;
    static constexpr int kBoxRight = 50;
    // The widest text an edit takes by typing without a selection.
    static constexpr size_t kMaxTypedLength = 4;

    CBtnListCtrl() = default;
    ~CBtnListCtrl();
    CBtnListCtrl(const CBtnListCtrl&) = delete;
    CBtnListCtrl& operator=(const CBtnListCtrl&) = delete;

    // Routes the list's messages through this object until the window or this object goes;
    // false for a window that is not a list view.
    bool SubclassWindow(platform::HWND list);
    bool SubclassDlgItem(int id, platform::HWND parent);
    platform::HWND Handle() const { return m_hwnd; }
    platform::ListViewControl* List() const;

    // Details view with the columns and one row per label; every row gets its check box and,
    // unless `noEdit` rules it out, its edit, both in `font`. Children of an earlier call go.
    int InitList(const std::vector<std::u16string>& columns, const std::vector<std::u16string>& rows,
                 BtnListNoEditFn noEdit, BtnListCheckFn onCheck, platform::HFONT font);
    void SetColumnTitle(int column, std::u16string_view text);
    void SetRowLabel(int row, std::u16string_view text);
    int GetRowCheck(int row) const;
    void SetRowCheck(int row, int state);
    // The row's edit text; empty for a row without an edit.
    std::u16string GetRowValue(int row) const;
    void SetRowValue(int row, std::u16string_view text);
    void EnableRowEdits(bool enable);
    // The threshold table's texts and the edits' warnings in the UI language.
    void SetStrings(StringLookup strings) { m_strings = std::move(strings); }
    // The threshold table's column titles and row labels in the UI language.
    void ReloadTexts();
    // Moves every child onto its cell, shown while its row lies wholly below the header.
    void RepositionControls();

    int RowCount() const { return m_nRows; }
    platform::HWND RowBox(int row) const;
    platform::HWND RowEdit(int row) const;

private:
    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnReflectedNotify(const platform::NMHDR& header);
    platform::LRESULT OnHeaderNotify(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnCtlColor(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnBoxClicked(int row);
    void InsertColumns(const std::vector<std::u16string>& columns);
    void CreateRowControls(int row, platform::HFONT font);
    void FreeControls();
    bool BoxId(int id) const { return id >= kFirstControlId && id < kFirstControlId + m_nRows; }
    bool RowVisible(int row) const;
    void PlaceBox(int row, bool repaint, bool visible);
    void PlaceEdit(int row, bool repaint, bool visible);
    platform::LRESULT EditProc(size_t slot, platform::HWND edit, uint32_t message, platform::WPARAM wParam,
                               platform::LPARAM lParam);
    bool AcceptsTypedChar(platform::HWND edit, char16_t typed) const;

    platform::HWND m_hwnd = nullptr;
    platform::WindowProc m_base;
    std::vector<platform::HWND> m_buttons;
    std::vector<platform::HWND> m_edits;
    // The edits' own procedures, one slot per edit of this list.
    std::vector<platform::WindowProc> m_editProcs;
    int m_nRows = 0;
    int m_nColumns = 0;
    BtnListNoEditFn m_noEdit;
    BtnListCheckFn m_onCheck;
    StringLookup m_strings = EnglishString;
    std::unique_ptr<platform::ImageList> m_rowHeightImages;
};

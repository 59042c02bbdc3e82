#pragma once

#include "platform/controls/listview/ListViewRecords.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

// The group list's rows, reached through the list's window messages so that a worker thread may
// fill the list while the window's own thread runs.
namespace grouplist {

int RowCount(platform::HWND list);
// Appends a row with its label and image; its index, or -1.
int AppendRow(platform::HWND list, const std::u16string& label, int image);
void SetText(platform::HWND list, int row, int column, const std::u16string& text);
std::u16string ColumnHeading(platform::HWND list, int column);
void SetColumnHeading(platform::HWND list, int column, const std::u16string& heading);
// Selects and focuses the row and takes both from every other row; with a row of -1 no row
// keeps them.
void MarkOnlyRow(platform::HWND list, int row);
bool IsTicked(platform::HWND list, int row);
void DeleteAll(platform::HWND list);

}  // namespace grouplist

#pragma once

#include "main/RecordTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The texts the main window shows for its recordings: the rows of the group list and the cells
// of the grid. Strings of the UI language come through `Strings`.
using Strings = std::function<std::u16string(uint32_t id)>;

// The group list's image for a row: normal, locked or repairable.
enum class GroupImage : int { Normal = 0, Locked = 1, Repairable = 2 };

struct GroupLabel {
    std::u16string text;  // "001", "002 -Locked", "003 -Repairable"
    GroupImage image = GroupImage::Normal;
};
// The label of the group list's row `number` (from 1), whose first recording is `head`.
GroupLabel GroupRowLabel(const Strings& strings, int number, const RecordEntry& head);

// "HD", "VGA", "NTSC", "PAL", "2CH", "SD"; empty for any other type.
std::u16string ResolutionText(uint8_t resolution);
// What made the recorder record: parking watch or normal, shock, manual, both, or nothing.
std::u16string TriggerText(const Strings& strings, const RecordEntry& record);

// A group's length as hh:mm:ss, and its estimated size; a group without frames is "00:00:00" and
// "1 MB", and a negative length leaves both empty.
std::u16string GroupLengthText(double seconds);
std::u16string GroupSizeText(double seconds, double sizeMiB);

// The grid's file number of each recording: "group-number in group", both from 1 ("01-001").
std::vector<std::u16string> FileNumbers(const RecordTable& table);

constexpr int kGridColumns = 8;
// The grid's column headings and the cell of a recording in a column.
std::u16string GridHeading(const Strings& strings, int column);
std::u16string GridCellText(const Strings& strings, int column, const RecordEntry& record,
                            const std::u16string& fileNumber);
// A column's width in a grid of that client width, keeping the designed proportions beside the
// vertical scroll bar.
int GridColumnWidth(int column, int clientWidth, int scrollBarWidth);

// The select-all caption: "?MB" without groups, else the whole megabytes of the ticked groups.
std::u16string CheckedSizeText(const std::vector<RecordTable::GroupTotal>& totals, const std::vector<bool>& ticked);

#pragma once

#include "controls/GridCtrl/GridCtrl.h"
#include "main/RecordingGridSetup.h"

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"

#include <string>
#include <vector>
#include "support/Shots.h"

namespace gridtest {

// What the owner heard from the grid, in order: notification codes with their cell, and the
// click command (code 0, cell of none).
struct Heard {
    int code;
    int row;
    int col;
    bool operator==(const Heard& o) const { return code == o.code && row == o.row && col == o.col; }
};
constexpr int kCommand = 0;
constexpr int kGridId = 1033;

// Notes what the grid tells its owner in that message; true for a notification, which the
// owner answers with 0.
inline bool HearFromGrid(uint32_t message, platform::LPARAM lParam, std::vector<Heard>* heard)
{
    if (message == platform::WM_COMMAND)
        heard->push_back({kCommand, -1, -1});
    if (message != platform::WM_NOTIFY)
        return false;
    const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
    if (record->hdr.code != GVN_ODCACHEHINT)
        heard->push_back({record->hdr.code, record->iRow, record->iColumn});
    return true;
}

// Where the tests leave what they draw and write, for people to look at.
inline std::string OutPath(const std::string& file)
{
    return testsupport::ShotPath(file);
}
inline std::string PngPath(const std::string& name)
{
    return OutPath(name + ".png");
}

// What a row of recordings shows in each of the eight columns.
inline std::u16string Number(int value, int digits)
{
    std::u16string text;
    for (const char c : std::to_string(value))
        text += static_cast<char16_t>(c);
    while (static_cast<int>(text.size()) < digits)
        text.insert(text.begin(), u'0');
    return text;
}

inline std::u16string CellText(int row, int col)
{
    switch (col) {
    case 0: return u"01-" + Number(row, 3);
    case 1: return u"Normal";
    case 2: return u"HD";
    case 3: return u"30 fps";
    case 4: return u" 2024/05/" + Number(1 + row % 28, 2) + u" ";
    case 5: return u"12:" + Number(row % 60, 2) + u":00 ";
    case 6: return u"00:01:00 ";
    default: return Number(100 + row, 3) + u" MB";
    }
}

// The main window's grid: its own set-up, the layout's line and background colours, one fixed
// header row and rows of recordings in eight columns sized as the main window sizes them, and
// its font (the caller keeps the handle alive while the grid lives).
inline void SetUpViewerGrid(CGridCtrl& grid, int recordings, platform::HFONT font)
{
    platform::SendMessage(grid.Handle(), platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(font), 0);
    grid.DeleteAllItems();
    SetUpRecordingGrid(grid, nullptr);
    grid.SetGridLineColor(0xC0C0C0);
    grid.SetGridBkColor(0xFFFFFF);
    grid.SetRowCount(recordings + 1);
    grid.SetColumnCount(8);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(0);
    platform::Rect client;
    platform::GetClientRect(grid.Handle(), &client);
    static const int nominal[8] = {100, 120, 100, 110, 100, 130, 130, 110};
    static const char16_t* headers[8] = {u"File No.", u"trigger of recording", u"recorded size",      u"Fram Rate ",
                                         u"Date",     u"Start time",           u"Recorded time span", u"Data size"};
    for (int col = 0; col < 8; ++col)
        grid.SetColumnWidth(col, client.Width() * nominal[col] / 900);
    for (int row = 0; row <= recordings; ++row) {
        grid.SetRowHeight(row, row == 0 ? 21 : 24);
        for (int col = 0; col < 8; ++col) {
            GridItemRecord item;
            item.row = row;
            item.col = col;
            item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_BKCLR | GVIF_FGCLR;
            item.format = 0x8824;
            item.text = row == 0 ? std::u16string(headers[col]) : CellText(row, col);
            item.backColor = row == 0 ? 0x808080 : 0xFFFFFF;
            item.textColor = row == 0 ? 0xFFFFFF : 0x000000;
            grid.SetItem(&item);
        }
    }
    grid.Refresh();
    platform::UpdateWindow(grid.Handle());
}

inline platform::HFONT MakeViewerFont()
{
    return platform::MakeFontHandle(platform::Font::CreatePointFont(90, u"メイリオ"));
}

}  // namespace gridtest

/*
 * Gives grid tests a visible owner window, a grid set up like the viewer's recording list, and
 * helpers to find cells, read pixels and drain messages. SetUp makes the owner, whose handler
 * writes the grid's notifications and commands to m_heard in order of arrival; a test then calls
 * MakeViewerGrid and acts on the cells through Screen and CellCentre. Cell texts are computed from
 * row and column, so a test can work out what any cell shows without storing it.
 */
#pragma once

#include "ui/UiFixtures.h"

#include "GridCtrl/GridCtrl.h"

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gridtest {

// What the owner heard from the grid, in order: notification codes with their cell, and the
// click command (code 0, cell of none).
struct Heard {
    int code;
    int row;
    int col;
    // Lets a test compare the whole list of heard events with an expected one.
    bool operator==(const Heard& o) const { return code == o.code && row == o.row && col == o.col; }
};
constexpr int kCommand = 0;
constexpr int kGridId = 1033;

// Where the tests leave what they draw and write, for people to look at.
inline std::string OutPath(const std::string& file)
{
    const std::filesystem::path dir = std::filesystem::path(ONDRA_BIN_DIR) / ".." / "grid-png";
    // Does nothing when the directory is already there, so every caller may ask for a path without
    // preparing it.
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}
inline std::string PngPath(const std::string& name) { return OutPath(name + ".png"); }

// A top-level owner window with a grid of the main window's set-up in it.
class GridWindowTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The window class has to exist before MakeViewerGrid can create a grid of it.
        ASSERT_TRUE(CGridCtrl::RegisterWindowClass());
        m_owner = Make(nullptr, {20, 20, 20 + 900, 20 + 360}, platform::WS_VISIBLE | platform::WS_POPUP,
                       [this](platform::HWND, uint32_t m, platform::WPARAM, platform::LPARAM l,
                              platform::LRESULT* result) {
                           if (m == platform::WM_NOTIFY) {
                               const auto* record = reinterpret_cast<const GridNotifyRecord*>(l);
                               // Cache hints are left out, so they don't turn up between the
                               // notifications a test compares.
                               if (record->hdr.code != GVN_ODCACHEHINT)
                                   m_heard.push_back({record->hdr.code, record->iRow, record->iColumn});
                               *result = 0;
                               return true;
                           }
                           if (m == platform::WM_COMMAND)
                               m_heard.push_back({kCommand, -1, -1});
                           return false;
                       });
    }
    void TearDown() override
    {
        if (m_font)
            platform::DeleteFontHandle(m_font);
        HeadlessTest::TearDown();
    }

    // One fixed header row and rows of recordings, eight columns sized as the main window
    // sizes them, selection, editing, resizing and focus tracking off.
    CGridCtrl* MakeViewerGrid(int recordings, platform::Rect rect = {10, 10, 870, 330})
    {
        CGridCtrl* grid = CGridCtrl::Create(rect, m_owner, kGridId,
                                            platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP);
        if (!grid)
            return nullptr;
        m_font = platform::MakeFontHandle(platform::Font::CreatePointFont(90, u"メイリオ"));
        platform::SendMessage(grid->Handle(), platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(m_font), 0);
        grid->DeleteAllItems();
        grid->EnableSelection(false);
        grid->SetTrackFocusCell(false);
        grid->SetAutoSizeStyle(3);
        grid->SetEditable(false);
        grid->EnableDragAndDrop(false);
        grid->SetRowResize(false);
        grid->SetColumnResize(false);
        grid->SetFixedGradientColors(0x806060, 0x202020);
        grid->SetFixedEdgeColors(0x606060, 0);
        grid->SetGridLines(GVL_BOTH);
        grid->SetGridLineColor(0xC0C0C0);
        grid->SetGridBkColor(0xFFFFFF);
        // One row more than the recordings, because row 0 is the header; recording n is therefore
        // row n.
        grid->SetRowCount(recordings + 1);
        grid->SetColumnCount(8);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(0);
        platform::Rect client;
        platform::GetClientRect(grid->Handle(), &client);
        // Widths for a client area of 900, which is also their sum; they are scaled to the real
        // width below.
        static const int nominal[8] = {100, 120, 100, 110, 100, 130, 130, 110};
        static const char16_t* headers[8] = {u"File No.", u"trigger of recording", u"recorded size", u"Fram Rate ",
                                             u"Date", u"Start time", u"Recorded time span", u"Data size"};
        // Integer division rounds down, so the columns together are never wider than the client
        // area: with 860 pixels the first gets 860 * 100 / 900 = 95 and the second 114.
        for (int col = 0; col < 8; ++col)
            grid->SetColumnWidth(col, client.Width() * nominal[col] / 900);
        // Runs up to and including recordings, since the header takes row 0.
        for (int row = 0; row <= recordings; ++row) {
            grid->SetRowHeight(row, row == 0 ? 21 : 24);
            for (int col = 0; col < 8; ++col) {
                GridItemRecord item;
                item.row = row;
                item.col = col;
                item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_BKCLR | GVIF_FGCLR;
                item.format = 0x8824;
                item.text = row == 0 ? std::u16string(headers[col]) : CellText(row, col);
                item.backColor = row == 0 ? 0x808080 : 0xFFFFFF;
                item.textColor = row == 0 ? 0xFFFFFF : 0x000000;
                grid->SetItem(&item);
            }
        }
        grid->Refresh();
        platform::UpdateWindow(grid->Handle());
        return grid;
    }

    // Row 3 reads 01-003, Normal, HD, 30 fps, 2024/05/04, 12:03:00, 00:01:00 and 103 MB, some with
    // blanks around them. The remainders keep the day within 1 to 28 and the minute within 0 to 59
    // for any number of rows.
    static std::u16string CellText(int row, int col)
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
    // Pads with zeros on the left and doesn't cut longer numbers: 7 with three digits gives 007,
    // and 1000 stays 1000.
    static std::u16string Number(int value, int digits)
    {
        std::u16string text;
        for (const char c : std::to_string(value))
            text += static_cast<char16_t>(c);
        while (static_cast<int>(text.size()) < digits)
            text.insert(text.begin(), u'0');
        return text;
    }

    // The screen point of a client point of the grid.
    static platform::Point Screen(const CGridCtrl* grid, platform::Point client)
    {
        // Converts the by-value copy in place, so the caller's point keeps its client coordinates.
        platform::ClientToScreen(grid->Handle(), &client);
        return client;
    }
    static platform::Point CellCentre(const CGridCtrl* grid, int row, int col)
    {
        platform::Rect rect;
        grid->GetCellRect(row, col, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Handles everything queued now.
    static void Drain()
    {
        // The condition looks at the queue without removing anything; taking the message out here
        // would lose it before the pump could dispatch it.
        uitest::PumpUntil([] {
            platform::MSG msg;
            return !platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_NOREMOVE);
        });
    }
    static uint32_t PixelAt(const CGridCtrl* grid, platform::Point client)
    {
        platform::WindowDC dc(grid->Handle());
        return dc.Dc().GetPixel(client.x, client.y);
    }

    platform::HWND m_owner = nullptr;
    platform::HFONT m_font = nullptr;
    // Nothing in the fixture clears this, so events from setting up the grid stay at the front
    // until a test clears them.
    std::vector<Heard> m_heard;
};

}  // namespace gridtest

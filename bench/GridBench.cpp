// Filling the recording grid with 256 recordings' rows and painting it once, beside filling and
// painting our list view ("SysListView32") with the same rows; and repainting each over a
// 1280 x 400 area, which for the grid must stay well under a frame (16 ms).

#include "controls/GridCtrl/GridCtrl.h"

#include "support/SideBySide.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace platform;

namespace {

// Puts both controls through the same steps: MakeGrid and MakeList create a visible child of one
// shared owner window with the same area and font, FillGrid and FillList load the strings that
// Text builds, and Repaint forces the painting. The side-by-side benchmark times filling and
// painting together, while the two repaint benchmarks fill before their loop and time painting
// alone. Controls are made and destroyed per benchmark; the owner and the font are created on
// first use and kept for the rest of the run.
constexpr int kRecordings = 256;
constexpr int kColumns = 8;
constexpr int kHeaderHeight = 21;
constexpr int kRowHeight = 24;
constexpr COLORREF kHeaderBack = 0x808080;
constexpr COLORREF kHeaderText = 0xFFFFFF;
constexpr COLORREF kCellBack = 0xFFFFFF;
constexpr COLORREF kCellText = 0x000000;
constexpr int kListId = 1034;
constexpr int kGridId = 1033;
constexpr Rect kArea{0, 0, 1280, 400};

std::u16string Text(int row, int col)
{
    // Row 3, column 2 gives "3-2 2024/05/01 12:00:00". Widening it char by char is correct only
    // because the text is pure ASCII.
    const std::string text = std::to_string(row) + "-" + std::to_string(col) + " 2024/05/01 12:00:00";
    return std::u16string(text.begin(), text.end());
}

HWND Owner()
{
    // The static initializer runs once, on the first call. The backend and the window classes have
    // to be in place before any window is created, and callers get that order by asking for their
    // parent here.
    static HWND owner = [] {
        InstallHeadlessBackend({1920, 1080});
        CGridCtrl::RegisterWindowClass();
        RegisterStandardControls();
        WindowCreate create;
        create.style = WS_POPUP | WS_VISIBLE;
        // Slightly larger than kArea, so the 1280 x 400 children fit inside without being clipped.
        create.rect = {0, 0, 1300, 420};
        create.proc = [](HWND h, uint32_t m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
        return CreateWindowEx(create);
    }();
    return owner;
}

// The main window's 9-point font, shared by both sides so they draw the same glyphs.
HFONT ViewerFont()
{
    static HFONT font = MakeFontHandle(Font::CreatePointFont(90, u"メイリオ"));
    return font;
}

void Repaint(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, true);
    // Paints at once. Invalidating alone would leave the paint waiting for a message loop, which
    // is not run here, and the timing would miss it.
    UpdateWindow(hwnd);
}

CGridCtrl* MakeGrid()
{
    CGridCtrl* grid = CGridCtrl::Create(kArea, Owner(), kGridId, WS_CHILD | WS_VISIBLE);
    if (grid)
        SendMessage(grid->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(ViewerFont()), 0);
    return grid;
}

void FillGrid(CGridCtrl& grid)
{
    // Each round starts from an emptied grid, so refilling costs the same work as the first fill.
    // The counts are set before the items because SetItem addresses cells by row and column.
    grid.DeleteAllItems();
    grid.SetRowCount(kRecordings + 1);
    grid.SetColumnCount(kColumns);
    grid.SetFixedRowCount(1);
    // Runs through kRecordings inclusive: row 0 is the header and rows 1 to 256 are the
    // recordings, 257 in all.
    for (int row = 0; row <= kRecordings; ++row) {
        grid.SetRowHeight(row, row == 0 ? kHeaderHeight : kRowHeight);
        for (int col = 0; col < kColumns; ++col) {
            GridItemRecord item;
            item.row = row;
            item.col = col;
            item.mask = GVIF_TEXT | GVIF_BKCLR | GVIF_FGCLR;
            item.text = Text(row, col);
            item.backColor = row == 0 ? kHeaderBack : kCellBack;
            item.textColor = row == 0 ? kHeaderText : kCellText;
            grid.SetItem(&item);
        }
    }
    // 1280 / 8 makes each column 160 pixels wide, so the columns exactly span the area, as they do
    // in the list view.
    for (int col = 0; col < kColumns; ++col)
        grid.SetColumnWidth(col, kArea.Width() / kColumns);
}

ListViewControl* MakeList()
{
    WindowCreate create;
    create.className = ListViewControl::kClassName;
    create.style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;
    create.rect = kArea;
    create.parent = Owner();
    create.id = kListId;
    const HWND hwnd = CreateWindowEx(create);
    if (!hwnd)
        return nullptr;
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ViewerFont()), 0);
    auto* list = Control::Get<ListViewControl>(hwnd);
    list->SetExtendedStyle(0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    return list;
}

// The same rows as the grid's: the header row becomes the column headings.
void FillList(ListViewControl& list)
{
    list.DeleteAllItems();
    // Removes index 0 repeatedly because the remaining columns move down. Without this, every
    // round would add eight more columns to those of the round before.
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    for (int col = 0; col < kColumns; ++col)
        list.InsertColumn(col, Text(0, col), LVCFMT_CENTER, kArea.Width() / kColumns);
    // Announces the size ahead of the inserts; the rows themselves come from InsertItem, and the
    // benchmark expects exactly 256 afterwards.
    list.SetItemCount(kRecordings);
    for (int row = 1; row <= kRecordings; ++row) {
        // Items count from 0 without the header, so grid row 1 becomes item 0 and row 256 becomes
        // item 255. The insert supplies column 0's text, which is why the inner loop starts at 1.
        const int item = list.InsertItem(row - 1, Text(row, 0));
        for (int col = 1; col < kColumns; ++col)
            list.SetItemText(item, col, Text(row, col));
    }
}

// Both filled and painted once per round, back to back: `grid_ms` and `listview_ms` per fill
// and paint, and `ratio`, the list view's time over the grid's.
void BM_GridBesideListViewFillAndPaint(benchmark::State& state)
{
    CGridCtrl* grid = MakeGrid();
    ListViewControl* list = MakeList();
    if (!grid || !list) {
        state.SkipWithError("the grid or the list view could not be made");
        return;
    }
    SideBySide sides;
    // The order of the two lambdas fixes the indexes below: the grid is wall[0], the list view
    // wall[1]. Each returns false if its row count is wrong, which makes the run fail with the
    // message given last.
    const bool ran = sides.RunAll(
        state,
        [grid] {
            FillGrid(*grid);
            Repaint(grid->Handle());
            return grid->GetRowCount() == kRecordings + 1;
        },
        [list] {
            FillList(*list);
            Repaint(list->Handle());
            return list->GetItemCount() == kRecordings;
        },
        "filling a control lost rows");
    // The averages divide by the number of rounds, so a run without any sets no counters. Wall
    // times are in seconds: 0.5 s over 10 rounds is reported as 50 ms. A ratio above 1 means the
    // grid was faster, for example 1.5 for 30 ms against 20 ms.
    if (ran && sides.rounds > 0) {
        state.counters["grid_ms"] = sides.wall[0] * 1000 / sides.rounds;
        state.counters["listview_ms"] = sides.wall[1] * 1000 / sides.rounds;
        state.counters["ratio"] = sides.Ratio();
    }
    DestroyWindow(list->Handle());
    DestroyWindow(grid->Handle());
}
BENCHMARK(BM_GridBesideListViewFillAndPaint)->Unit(benchmark::kMillisecond);

// Takes over the window and destroys it after the loop, so a caller must not use the control once
// this returns.
void RepaintEachIteration(benchmark::State& state, HWND hwnd)
{
    for (auto _ : state)
        Repaint(hwnd);
    DestroyWindow(hwnd);
}

// The grid's repaint of its whole 1280 x 400 area: well under 16 ms.
void BM_GridRepaint(benchmark::State& state)
{
    CGridCtrl* grid = MakeGrid();
    FillGrid(*grid);
    RepaintEachIteration(state, grid->Handle());
}
BENCHMARK(BM_GridRepaint)->Unit(benchmark::kMillisecond);

// The list view's counterpart to BM_GridRepaint, with the same rows and area, so the two times can
// be compared directly.
void BM_ListViewRepaint(benchmark::State& state)
{
    ListViewControl* list = MakeList();
    FillList(*list);
    RepaintEachIteration(state, list->Handle());
}
BENCHMARK(BM_ListViewRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Filling the recording grid with 256 recordings' rows and painting it once; and repainting
// a 1280 x 400 grid, which must stay well under a frame (16 ms).

#include "GridCtrl/GridCtrl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/StandardControls.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace platform;

namespace {

constexpr int kRecordings = 256;
constexpr int kColumns = 8;
constexpr Rect kArea{0, 0, 1280, 400};

std::u16string Text(int row, int col)
{
    const std::string text = std::to_string(row) + "-" + std::to_string(col) + " 2024/05/01 12:00:00";
    return std::u16string(text.begin(), text.end());
}

HWND Owner()
{
    static HWND owner = [] {
        InstallHeadlessBackend({1920, 1080});
        CGridCtrl::RegisterWindowClass();
        RegisterStandardControls();
        WindowCreate create;
        create.style = WS_POPUP | WS_VISIBLE;
        create.rect = {0, 0, 1300, 420};
        create.proc = [](HWND h, uint32_t m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
        return CreateWindowEx(create);
    }();
    return owner;
}

void FillGrid(CGridCtrl& grid)
{
    grid.DeleteAllItems();
    grid.SetRowCount(kRecordings + 1);
    grid.SetColumnCount(kColumns);
    grid.SetFixedRowCount(1);
    for (int row = 0; row <= kRecordings; ++row) {
        grid.SetRowHeight(row, row == 0 ? 21 : 24);
        for (int col = 0; col < kColumns; ++col) {
            GridItemRecord item;
            item.row = row;
            item.col = col;
            item.mask = GVIF_TEXT | GVIF_BKCLR | GVIF_FGCLR;
            item.text = Text(row, col);
            item.backColor = row == 0 ? 0x808080 : 0xFFFFFF;
            item.textColor = row == 0 ? 0xFFFFFF : 0x000000;
            grid.SetItem(&item);
        }
    }
    for (int col = 0; col < kColumns; ++col)
        grid.SetColumnWidth(col, kArea.Width() / kColumns);
}

void BM_GridFillAndPaint(benchmark::State& state)
{
    CGridCtrl* grid = CGridCtrl::Create(kArea, Owner(), 1033, WS_CHILD | WS_VISIBLE);
    for (auto _ : state) {
        FillGrid(*grid);
        InvalidateRect(grid->Handle(), nullptr, true);
        UpdateWindow(grid->Handle());
    }
    DestroyWindow(grid->Handle());
}
BENCHMARK(BM_GridFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_GridRepaint(benchmark::State& state)
{
    CGridCtrl* grid = CGridCtrl::Create(kArea, Owner(), 1033, WS_CHILD | WS_VISIBLE);
    FillGrid(*grid);
    for (auto _ : state) {
        InvalidateRect(grid->Handle(), nullptr, true);
        UpdateWindow(grid->Handle());
    }
    DestroyWindow(grid->Handle());
}
BENCHMARK(BM_GridRepaint)->Unit(benchmark::kMillisecond);


}  // namespace

BENCHMARK_MAIN();

/*
 * Applies a fixed set of look and behaviour switches to a grid that the caller owns; it keeps no
 * state of its own.
 */
#include "main/RecordingGridSetup.h"

#include "controls/GridCtrl/GridCtrl.h"

namespace {

// A COLORREF holds blue, green and red from the high byte down, so 0x806060 is a grey with
// slightly more blue.
constexpr COLORREF kFixedGradientFrom = 0x806060;
constexpr COLORREF kFixedGradientTo = 0x202020;
constexpr COLORREF kFixedEdgeLight = 0x606060;
constexpr COLORREF kFixedEdgeDark = 0;
// Auto-sizing measures the header row and the recordings' rows alike.
constexpr int kAutoSizeAllRows = 3;

}  // namespace

void SetUpRecordingGrid(CGridCtrl& grid, const GridImageList* images)
{
    grid.EnableSelection(false);
    grid.SetTrackFocusCell(false);
    grid.SetAutoSizeStyle(kAutoSizeAllRows);
    grid.SetEditable(false);
    grid.EnableDragAndDrop(false);
    grid.SetRowResize(false);
    grid.SetColumnResize(false);
    grid.SetImageList(images);
    grid.SetFixedGradientColors(kFixedGradientFrom, kFixedGradientTo);
    grid.SetFixedEdgeColors(kFixedEdgeLight, kFixedEdgeDark);
    grid.SetGridLines(GVL_BOTH);
}

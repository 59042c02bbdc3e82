#pragma once

class CGridCtrl;
class GridImageList;

// The recording grid as the main window shows it: a list that a click marks by its row and
// that the person cannot select in, edit, drag from or size; the header band's gradient and
// edges, lines in both directions and the rows' pictures (`images` may be null).
void SetUpRecordingGrid(CGridCtrl& grid, const GridImageList* images);

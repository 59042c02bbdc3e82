#pragma once

// A cell's address and a rectangular block of cells in a grid. Row and column -1 mean "no
// cell"; whether an id or range lies inside a particular grid is the grid's question.
struct CCellID {
    int row = -1;
    int col = -1;

    CCellID() = default;
    CCellID(int nRow, int nCol) : row(nRow), col(nCol) {}
    // Both coordinates set; not a check against any grid.
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }
};

// Rows and columns from min to max, both ends included.
struct CCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    CCellRange() = default;
    CCellRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol)
        : minRow(nMinRow), minCol(nMinCol), maxRow(nMaxRow), maxCol(nMaxCol)
    {
    }
    // Ordered and set; the grid adds the check against its own size.
    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    bool InRange(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
    bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    CCellID GetTopLeft() const { return {minRow, minCol}; }
    bool operator==(const CCellRange& o) const
    {
        return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
    }
    bool operator!=(const CCellRange& o) const { return !(*this == o); }
};

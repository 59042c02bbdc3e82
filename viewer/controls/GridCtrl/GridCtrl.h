/*
 * Declares a grid that owns its cells and handles its own selection, sizing, scrolling, editing,
 * sorting, clipboard and printing. Input arrives through HandleMessage and the protected
 * overrides, while an owner calls the public methods directly; both work on the same members.
 * m_MouseMode carries a mouse action from one message to the next, and m_idTopLeftCell caches the
 * scroll position until ForgetTopLeft drops it. News for the owner leaves through the Send methods
 * as notification records. Derived classes change behaviour through the virtual methods, though
 * their overrides do not run while the constructors or the destructor of this class are at work.
 */
#pragma once

#include "controls/GridCtrl/CellId.h"
#include "controls/GridCtrl/GridCell.h"
#include "controls/GridCtrl/GridDefs.h"
#include "controls/GridCtrl/GridImageList.h"

#include "platform/controls/Control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A declaration is enough for the unique_ptr member, provided that the constructors and the
// destructor stay in a source file that includes TitleTip.h; defined inline here, they would have
// to delete an incomplete type.
class CTitleTip;

// What the mouse is doing between a press and its release.
enum class GridMouseMode : int {
    Nothing = 0,
    SelectAll = 1,
    SelectColumns = 2,
    SelectRows = 3,
    SelectCells = 4,
    // The value 5 is left out, so the modes after SelectCells must keep their explicit numbers or
    // they would all shift by one.
    OverRowDivide = 6,
    SizingRow = 7,
    OverColumnDivide = 8,
    SizingColumn = 9,
    PrepareEdit = 10,
    PrepareDrag = 11,
    Dragging = 12,
};

// A rectangular table of cells with fixed header rows at the top and fixed columns at the
// left that never scroll; the window class "MFCGridCtrl". The object behind each window of
// that class is made by the window; a grid made without a window holds and edits its cells
// the same way, and every operation that needs a window does nothing.
class CGridCtrl : public platform::Control {
public:
    static constexpr const char16_t* kWindowClass = u"MFCGridCtrl";

    // With all four defaults this is also the default constructor, which gives an empty grid
    // without a window. HasWindow is then false, so Refresh returns without doing anything.
    CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    // Starts with no rows or columns whatever the creation data says, since create is not read.
    // The handle is already known here, so the title tip gets its parent at once, and again at
    // WM_CREATE.
    CGridCtrl(platform::HWND hwnd, const platform::CreateStruct& create);
    ~CGridCtrl() override;

    // Registers the window class; true when it exists afterwards.
    static bool RegisterWindowClass();
    // Makes a grid window; the window owns the object.
    static CGridCtrl* Create(const platform::Rect& rect, platform::HWND parent, int id, uint32_t style);
    // Asks the system about the handle as well, because a handle can be non-null after its window
    // has gone.
    bool HasWindow() const;

    // Counts and structure.
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    bool SetRowCount(int nRows);
    bool SetColumnCount(int nCols);
    // Initialise sets the total counts before the fixed ones, so that the fixed rows and columns
    // are chosen from lines that already exist. Code that sets up a grid in several calls should
    // keep that order.
    bool SetFixedRowCount(int nFixedRows);
    bool SetFixedColumnCount(int nFixedCols);
    int InsertColumn(const std::u16string& heading, uint32_t format = kHeadingFormat, int nColumn = -1);
    int InsertRow(const std::u16string& heading, int nRow = -1);
    bool DeleteColumn(int nColumn);
    bool DeleteRow(int nRow);
    bool DeleteNonFixedRows();
    bool DeleteAllItems();

    // Cells.
    CGridCellBase* GetCell(int nRow, int nCol) const;
    // Puts a cell in place of the one there, which is deleted.
    bool SetCell(int nRow, int nCol, std::unique_ptr<CGridCellBase> cell);
    // The four combinations of the flags match the four default cells the grid holds. The pointer
    // is not the caller's to delete, since a unique_ptr member owns the cell.
    CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol) const;
    // Ownership of the new cell passes to the caller with the unique_ptr. An override has no part
    // in cells made during construction, because Initialise runs before the derived object exists;
    // such a class has to set its counts in its own constructor or later.
    virtual std::unique_ptr<CGridCellBase> CreateCell(int nRow, int nCol);
    virtual void DestroyCell(int nRow, int nCol);
    virtual void RowOrderInsertDelete(int nRow, int nShift);
    bool SetCellType(int nRow, int nCol, const GridCellFactory& factory);
    bool SetDefaultCellType(GridCellFactory factory);
    void ResetVirtualOrder();
    // This is a reference to the live member, not a snapshot, so it changes with the grid. Copy it
    // before calling anything that may reorder, insert or delete rows.
    const std::vector<int>& GetRowOrder() const { return m_rowOrder; }

    // Items.
    bool SetItem(const GridItemRecord* item);
    bool GetItem(GridItemRecord* item) const;
    bool SetItemText(int nRow, int nCol, const std::u16string& text);
    std::u16string GetItemText(int nRow, int nCol) const;
    bool SetItemData(int nRow, int nCol, platform::LPARAM data);
    platform::LPARAM GetItemData(int nRow, int nCol) const;
    bool SetItemImage(int nRow, int nCol, int image);
    int GetItemImage(int nRow, int nCol) const;
    bool SetItemState(int nRow, int nCol, uint32_t state);
    uint32_t GetItemState(int nRow, int nCol) const;
    bool SetItemFormat(int nRow, int nCol, uint32_t format);
    uint32_t GetItemFormat(int nRow, int nCol) const;
    bool SetItemBkColour(int nRow, int nCol, COLORREF color);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    bool SetItemFgColour(int nRow, int nCol, COLORREF color);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    bool SetItemFont(int nRow, int nCol, const platform::LogFont* font);
    const platform::LogFont* GetItemFont(int nRow, int nCol) const;
    bool IsItemEditing(int nRow, int nCol) const;
    // Fixed lines share their numbering with the others and come first. With 2 fixed rows and 1
    // fixed column, (1, 5) and (7, 0) are fixed and (2, 1) is not. There is no range check: a
    // negative index counts as fixed even when there are no fixed lines, so test IsValid first
    // where the index is in doubt.
    bool IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }
    bool IsCellEditable(int nRow, int nCol) const;
    bool IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
    void SetModified(bool modified = true, int nRow = -1, int nCol = -1);
    bool GetModified(int nRow = -1, int nCol = -1) const;
    void ClearCells(const CCellRange& range);
    platform::LRESULT SendDisplayRequestToParent(GridDisplayInfoRecord* record) const;

    // Attributes.
    void SetGridLines(int which);
    int GetGridLines() const { return m_nGridLines; }
    // Only stores the colour, as the other colour setters do; SetGridLines is the one that also
    // repaints. Call Refresh after a group of colour changes to have them shown.
    void SetGridLineColor(COLORREF color) { m_crGridLineColour = color; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridBkColor(COLORREF color) { m_crGridBkColour = color; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void SetFixedGradientColors(COLORREF from, COLORREF to);
    void SetFixedEdgeColors(COLORREF light, COLORREF dark);
    const GridFixedColors& GetFixedColors() const { return m_fixedColors; }
    void SetTitleTipColors(COLORREF back, COLORREF text);
    // In virtual mode GetCell answers with one shared cell object. Two pointers obtained one after
    // the other are therefore the same cell holding the later contents, so copy what is needed
    // from the first before asking for the second.
    void SetVirtualMode(bool virtualMode);
    bool GetVirtualMode() const { return m_bVirtualMode; }
    // Like the other inline switches here, this changes a flag and nothing else: it does not
    // repaint, end an edit in progress or touch the selection.
    void SetEditable(bool editable) { m_bEditable = editable; }
    bool IsEditable() const { return m_bEditable; }
    void EnableDragAndDrop(bool enable) { m_bAllowDragAndDrop = enable; }
    bool IsDragAndDropEnabled() const { return m_bAllowDragAndDrop; }
    void EnableSelection(bool enable);
    bool IsSelectable() const { return m_bEnableSelection; }
    void SetFixedRowSelection(bool on) { m_bFixedRowSelection = on; }
    void SetFixedColumnSelection(bool on) { m_bFixedColumnSelection = on; }
    void SetSingleRowSelection(bool on) { m_bSingleRowSelection = on; }
    void SetSingleColSelection(bool on) { m_bSingleColSelection = on; }
    void SetHeaderSort(bool on) { m_bSortOnClick = on; }
    void EnableTitleTips(bool on) { m_bTitleTips = on; }
    bool GetTitleTips() const { return m_bTitleTips; }
    void SetTrackFocusCell(bool on) { m_bTrackFocusCell = on; }
    void SetRowResize(bool on) { m_bAllowRowResize = on; }
    void SetColumnResize(bool on) { m_bAllowColumnResize = on; }
    void SetHiddenColUnhide(bool on) { m_bHiddenColUnhide = on; }
    void SetHiddenRowUnhide(bool on) { m_bHiddenRowUnhide = on; }
    void SetAutoSizeStyle(int style) { m_nAutoSizeColumnStyle = style; }
    int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
    void SetDoubleBuffering(bool on) { m_bDoubleBuffer = on; }
    void SetHandleTabKey(bool on) { m_bHandleTabKey = on; }
    // Keeps the bare pointer without taking ownership. The list must outlive the grid, or be taken
    // away with a null pointer before it is deleted.
    void SetImageList(const GridImageList* images) { m_pImageList = images; }
    const GridImageList* GetImageList() const { return m_pImageList; }
    bool GetTrackFocusCell() const { return m_bTrackFocusCell; }
    // While this is false Refresh asks for no repaint, so changes made in the meantime stay unseen
    // until something invalidates the window again.
    bool IsDrawingAllowed() const { return m_bAllowDraw; }
    // The number is stored as given, with no check for zero or negative values.
    void SetMouseScrollLines(int lines) { m_nRowsPerWheelNotch = lines; }
    int GetMouseScrollLines() const { return m_nRowsPerWheelNotch; }
    void Refresh();
    void ResetDefaultCellColors();

    // Focus and selection.
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(CCellID cell);
    // Clamps into the grid; (-1, -1) and (r, -1) leave the focus as it is.
    CCellID SetFocusCell(int nRow, int nCol);
    CCellID GetMarkCell() const { return m_idMarkCell; }
    CCellID SetMarkCell(CCellID cell);
    CCellID SetMarkCell(int nRow, int nCol);
    bool IsValid(int nRow, int nCol) const;
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CCellRange& range) const;
    CCellRange GetCellRange() const;
    CCellRange GetSelectedCellRange() const;
    bool IsCellSelected(int nRow, int nCol) const;
    bool IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, bool forceRepaint = false,
                          bool selectCells = true);
    void SetSelectedRange(const CCellRange& range, bool forceRepaint = false, bool selectCells = true);
    void ResetSelectedRange();
    void SelectAllCells();
    void SelectColumns(CCellID current, bool forceRedraw = false, bool selectCells = true);
    void SelectRows(CCellID current, bool forceRedraw = false, bool selectCells = true);
    void SelectCells(CCellID current, bool forceRedraw = false, bool selectCells = true);
    void SetListMode(bool enable);
    bool GetListMode() const { return m_bListMode; }
    // The flags combine a state filter from the low byte with directions from the next one.
    // GVNI_BELOW | GVNI_SELECTED, for example, is 0x0200 | 0x0002 = 0x0202.
    CCellID GetNextItem(CCellID cell, unsigned flags) const;
    // Counts the entries of the map. A key can occur only once, so adding a cell again under the
    // same key does not raise the number.
    size_t GetSelectedCount() const { return m_selectedCellMap.size(); }
    bool IsInSelectionMap(int nRow, int nCol) const;

    // Sizes.
    int GetRowHeight(int nRow) const;
    bool SetRowHeight(int nRow, int height);
    int GetColumnWidth(int nCol) const;
    bool SetColumnWidth(int nCol, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;
    platform::Size GetTextExtent(int nRow, int nCol, const std::u16string& text) const;
    bool AutoSizeRow(int nRow, bool resetScroll = true);
    bool AutoSizeColumn(int nCol, int autoSizeStyle = 0, bool resetScroll = true);
    void AutoSizeRows();
    void AutoSizeColumns(int autoSizeStyle = 0);
    void AutoSize(int autoSizeStyle = 0);
    void ExpandColumnsToFit(bool expandFixed = true);
    void ExpandRowsToFit(bool expandFixed = true);
    void ExpandLastColumn();
    void ExpandToFit(bool expandFixed = true);
    void AutoFill();
    std::vector<int> GetLayout() const;
    void SetLayout(const std::vector<int>& block);

    // Geometry and scrolling (client coordinates; cell rectangles include their right and
    // bottom pixel).
    CCellID GetTopLeftNonFixedCell(bool forceRecalculation = false) const;
    CCellRange GetVisibleNonFixedCellRange(platform::Rect* rect = nullptr, bool forceRecalculation = false) const;
    CCellRange GetUnobstructedNonFixedCellRange(bool forceRecalculation = false) const;
    CCellRange GetVisibleFixedCellRange(platform::Rect* rect = nullptr, bool forceRecalculation = false) const;
    bool GetCellOrigin(int nRow, int nCol, platform::Point* point) const;
    bool GetCellOrigin(const CCellID& cell, platform::Point* point) const
    {
        return GetCellOrigin(cell.row, cell.col, point);
    }
    // Since the right and bottom pixels belong to the cell, a column 50 pixels wide starting at x
    // = 10 has right = 59. Taking right minus left gives 49, so add 1 to get the width, and add 1
    // to both edges before handing the rectangle to a call that leaves them out.
    bool GetCellRect(int nRow, int nCol, platform::Rect* rect) const;
    bool GetCellRect(const CCellID& cell, platform::Rect* rect) const { return GetCellRect(cell.row, cell.col, rect); }
    bool GetTextRect(int nRow, int nCol, platform::Rect* rect) const;
    bool GetCellRangeRect(const CCellRange& range, platform::Rect* rect) const;
    CCellID GetCellFromPt(platform::Point point, bool allowFixedCellCheck = true) const;
    bool IsCellVisible(int nRow, int nCol) const;
    bool IsCellVisible(const CCellID& cell) const { return IsCellVisible(cell.row, cell.col); }
    void ResetScrollBars();
    void EnableScrollBars(int bar, bool enable = true);
    // HandleMessage passes on only the scroll code and drops the 16-bit thumb position that comes
    // in the same message, so a position has to be read back here in full width.
    int GetScrollPos32(int bar, bool getTrackPos = false) const;
    bool SetScrollPos32(int bar, int pos, bool redraw = true);
    int GetScrollMax(int bar) const;
    uint32_t GetScrollBarState() const { return m_nBarState; }
    void SendHScroll(unsigned code);
    void SendVScroll(unsigned code);
    void EnsureVisible(int nRow, int nCol);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }

    // Painting.
    virtual void OnDraw(platform::DeviceContext& dc);
    // WM_ERASEBKGND is answered without painting anything, so the area that no cell covers gets
    // its background only if the drawing code paints it.
    void EraseBkgnd(platform::DeviceContext& dc);
    // The switch is a single flag, not a counter. When a routine that turns drawing off and on
    // again is called inside another such routine, drawing is back on as soon as the inner one
    // ends. To nest safely, read IsDrawingAllowed first and restore that value.
    void SetRedraw(bool allowDraw, bool resetScrollBars = false);
    bool InvalidateCell(int nRow, int nCol);
    bool InvalidateCellRange(const CCellRange& range);
    bool RedrawCell(int nRow, int nCol, platform::DeviceContext* dc = nullptr);
    bool DrawRowHighlight(int nRow, int nCol, platform::DeviceContext* dc = nullptr);
    bool RedrawRow(int nRow);
    bool RedrawColumn(int nCol);

    // Notifications to the owner.
    platform::LRESULT SendMessageToParent(int nRow, int nCol, int code) const;
    platform::LRESULT SendCacheHintToParent(const CCellRange& range) const;
    void ValidateAndModifyCellContents(int nRow, int nCol, const std::u16string& text);
    virtual void OnEditSelectAll();
    platform::Point GetPointClicked(int nRow, int nCol, platform::Point point) const;
    GridMouseMode GetMouseMode() const { return m_MouseMode; }

    // Editing, title tips and drag-and-drop.
    virtual void OnEditCell(int nRow, int nCol, platform::Point point, unsigned nChar);
    virtual void OnEndEditCell(int nRow, int nCol, const std::u16string& text);
    virtual bool ValidateEdit(int nRow, int nCol, const std::u16string& text);
    // OnDestroy calls this whether or not an edit is open, so an override must put up with having
    // nothing to end.
    virtual void EndEditing();
    CTitleTip* GetTitleTip() const { return m_titleTip.get(); }
    void HideTitleTip() const;
    virtual void OnBeginDrag();
    // The drop side: hasText says whether the dragged data offers text; keys are MK_ flags.
    virtual int OnDragEnter(bool hasText, uint32_t keys, platform::Point point);
    virtual int OnDragOver(bool hasText, uint32_t keys, platform::Point point);
    virtual void OnDragLeave();
    virtual bool OnDrop(bool hasText, int effect, platform::Point point);
    bool MoveRow(int nFrom, int nTo);
    CCellID GetLastDragOverCell() const { return m_LastDragOverCell; }

    // Clipboard.
    // The selected cells as text (tab between fields, CR LF between lines); none when
    // nothing is selected.
    virtual std::optional<std::u16string> CopyTextFromGrid();
    virtual bool PasteTextToGrid(CCellID cell, const std::u16string& text, bool selectPastedCells = true);
    virtual void CutSelectedText();
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();

    // Sorting and text files.
    using CompareFunction = int (*)(const CGridCellBase* first, const CGridCellBase* second, platform::LPARAM data);
    static int TextCompare(const CGridCellBase* first, const CGridCellBase* second, platform::LPARAM data);
    static int NumericCompare(const CGridCellBase* first, const CGridCellBase* second, platform::LPARAM data);
    void SetSortColumn(int nCol);
    int GetSortColumn() const { return m_nSortColumn; }
    bool GetSortAscending() const { return m_bAscending; }
    void SetCompareFunction(CompareFunction compare) { m_pfnCompare = compare; }
    bool SortItems(int nCol, bool ascending, platform::LPARAM data = 0);
    bool SortTextItems(int nCol, bool ascending, platform::LPARAM data = 0);
    bool SortItems(CompareFunction compare, int nCol, bool ascending, platform::LPARAM data = 0);
    bool Save(const std::u16string& fileName, char16_t separator = u',');
    bool Load(const std::u16string& fileName, char16_t separator = u',');

    // Prints into a PDF file at that path, or, without one, at a path the user chooses.
    bool Print(const std::u16string& pdfPath = {});
    void SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap);
    void GetPrintMargins(int* header, int* footer, int* left, int* right, int* top, int* bottom, int* gap) const;
    void SetWysiwygPrinting(bool on) { m_bWysiwygPrinting = on; }
    void SetShadedPrintOut(bool on) { m_bShadedPrintOut = on; }
    bool GetShadedPrintOut() const { return m_bShadedPrintOut; }

    // DT_VCENTER has an effect only together with DT_SINGLELINE, so the two must stay together if
    // this format is changed.
    static constexpr uint32_t kHeadingFormat = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

protected:
    // The return value says whether the message is finished, not whether it succeeded. WM_CREATE,
    // for one, is acted on and still returns false, so that the usual handling follows.
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    void OnPaint(platform::DeviceContext& dc) override;
    void OnMouseDown(int button, platform::Point point, uint32_t keys) override;
    void OnMouseUp(int button, platform::Point point, uint32_t keys) override;
    void OnDoubleClick(int button, platform::Point point, uint32_t keys) override;
    void OnMouseMove(platform::Point point, uint32_t keys) override;
    bool OnMouseWheel(int delta, platform::Point screen, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, platform::LPARAM flags) override;
    bool OnChar(char16_t character, platform::LPARAM flags) override;
    void OnSetFocus(platform::HWND previous) override;
    void OnKillFocus(platform::HWND next) override;
    void OnSize(platform::Size client) override;
    void OnTimer(uintptr_t id) override;
    void OnCaptureChanged(platform::HWND newCapture) override;
    platform::LRESULT OnGetDlgCode(const platform::MSG* msg) override;
    void OnDestroy() override;

    // The cell comes by non-const reference, so an override can change the cell that the caller
    // goes on with.
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnFixedColumnClick(CCellID& cell);
    void OnSelecting(const CCellID& current);

private:
    using CellRow = std::vector<std::unique_ptr<CGridCellBase>>;

    void Initialise(int nRows, int nCols, int nFixedRows, int nFixedCols);
    // Marks the cached top left cell as out of date; the row alone is enough, since no real cell
    // has row -1. Needed after anything that changes which cell comes first after the fixed ones,
    // such as scrolling or a new row height. It is const so that const geometry methods can call
    // it too.
    void ForgetTopLeft() const { m_idTopLeftCell.row = -1; }
    void MarkFixedRows(int from, int to, bool entering);
    void MarkFixedColumns(int from, int to, bool entering);
    bool AppendRows(int count);
    void ClampFocusIntoGrid();
    void SelectionRedraw(int nRow, int nCol, bool forceRepaint, platform::DeviceContext* dc, const CCellRange& visible,
                         const CCellRange& fixedVisible);
    CCellID ClampIntoNonFixed(CCellID cell) const;
    int IndexAt(bool rows, int at, int firstScrolled, bool allowFixed) const;
    int LastScrolledLineIn(bool rows, int first, int limit, bool whole, int* reach) const;
    void RedrawFixedCellsOf(const CCellID& previous, const CCellID& next);
    void DrawBand(platform::DeviceContext& dc, const platform::Rect& clip, int firstRow, int lastRow, int top,
                  int firstCol, int lastCol, int left, bool clipTest);
    void DrawGridLines(platform::DeviceContext& dc, const platform::Rect& visRect, const CCellRange& visible);
    // Lets one piece of geometry code serve both directions: with rows set, the index is a row and
    // the answer its height; otherwise it is a column and the answer its width.
    int LineExtent(bool rows, int index) const { return rows ? GetRowHeight(index) : GetColumnWidth(index); }
    bool MouseOverResizeArea(bool rows, platform::Point point) const;
    void StartSizing(bool rows, platform::Point point);
    void InvertTracker(bool vertical, int at);
    void FinishSizing(bool column, platform::Point point);
    void OnLButtonDown(platform::Point point, uint32_t keys);
    void OnLButtonUp(platform::Point point);
    void OnLButtonDblClk(platform::Point point);
    void OnRButtonUp(platform::Point point);
    void ShowTitleTipFor(const CCellID& cell);
    bool PressOnText(const CCellID& cell, platform::Point point) const;
    void HoverMove(platform::Point point);
    void OnScroll(bool vertical, unsigned code);
    bool ScrollLineForward(bool vertical, int pos, const CCellID& topLeft);
    bool ScrollLineBack(bool vertical, int pos, const CCellID& topLeft);
    void RepaintNonFixed(bool vertical);
    bool OnSetCursorMessage(unsigned hitTest);
    CCellID NextCellForKey(uint32_t key, bool ctrl, bool shift, bool* tabRowChange, bool* handled);
    CCellID NextCellForTab(bool shift, bool* tabRowChange, bool* passOn);
    void ScrollForKey(uint32_t key, bool shift, bool tabRowChange);
    // The record belongs to the sender of the WM_NOTIFY and can be relied on only while that
    // message is being handled, so copy whatever must last longer.
    void OnEndInPlaceEdit(const GridDisplayInfoRecord& record);
    // Gives false for commands other than the four clipboard and selection ones, which lets them
    // go on as usual.
    bool HandleCommand(int id);
    bool SortRange(CompareFunction compare, int nCol, bool ascending, platform::LPARAM data, int low, int high);
    void SwapRows(int first, int second);
    bool SizeAffectsColumns(bool expandFixed, int* first) const;

    // Counts and storage.
    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    // One vector of owned cells for each row. Replacing or erasing an entry deletes its cell at
    // once, which leaves earlier pointers from GetCell dangling.
    std::vector<CellRow> m_rowData;
    std::vector<int> m_arRowHeights;
    std::vector<int> m_arColWidths;
    std::vector<int> m_arColOrder;
    std::vector<int> m_rowOrder;
    // Makes plain CGridCell objects from Initialise onwards; it has to be filled before any cell
    // is created, because calling an empty std::function throws.
    GridCellFactory m_cellFactory;
    // Initialise gives these four a pointer back to the grid and their colours, and WM_SETFONT
    // gives them the font. A cell put in place of one of them later needs the same things done
    // again.
    std::unique_ptr<CGridDefaultCell> m_cellDefault;
    std::unique_ptr<CGridDefaultCell> m_cellFixedColDef;
    std::unique_ptr<CGridDefaultCell> m_cellFixedRowDef;
    std::unique_ptr<CGridDefaultCell> m_cellFixedRowColDef;
    // What GetCell answers in virtual mode; valid until the next such call.
    mutable std::unique_ptr<CGridCell> m_virtualCell;
    // Mutable so that the const look-up methods can use it as working space. Its contents last
    // only until the next request.
    mutable GridDisplayInfoRecord m_displayInfo;

    // Colours.
    COLORREF m_crWindowText = 0;
    COLORREF m_crWindowColour = 0;
    COLORREF m_cr3DFace = 0;
    COLORREF m_crShadow = 0;
    COLORREF m_crGridBkColour = 0;
    // Light grey, 192 in each of the three channels, so the order of the colour bytes makes no
    // difference.
    COLORREF m_crGridLineColour = 0xC0C0C0;
    // CLR_DEFAULT has its top byte set, so no ordinary colour equals it, and black, which is 0,
    // can still be chosen.
    COLORREF m_crTTipBackClr = CLR_DEFAULT;
    COLORREF m_crTTipTextClr = CLR_DEFAULT;
    GridFixedColors m_fixedColors;

    // Attributes.
    int m_nGridLines = GVL_BOTH;
    bool m_bVirtualMode = false;
    bool m_bEditable = true;
    bool m_bAllowDragAndDrop = false;
    bool m_bListMode = false;
    bool m_bSingleRowSelection = false;
    bool m_bSingleColSelection = false;
    bool m_bAllowDraw = true;
    bool m_bEnableSelection = true;
    bool m_bFixedColumnSelection = true;
    bool m_bFixedRowSelection = true;
    bool m_bSortOnClick = false;
    bool m_bFixedColsInSelection = false;
    bool m_bHandleTabKey = true;
    bool m_bDoubleBuffer = true;
    bool m_bTitleTips = true;
    bool m_bTrackFocusCell = true;
    bool m_bAllowRowResize = true;
    bool m_bAllowColumnResize = true;
    bool m_bHiddenColUnhide = true;
    bool m_bHiddenRowUnhide = true;
    int m_nAutoSizeColumnStyle = 3;
    int m_nResizeCaptureRange = 3;
    uint32_t m_nTimerInterval = 25;
    int m_nRowsPerWheelNotch = 3;
    bool m_bModified = false;
    // Becomes true once, in the destructor, and is not set back. It distinguishes the end of the
    // grid from an ordinary DeleteAllItems on a grid that lives on.
    bool m_bDestroying = false;
    const GridImageList* m_pImageList = nullptr;
    // No column has the index -1, so GetSortColumn on a new grid names none.
    int m_nSortColumn = -1;
    bool m_bAscending = true;
    CompareFunction m_pfnCompare = nullptr;

    // Focus and selection.
    CCellID m_idCurrentCell;
    CCellID m_idMarkCell;
    CCellID m_SelectionStartCell;
    CCellID m_LeftClickDownCell;
    // A std::map runs in order of its keys, so going through the selection does not follow the
    // order in which cells were selected.
    std::map<uint32_t, CCellID> m_selectedCellMap;
    std::map<uint32_t, CCellID> m_prevSelectedCellMap;

    // Scrolling.
    uint32_t m_nBarState = 0;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    // Cached answer for the geometry methods, where row -1 means that it must be worked out again.
    mutable CCellID m_idTopLeftCell;

    // Mouse.
    GridMouseMode m_MouseMode = GridMouseMode::Nothing;
    bool m_bLMouseButtonDown = false;
    platform::Point m_LeftClickDownPoint;
    platform::Point m_LastMousePoint;
    int m_CurRow = -1;
    uintptr_t m_nTimerID = 0;
    CCellID m_LastDragOverCell;

    // Title tip and printing.
    std::unique_ptr<CTitleTip> m_titleTip;
    int m_nHeaderHeight = 2;
    int m_nFooterHeight = 2;
    int m_nLeftMargin = 4;
    int m_nRightMargin = 4;
    int m_nTopMargin = 1;
    int m_nBottomMargin = 1;
    int m_nGap = 1;
    bool m_bWysiwygPrinting = false;
    bool m_bShadedPrintOut = true;
};

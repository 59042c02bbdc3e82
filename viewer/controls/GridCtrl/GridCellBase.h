#pragma once

#include "controls/GridCtrl/GridDefs.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/UiTypes.h"

#include <memory>
#include <string>

class CGridCtrl;

// The colours a grid hands every cell it draws: the fixed cells' vertical gradient and their
// two edge pens.
struct GridFixedColors {
    COLORREF gradientFrom = 0;
    COLORREF gradientTo = 0;
    COLORREF edgeLight = 0;
    COLORREF edgeDark = 0;
};

// One item of a grid. The state, the text and the grid are the only fields this base touches
// directly; everything else goes through the virtual accessors, so a derived cell may compute
// its properties. Cell rectangles include their right and bottom pixel, as the grid hands
// them out.
class CGridCellBase {
public:
    CGridCellBase() = default;
    virtual ~CGridCellBase() = default;
    CGridCellBase(const CGridCellBase&) = delete;

    virtual void SetText(const std::u16string& text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(platform::LPARAM data) = 0;
    virtual void SetState(uint32_t state) { m_state = state; }
    virtual void SetFormat(uint32_t format) = 0;
    virtual void SetTextClr(COLORREF color) = 0;
    virtual void SetBackClr(COLORREF color) = 0;
    // None returns the cell to its default cell's font.
    virtual void SetFont(const platform::LogFont* font) = 0;
    virtual void SetMargin(uint32_t margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual std::u16string GetText() const = 0;
    virtual std::u16string GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual platform::LPARAM GetData() const = 0;
    virtual uint32_t GetState() const { return m_state; }
    virtual uint32_t GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    // The cell's own font, else its default cell's; none without either.
    virtual const platform::LogFont* GetFont() const = 0;
    // The font to draw with; it stays alive as long as the caller holds it.
    virtual std::shared_ptr<platform::Font> GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual platform::HWND GetEditWnd() const = 0;
    virtual uint32_t GetMargin() const = 0;
    // The grid's default cell for this cell's fixed-row and fixed-column bits.
    virtual CGridCellBase* GetDefaultCell() const;
    virtual bool IsDefaultFont() const = 0;
    virtual bool IsEditing() const = 0;

    bool IsFocused() const { return GetState() & GVIS_FOCUSED; }
    bool IsFixed() const { return GetState() & GVIS_FIXED; }
    bool IsFixedCol() const { return GetState() & GVIS_FIXEDCOL; }
    bool IsFixedRow() const { return GetState() & GVIS_FIXEDROW; }
    bool IsSelected() const { return GetState() & GVIS_SELECTED; }
    bool IsReadOnly() const { return GetState() & GVIS_READONLY; }
    bool IsModified() const { return GetState() & GVIS_MODIFIED; }
    bool IsDropHighlighted() const { return GetState() & GVIS_DROPHILITED; }

    // Copies every property of another cell through the accessors; format and margin arrive
    // resolved, and a source on its default font leaves this cell on its own default.
    virtual CGridCellBase& operator=(const CGridCellBase& other);
    virtual void Reset() { m_state = 0; }

    virtual bool Draw(platform::DeviceContext& dc, int row, int col, platform::Rect rect, const GridFixedColors& colors,
                      bool eraseBackground, bool gradient);
    virtual bool GetTextRect(platform::Rect* rect) const;
    virtual bool GetTipTextRect(platform::Rect* rect) const { return GetTextRect(rect); }
    // The text's size in this cell's font plus both margins; the default cell's size for an
    // empty text.
    virtual platform::Size GetTextExtent(const std::u16string& text, platform::DeviceContext* dc = nullptr) const;
    virtual platform::Size GetCellExtent(platform::DeviceContext* dc) const;

    virtual bool Edit(int row, int col, const platform::Rect& rect, platform::Point point, int id, unsigned firstChar);
    virtual bool ValidateEdit(const std::u16string&) { return true; }
    virtual void EndEdit() {}
    virtual bool PrintCell(platform::DeviceContext& dc, int row, int col, platform::Rect rect);
    virtual void OnEndEdit() {}

    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnClick(platform::Point) {}
    virtual void OnClickDown(platform::Point) {}
    virtual void OnRClick(platform::Point) {}
    virtual void OnDblClick(platform::Point) {}
    virtual bool OnSetCursor();

    // Forwards one of the grid's notifications about this cell to the grid's owner.
    platform::LRESULT SendMessageToParent(int row, int col, int code) const;

protected:
    uint32_t m_state = 0;

private:
    // The image's size when the grid's image list holds it, else none.
    bool ImageSize(platform::Size* size) const;
    void DrawImage(platform::DeviceContext& dc, const platform::Rect& rect, bool fitTest) const;
    void DrawSortMark(platform::DeviceContext& dc, int col, platform::Rect* rect) const;
    void DrawCellText(platform::DeviceContext& dc, platform::Rect rect) const;
    void FillBackground(platform::DeviceContext& dc, int row, int col, platform::Rect* rect,
                        const GridFixedColors& colors, bool eraseBackground, bool gradient) const;
};

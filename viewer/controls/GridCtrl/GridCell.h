#pragma once

#include "controls/GridCtrl/GridCellBase.h"

#include <functional>
#include <memory>

// The ordinary cell the grid makes for every position. Unset properties (-1 format and
// margin, CLR_DEFAULT colours, no font) come from the cell's default cell.
class CGridCell : public CGridCellBase {
public:
    CGridCell() = default;

    void SetText(const std::u16string& text) override { m_text = text; }
    void SetImage(int image) override { m_image = image; }
    void SetData(platform::LPARAM data) override { m_data = data; }
    void SetFormat(uint32_t format) override { m_format = format; }
    void SetTextClr(COLORREF color) override { m_textColor = color; }
    void SetBackClr(COLORREF color) override { m_backColor = color; }
    void SetFont(const platform::LogFont* font) override;
    void SetMargin(uint32_t margin) override { m_margin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_grid = grid; }
    void SetCoords(int, int) override {}

    std::u16string GetText() const override { return m_text; }
    int GetImage() const override { return m_image; }
    platform::LPARAM GetData() const override { return m_data; }
    uint32_t GetFormat() const override;
    COLORREF GetTextClr() const override { return m_textColor; }
    COLORREF GetBackClr() const override { return m_backColor; }
    const platform::LogFont* GetFont() const override;
    std::shared_ptr<platform::Font> GetFontObject() const override;
    CGridCtrl* GetGrid() const override { return m_grid; }
    platform::HWND GetEditWnd() const override { return m_editWnd; }
    uint32_t GetMargin() const override;
    bool IsDefaultFont() const override { return !m_font; }
    bool IsEditing() const override { return m_editing; }

    void Reset() override;
    bool Edit(int row, int col, const platform::Rect& rect, platform::Point point, int id, unsigned firstChar) override;
    void EndEdit() override;
    void OnEndEdit() override;

    using CGridCellBase::operator=;

private:
    static constexpr uint32_t kUnset = 0xFFFFFFFF;

    std::u16string m_text;
    platform::LPARAM m_data = 0;
    int m_image = -1;
    uint32_t m_format = kUnset;
    COLORREF m_textColor = CLR_DEFAULT;
    COLORREF m_backColor = CLR_DEFAULT;
    // The cell's own font and the object made from it, kept together so that whoever draws
    // with the object keeps it alive.
    std::unique_ptr<platform::LogFont> m_font;
    mutable std::shared_ptr<platform::Font> m_fontObject;
    uint32_t m_margin = kUnset;
    bool m_editing = false;
    CGridCtrl* m_grid = nullptr;
    platform::HWND m_editWnd = nullptr;
};

// The template a cell takes its unset properties from. It cannot hold data, state or
// coordinates, always reads as read-only, and measures its default size from its font.
class CGridDefaultCell : public CGridCell {
public:
    CGridDefaultCell();

    void SetData(platform::LPARAM) override {}
    void SetState(uint32_t) override {}
    void SetCoords(int, int) override {}
    uint32_t GetState() const override { return m_state | GVIS_READONLY; }
    void SetFont(const platform::LogFont* font) override;
    const platform::LogFont* GetFont() const override { return &m_logFont; }
    std::shared_ptr<platform::Font> GetFontObject() const override { return m_fontObject; }
    uint32_t GetFormat() const override { return m_defaultFormat; }
    void SetFormat(uint32_t format) override { m_defaultFormat = format; }
    uint32_t GetMargin() const override { return m_defaultMargin; }
    void SetMargin(uint32_t margin) override { m_defaultMargin = margin; }

    uint32_t GetStyle() const { return m_style; }
    void SetStyle(uint32_t style) { m_style = style; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetWidth(int width) { m_width = width; }
    void SetHeight(int height) { m_height = height; }

private:
    // End ellipsis, no prefix, one line, centred vertically.
    static constexpr uint32_t kDefaultFormat = 0x8824;

    platform::LogFont m_logFont;
    std::shared_ptr<platform::Font> m_fontObject;
    uint32_t m_defaultFormat = kDefaultFormat;
    uint32_t m_defaultMargin = 3;
    uint32_t m_style = 0;
    int m_width = 30;
    int m_height = 10;
};

// Makes the cells of a grid (the grid's cell class).
using GridCellFactory = std::function<std::unique_ptr<CGridCellBase>()>;

#pragma once

#include "controls/GridCtrl/GridDefs.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <memory>
#include <string>

// The borderless pop-up that shows the whole text of a cell whose text is cut off. While shown
// it has the mouse: moving out of the cell hides it, and a press goes on to the window below
// (two quick presses as a double click there).
class CTitleTip {
public:
    static constexpr const char16_t* kWindowClass = u"ZTitleTip";

    CTitleTip();
    ~CTitleTip();
    CTitleTip(const CTitleTip&) = delete;
    CTitleTip& operator=(const CTitleTip&) = delete;

    void SetParentWnd(platform::HWND parent) { m_parent = parent; }
    bool Create(platform::HWND parent);
    // titleRect and hoverRect in the parent's client coordinates, each including its right and
    // bottom line as the grid's cell rectangles do; shown only when the text plus a space each
    // side does not fit titleRect.
    void Show(const platform::Rect& titleRect, const std::u16string& text, int xOffset, const platform::Rect* hoverRect,
              const platform::LogFont* font, COLORREF textColor, COLORREF backColor);
    void Hide();
    void DestroyWindow();
    bool IsShown() const;
    platform::HWND Handle() const { return m_hwnd; }
    const std::u16string& Text() const { return m_text; }

private:
    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    void Paint();
    void OnMouseMove(platform::Point client, platform::WPARAM keys);
    void PassPress(uint32_t message, platform::Point client);
    void PassRelease(uint32_t message, platform::Point client);

    platform::HWND m_parent = nullptr;
    platform::HWND m_hwnd = nullptr;
    platform::Rect m_hoverRect;  // in the tip's client coordinates
    uint64_t m_lastPress;
    uint32_t m_doubleClickTime;
    std::u16string m_text;
    std::shared_ptr<platform::Font> m_font;
    COLORREF m_textColor = CLR_DEFAULT;
    COLORREF m_backColor = CLR_DEFAULT;
};

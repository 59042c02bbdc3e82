#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

// One text the main window draws itself when it paints: its colour, text and rectangle in the
// window's client area, and whether it is drawn.
class CTextItem {
public:
    void SetColor(uint32_t color) { m_color = color; }
    void SetRect(int x, int y, int width, int height);
    void SetText(std::u16string text) { m_text = std::move(text); }
    // Invalidates the item's place in the parent (with erase) and keeps the flag.
    bool Show(bool visible);
    void SetParent(platform::HWND parent) { m_parent = parent; }
    int GetLeft() const { return m_rect.left; }
    int GetTop() const { return m_rect.top; }
    void GetRect(platform::Rect* rect) const { *rect = m_rect; }

    uint32_t Color() const { return m_color; }
    const std::u16string& Text() const { return m_text; }
    bool Visible() const { return m_visible; }

private:
    uint32_t m_color = 0;
    std::u16string m_text;
    platform::Rect m_rect{};
    bool m_visible = false;
    platform::HWND m_parent = nullptr;
};

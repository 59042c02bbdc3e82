#pragma once

#include "platform/controls/NotifyRecords.h"
#include "platform/ui/Window.h"

#include <cstdint>

// Takes over a list's column header window: a header 25 pixels high whose owner-drawn items
// get a solid or vertically graded background, 3-D edges and coloured text. Items that are
// not owner-drawn are still drawn by the header itself.
class CColorHeaderCtrl {
public:
    static constexpr int kDefaultHeight = 25;
    static constexpr uint32_t kDefaultBkColor = 0x275165;

    CColorHeaderCtrl();
    ~CColorHeaderCtrl();
    CColorHeaderCtrl(const CColorHeaderCtrl&) = delete;
    CColorHeaderCtrl& operator=(const CColorHeaderCtrl&) = delete;

    // Routes the header window's messages through this object until the window is destroyed
    // or this object is; false for no window or one already taken over.
    bool SubclassWindow(platform::HWND header);
    platform::HWND Handle() const { return m_hwnd; }

    void SetTextColor(uint32_t color);
    void SetBkColor(uint32_t color);
    void SetGradient(uint32_t top, uint32_t bottom);
    bool HasGradient() const { return m_gradient; }
    int Height() const { return m_height; }

    // Draws one owner-drawn item into the record's context.
    void DrawItem(const platform::DRAWITEMSTRUCT& item) const;

private:
    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    void Detach();

    platform::HWND m_hwnd = nullptr;
    platform::WindowProc m_base;
    int m_height = kDefaultHeight;
    bool m_gradient = false;
    uint32_t m_textColor = 0x000000;
    uint32_t m_bkColor = kDefaultBkColor;
    uint32_t m_gradientTop;
    uint32_t m_gradientBottom;
    uint32_t m_lightEdge;
    uint32_t m_darkEdge;
};

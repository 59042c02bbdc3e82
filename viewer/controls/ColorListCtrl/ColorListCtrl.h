#pragma once

#include "controls/ColorListCtrl/ColorHeaderCtrl.h"

#include "platform/controls/listview/ListViewControl.h"

#include <array>
#include <cstdint>

// Takes over a report-view list ("SysListView32") and its column header, which becomes a
// CColorHeaderCtrl. The items stay the list's own drawing; the list is used through the
// ordinary list operations (List()). The four item colours are kept for the owner, not drawn.
class CColorListCtrl {
public:
    static constexpr uint32_t kInitHeaderTextColor = 0xFFFFFF;
    static constexpr uint32_t kInitHeaderBkColor = 0x808080;

    CColorListCtrl() = default;
    ~CColorListCtrl();
    CColorListCtrl(const CColorListCtrl&) = delete;
    CColorListCtrl& operator=(const CColorListCtrl&) = delete;

    // Routes the list's messages (and its header's) through this object until the window is
    // destroyed or this object is; false for a window that is not a list view.
    bool SubclassWindow(platform::HWND list);
    bool SubclassDlgItem(int id, platform::HWND parent);
    platform::HWND Handle() const { return m_hwnd; }
    platform::ListViewControl* List() const;
    CColorHeaderCtrl& Header() { return m_header; }

    // Makes every current header item owner-drawn, then white text on grey.
    void InitHeader();
    void SetHeaderTextColor(uint32_t color) { m_header.SetTextColor(color); }
    void SetHeaderBkColor(uint32_t color) { m_header.SetBkColor(color); }
    // Grades the header from top to bottom; the list's outline colour becomes black.
    void SetHeaderGradient(uint32_t top, uint32_t bottom);

    void SetColor1(uint32_t color) { m_colors[0] = color; }
    void SetColor2(uint32_t color) { m_colors[1] = color; }
    void SetColor3(uint32_t color) { m_colors[2] = color; }
    void SetColor4(uint32_t color) { m_colors[3] = color; }
    uint32_t GetColor(int index) const { return m_colors.at(static_cast<size_t>(index)); }

private:
    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnReflectedNotify(const platform::NMHDR& header) const;

    platform::HWND m_hwnd = nullptr;
    platform::WindowProc m_base;
    CColorHeaderCtrl m_header;
    std::array<uint32_t, 6> m_colors{0x000080, 0x0AD2F5, 0xFFFFFF, 0x00008B, 0xFFFFFF, 0x0000FF};
};

#pragma once

#include "platform/controls/Static.h"

#include <string>

// A label that opens its link through the desktop when clicked, window class "LabelHyperLink".
// It always takes clicks (SS_NOTIFY) and paints in its own text and background colours.
class CLabelHyperLink : public platform::Static {
public:
    CLabelHyperLink(platform::HWND hwnd, const platform::CreateStruct& cs);

    static bool RegisterWindowClass();

    void SetLink(std::u16string link) { m_link = std::move(link); }
    const std::u16string& Link() const { return m_link; }
    void SetTextColor(uint32_t color) { m_textColor = color; }
    void SetBkColor(uint32_t color);

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;

private:
    uint32_t m_textColor = 0;
    uint32_t m_backColor;
    platform::HBRUSH m_backBrush;
    std::u16string m_link;
};

#pragma once

#include "platform/gfx/Geometry.h"

#include <array>
#include <string>

// A read-out tip kept as state only: its text, three values (x, y and z) and whether and where
// it is shown. It has no window of its own; a window that wants to show it draws from this.
class CToolTipEx {
public:
    void SetText(const std::u16string& text) { m_text = text; }
    void SetValues(double x, double y, double z) { m_values = {x, y, z}; }
    void ShowAt(platform::Point point)
    {
        m_point = point;
        m_shown = true;
    }
    void Hide() { m_shown = false; }

    bool IsShown() const { return m_shown; }
    const std::u16string& Text() const { return m_text; }
    const std::array<double, 3>& Values() const { return m_values; }
    platform::Point Where() const { return m_point; }

private:
    std::u16string m_text;
    std::array<double, 3> m_values{};
    platform::Point m_point;
    bool m_shown = false;
};

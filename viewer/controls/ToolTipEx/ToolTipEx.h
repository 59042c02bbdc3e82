#pragma once

#include "platform/controls/Control.h"
#include "platform/gfx/Geometry.h"

#include <array>
#include <string>

// A read-out tip: a line of text and three values (x, y and z), shown at a point in a small
// window of its own. The object lives without a window until Create makes one; until then the
// setters only keep what they are given and showing it changes no more than the shown flag.
class CToolTipEx {
public:
    static constexpr const char16_t* kWindowClass = u"ToolTipEx";

    CToolTipEx() = default;
    ~CToolTipEx();
    CToolTipEx(const CToolTipEx&) = delete;
    CToolTipEx& operator=(const CToolTipEx&) = delete;

    // Makes the tip's window, hidden, over `owner`; false when it cannot be made.
    bool Create(platform::HWND owner);
    platform::HWND Handle() const { return m_hwnd; }

    void SetText(const std::u16string& text);
    void SetValues(double x, double y, double z);
    // Shows the tip with its top left corner at a point of the owner's client area.
    void ShowAt(platform::Point point);
    void Hide();

    bool IsShown() const { return m_shown; }
    const std::u16string& Text() const { return m_text; }
    const std::array<double, 3>& Values() const { return m_values; }
    platform::Point Where() const { return m_point; }
    // The lines the tip shows: its text, then "X", "Y" and "Z" with their values.
    std::array<std::u16string, 4> Lines() const;

private:
    class Window;

    void Redraw() const;

    std::u16string m_text;
    std::array<double, 3> m_values{};
    platform::Point m_point;
    bool m_shown = false;
    platform::HWND m_owner = nullptr;
    platform::HWND m_hwnd = nullptr;
};

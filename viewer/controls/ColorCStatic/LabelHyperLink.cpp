/*
 * Answers two messages the parent reflects back: a colour request gets the label's colours and
 * brush, and a click notification, which SS_NOTIFY makes the static send, opens the link.
 */
#include "controls/ColorCStatic/LabelHyperLink.h"

#include "platform/gfx/SystemColors.h"
#include "platform/ui/ShellOpen.h"

using namespace platform;

// The brush is made from m_backColor, which is ready because the class declares it before
// m_backBrush.
CLabelHyperLink::CLabelHyperLink(HWND hwnd, const CreateStruct& cs)
    : Static(hwnd, cs), m_backColor(GetSysColor(COLOR_BTNFACE)), m_backBrush(SolidBrushHandle(m_backColor))
{
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<intptr_t>(cs.style | SS_NOTIFY));
}

bool CLabelHyperLink::RegisterWindowClass()
{
    return RegisterClassOf<CLabelHyperLink>(u"LabelHyperLink");
}

void CLabelHyperLink::SetBkColor(uint32_t color)
{
    m_backColor = color;
    m_backBrush = SolidBrushHandle(color);
}

bool CLabelHyperLink::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case OCM_CTLCOLORSTATIC: {
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        dc->SetTextColor(m_textColor);
        dc->SetBkColor(m_backColor);
        *result = reinterpret_cast<LRESULT>(m_backBrush);
        return true;
    }
    case OCM_COMMAND:
        // The high word of wParam carries the notification code; codes other than a click are
        // reported as unhandled.
        if (HighWord(static_cast<uintptr_t>(wParam)) != STN_CLICKED)
            return false;
        ShellExecute(Handle(), u"OPEN", m_link);
        *result = 0;
        return true;
    default: return Static::HandleMessage(message, wParam, lParam, result);
    }
}

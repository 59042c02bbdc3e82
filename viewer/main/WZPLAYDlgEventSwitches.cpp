/*
 * Hands the event switches to the view state and the graph dialog; repainting the graph is a
 * separate call.
 */
#include "main/WZPLAYDlg.h"

#include "platform/ui/Paint.h"

using namespace platform;

void CWZPLAYDlg::SetEventSwitches(const GEventSwitches& switches)
{
    m_views.SetEventSwitches(switches);
    m_pGSensorDlg->SetEventSwitches(switches.kinds, switches.display);
}

void CWZPLAYDlg::InvalidateGraph()
{
    if (const HWND graph = m_pGSensorDlg->Window())
        InvalidateRect(graph, nullptr, true);
}

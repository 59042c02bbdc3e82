#include "map/GoogleMapDlg2.h"

#include "platform/ui/Messages.h"

CGoogleMapDlg2::CGoogleMapDlg2(MapPageHostFactory factory, MapPageHost::Resource resources)
    : platform::Dialog(kTemplateId), m_factory(std::move(factory)), m_resources(std::move(resources))
{
}

CGoogleMapDlg2::~CGoogleMapDlg2()
{
    // The page must not call a target that is going away while the window closes.
    m_host.SetTarget(nullptr);
}

platform::LRESULT CGoogleMapDlg2::WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_SHOWWINDOW && wParam != 0)
        m_holder.Init(Handle(), m_factory, m_host, m_resources);
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

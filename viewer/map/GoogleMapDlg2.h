#pragma once

#include "map/HostWebViewObject.h"
#include "map/MapPageHost.h"
#include "map/WebView2Holder.h"

#include "platform/ui/Dialog.h"

#include <string>

// The map window: a borderless modeless dialog without controls (template 314) that the web view
// fills. It is created hidden; its web view and page are made when it is first shown, so a map
// the person never opens costs nothing. The page calls the viewer through the host object.
class CGoogleMapDlg2 final : public platform::Dialog {
public:
    static constexpr int kTemplateId = 314;

    // factory makes the web view (null: none can be made); resources serve the page's files.
    CGoogleMapDlg2(MapPageHostFactory factory, MapPageHost::Resource resources);
    ~CGoogleMapDlg2() override;

    // Where the page's calls go; null answers them without effect.
    void SetTarget(IHostWebViewFuncs* target) { m_host.SetTarget(target); }
    // Posts the map state message; false while there is no web view.
    bool SendState(const std::string& json) { return m_holder.PostState(json); }
    bool ExecuteScript(const std::u16string& script) { return m_holder.ExecuteScript(script); }
    const CWebView2Holder& Holder() const { return m_holder; }

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    MapPageHostFactory m_factory;
    MapPageHost::Resource m_resources;
    HostWebViewObject m_host;
    CWebView2Holder m_holder;
};

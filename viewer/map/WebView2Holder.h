#pragma once

#include "map/JsonHolder.h"
#include "map/MapPageHost.h"

#include <memory>
#include <string>

class HostWebViewObject;

// The map dialog's web view: made once, over the dialog's window, with the map page loaded and
// its calls answered by the host object; it runs scripts in the page and posts the map state.
class CWebView2Holder {
public:
    // How far the page is zoomed out, so that the map fits the small pane beside the video.
    static constexpr double kZoom = 0.65;
    virtual ~CWebView2Holder() = default;

    // The first call makes the web view over the window and loads page 316 in it; later calls
    // do nothing. False when the web view or the page cannot be had: the map then stays empty
    // for the rest of the run.
    bool Init(platform::HWND window, const MapPageHostFactory& factory, HostWebViewObject& host,
              MapPageHost::Resource resources);
    bool Initialised() const { return m_initialised; }
    bool HasWebView() const { return m_webview != nullptr; }

    // False without a web view.
    bool ExecuteScript(const std::u16string& script);
    bool PostState(const std::string& json);
    // A message from the page: its state members go to the kept texts.
    void OnWebMessageReceived(const std::string& json);

    // The text of a state field (MapStateRecord::Fields) as last sent to or received from the
    // page; empty when the last message lacked it.
    std::u16string StateText(const std::string& field) const;

private:
    void KeepStateTexts(const std::string& json);

    bool m_initialised = false;
    std::unique_ptr<MapPageHost> m_webview;
    CJsonHolder m_json;
};

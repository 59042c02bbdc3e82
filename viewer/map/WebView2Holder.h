#pragma once

#include "JsonHolder.h"
#include "MapPageHost.h"

#include <array>
#include <memory>
#include <string>

class HostWebViewObject;

// The map dialog's web view: made once, over the dialog's window, with the map page loaded and
// its calls answered by the host object; it runs scripts in the page and posts the map state.
class CWebView2Holder {
public:
    // How far the page is zoomed out, so that the map fits the small pane beside the video.
    static constexpr double kZoom = 0.65;
    // The state keys whose texts the holder keeps, last sent to or received from the page.
    static constexpr std::array<const char16_t*, 9> kStateKeys = {u"map_showInfo", u"map_valid",     u"map_x",
                                                                  u"map_y",        u"map_direction", u"map_status",
                                                                  u"start_lng",    u"start_lat",     u"flag_draw"};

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

    // The kept text of a state key.
    const std::u16string& StateText(size_t key) const { return m_texts.at(key); }

private:
    void KeepStateTexts(const std::string& json);

    bool m_initialised = false;
    std::unique_ptr<MapPageHost> m_webview;
    CJsonHolder m_json;
    std::array<std::u16string, kStateKeys.size()> m_texts;
};

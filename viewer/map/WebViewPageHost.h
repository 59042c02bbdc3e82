/*
 * Adapts the platform's web view to the page host interface by passing scripts and messages
 * straight through.
 */
#pragma once

#include "map/MapPageHost.h"

#include "platform/web/WebView.h"

#include <memory>

// The map page in the platform's web view.
class WebViewPageHost final : public MapPageHost {
public:
    // Takes ownership of the view, which must not be null: the methods use it unchecked.
    explicit WebViewPageHost(std::unique_ptr<platform::web::WebView> view) : m_view(std::move(view)) {}

    void Open(const std::string& html, const std::string& baseUri, double zoom, Handlers handlers) override;
    void RunScript(const std::string& script) override { m_view->RunScript(script); }
    void PostMessageJson(const std::string& json) override { m_view->PostMessageJson(json); }

private:
    std::unique_ptr<platform::web::WebView> m_view;
};

#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/web/OndraScheme.h"
#include "platform/web/WebView.h"

#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <string>

namespace platform {
class Backend;
class GtkBackend;
}  // namespace platform

namespace platform::web {

// A WebKitWebView laid over the client area of one of our windows, in the GTK window that shows
// the window's top-level ancestor. Used on the UI thread only.
class GtkWebView final : public WebView, public OndraResponder {
public:
    GtkWebView(const std::shared_ptr<Backend>& backend, HWND host);
    ~GtkWebView() override;
    GtkWebView(const GtkWebView&) = delete;
    GtkWebView& operator=(const GtkWebView&) = delete;

    void SetZoom(double level) override;
    void SetHostCallHandler(HostCallHandler handler) override;
    void SetResourceHandler(ResourceHandler handler) override;
    void SetLoadFinishedHandler(LoadFinishedHandler handler) override;
    void SetMessageHandler(MessageHandler handler) override;
    void LoadHtml(const std::string& html, const std::string& baseUri) override;
    void Reload() override;
    void RunScript(const std::string& script) override;
    void PostMessageJson(const std::string& json) override;
    void PostMessageString(const std::string& text) override;

    std::string AnswerHostCall(const std::string& method, const std::string& argsJson) override;
    std::optional<WebResource> FindResource(const std::string& url) override;

private:
    // Puts the view where the host window is now, or hides it; it takes input while the host
    // does.
    void Follow();
    void Attach(GtkOverlay* overlay);
    void Detach();
    // The host's client area in its top-level window's coordinates; empty when it is not shown.
    Rect PlaceInTopLevel() const;
    void RunNextScript();

    static gboolean OnChildPosition(GtkOverlay* overlay, GtkWidget* widget, GdkRectangle* allocation, gpointer self);
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
    static void OnScriptMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer self);
    static void OnScriptDone(GObject* view, GAsyncResult* result, gpointer self);
    static gboolean KeepPointerEvent(GtkWidget* widget, GdkEvent* event, gpointer self);

    std::weak_ptr<Backend> m_backendAlive;  // the backend may go first, with every window
    GtkBackend* m_backend;
    HWND m_host;
    WebKitUserContentManager* m_content = nullptr;
    WebKitWebView* m_view = nullptr;
    GtkOverlay* m_overlay = nullptr;  // weak: cleared when the overlay goes
    Rect m_place;
    int m_listener = 0;
    GCancellable* m_cancel = nullptr;
    std::string m_html;  // the page last given as text, and its base address
    std::string m_baseUri;
    std::deque<std::string> m_scripts;
    bool m_scriptRunning = false;
    bool m_loadFailed = false;

    HostCallHandler m_hostCall;
    ResourceHandler m_resources;
    LoadFinishedHandler m_loadFinished;
    MessageHandler m_message;
};

}  // namespace platform::web

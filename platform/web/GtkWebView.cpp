#include "platform/web/GtkWebView.h"

#include "platform/backend/gtk/GtkBackend.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "platform/web/JsonString.h"
#include "platform/web/PageShim.h"
#include "platform/web/WebContext.h"

namespace platform::web {

namespace {

constexpr char kNoAnswer[] = "null";
constexpr char kProgramName[] = "OndraViewer";
const char* const kPointerSignals[] = {"button-press-event", "button-release-event", "motion-notify-event",
                                       "scroll-event"};

// Whether a person's input may reach a page over the window: it and every window it lies in
// take input, and so do the owners of its top-level window. The web view is GTK's, outside our
// windows' input, so a modal run (which disables the owner, or every window of its thread) must
// hold it itself.
bool HostTakesInput(HWND host)
{
    if (!IsWindow(host) || !TakesInput(host))
        return false;
    for (HWND owner = GetWindow(GetAncestor(host, GA_ROOT), GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
        if (!TakesInput(owner))
            return false;
    return true;
}

std::string DeliveryScript(const std::string& text, bool isJson)
{
    return "window.chrome.webview.deliverHostMessage(" + JsonString(text) + (isJson ? ", true);" : ", false);");
}

}  // namespace

GtkWebView::GtkWebView(const std::shared_ptr<Backend>& backend, HWND host)
    : m_backendAlive(backend), m_backend(dynamic_cast<GtkBackend*>(backend.get())), m_host(host)
{
    m_content = webkit_user_content_manager_new();
    WebKitUserScript* shim = webkit_user_script_new(PageShimScript(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content, shim);
    webkit_user_script_unref(shim);
    const std::string messageSignal = std::string("script-message-received::") + kMessageChannel;
    g_signal_connect(m_content, messageSignal.c_str(), G_CALLBACK(&GtkWebView::OnScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler(m_content, kMessageChannel);

    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(),
                                          "user-content-manager", m_content, nullptr));
    g_object_ref_sink(m_view);
    // Map tile servers ask their users to name themselves.
    webkit_settings_set_user_agent_with_application_details(webkit_web_view_get_settings(m_view), kProgramName,
                                                            nullptr);
    AttachToView(m_view, this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(&GtkWebView::OnLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(&GtkWebView::OnLoadFailed), this);
    // A file dropped on the page would take the view away from it.
    gtk_drag_dest_unset(GTK_WIDGET(m_view));
    for (const char* signal : kPointerSignals)
        g_signal_connect_after(m_view, signal, G_CALLBACK(&GtkWebView::KeepPointerEvent), this);
    m_cancel = g_cancellable_new();

    m_listener = m_backend->AddPlacementListener([this] { Follow(); });
    Follow();
}

GtkWebView::~GtkWebView()
{
    if (m_backendAlive.lock())
        m_backend->RemovePlacementListener(m_listener);
    g_cancellable_cancel(m_cancel);
    g_object_unref(m_cancel);
    AttachToView(m_view, nullptr);
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_content, this);
    Detach();
    gtk_widget_destroy(GTK_WIDGET(m_view));
    g_object_unref(m_view);
    g_object_unref(m_content);
}

void GtkWebView::SetZoom(double level)
{
    webkit_web_view_set_zoom_level(m_view, level);
}

void GtkWebView::SetHostCallHandler(HostCallHandler handler)
{
    m_hostCall = std::move(handler);
}

void GtkWebView::SetResourceHandler(ResourceHandler handler)
{
    m_resources = std::move(handler);
}

void GtkWebView::SetLoadFinishedHandler(LoadFinishedHandler handler)
{
    m_loadFinished = std::move(handler);
}

void GtkWebView::SetMessageHandler(MessageHandler handler)
{
    m_message = std::move(handler);
}

void GtkWebView::LoadHtml(const std::string& html, const std::string& baseUri)
{
    m_html = html;
    m_baseUri = baseUri;
    webkit_web_view_load_html(m_view, html.c_str(), baseUri.c_str());
}

void GtkWebView::Reload()
{
    // WebKit reloads a page given as text from its base address, which serves something else:
    // the page shown from our text is loaded again from it.
    const gchar* shown = webkit_web_view_get_uri(m_view);
    if (!m_html.empty() && shown && m_baseUri == shown)
        webkit_web_view_load_html(m_view, m_html.c_str(), m_baseUri.c_str());
    else
        webkit_web_view_reload(m_view);
}

void GtkWebView::RunScript(const std::string& script)
{
    m_scripts.push_back(script);
    RunNextScript();
}

void GtkWebView::PostMessageJson(const std::string& json)
{
    RunScript(DeliveryScript(json, true));
}

void GtkWebView::PostMessageString(const std::string& text)
{
    RunScript(DeliveryScript(text, false));
}

std::string GtkWebView::AnswerHostCall(const std::string& method, const std::string& argsJson)
{
    // A copy: the handler may replace itself.
    const HostCallHandler handler = m_hostCall;
    return handler ? handler(method, argsJson) : kNoAnswer;
}

std::optional<WebResource> GtkWebView::FindResource(const std::string& url)
{
    const ResourceHandler handler = m_resources;
    return handler ? handler(url) : std::nullopt;
}

void GtkWebView::RunNextScript()
{
    // One at a time: the next script starts when the page has run the one before.
    if (m_scriptRunning || m_scripts.empty())
        return;
    const std::string script = std::move(m_scripts.front());
    m_scripts.pop_front();
    m_scriptRunning = true;
    webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        m_cancel, &GtkWebView::OnScriptDone, this);
}

void GtkWebView::OnScriptDone(GObject* view, GAsyncResult* result, gpointer self)
{
    GError* error = nullptr;
    if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
        g_object_unref(value);
    // A script that threw still lets the next one run; a cancelled one means the view is gone.
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error)
        g_error_free(error);
    if (cancelled)
        return;
    auto* me = static_cast<GtkWebView*>(self);
    me->m_scriptRunning = false;
    me->RunNextScript();
}

void GtkWebView::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self)
{
    auto* me = static_cast<GtkWebView*>(self);
    if (event == WEBKIT_LOAD_STARTED)
        me->m_loadFailed = false;
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    const LoadFinishedHandler handler = me->m_loadFinished;
    if (handler)
        handler(!me->m_loadFailed);
}

gboolean GtkWebView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self)
{
    static_cast<GtkWebView*>(self)->m_loadFailed = true;
    return FALSE;
}

void GtkWebView::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self)
{
    const MessageHandler handler = static_cast<GtkWebView*>(self)->m_message;
    if (!handler)
        return;
    gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    handler(text ? text : kNoAnswer);
    g_free(text);
}

gboolean GtkWebView::KeepPointerEvent(GtkWidget*, GdkEvent*, gpointer)
{
    // What the page leaves of the pointer stays here: the top-level window's own handlers would
    // read its coordinates as their own.
    return TRUE;
}

void GtkWebView::Follow()
{
    const HWND root = IsWindow(m_host) ? GetAncestor(m_host, GA_ROOT) : nullptr;
    GtkOverlay* overlay = root ? m_backend->OverlayOf(root) : nullptr;
    if (overlay != m_overlay || gtk_widget_get_parent(GTK_WIDGET(m_view)) != GTK_WIDGET(overlay)) {
        Detach();
        if (overlay)
            Attach(overlay);
    }
    const Rect place = PlaceInTopLevel();
    if (place != m_place) {
        m_place = place;
        gtk_widget_queue_resize(GTK_WIDGET(m_view));
    }
    gtk_widget_set_visible(GTK_WIDGET(m_view), m_overlay && !place.IsEmpty());
    // GTK hands no pointer or key event to an insensitive widget nor to its gestures (a wheel
    // turn goes on to the top-level window, which gives it to the focused window as over any
    // other window of ours); WebKit keeps drawing the page as it was.
    gtk_widget_set_sensitive(GTK_WIDGET(m_view), HostTakesInput(m_host));
}

void GtkWebView::Attach(GtkOverlay* overlay)
{
    m_overlay = overlay;
    g_object_add_weak_pointer(G_OBJECT(overlay), reinterpret_cast<gpointer*>(&m_overlay));
    g_signal_connect(overlay, "get-child-position", G_CALLBACK(&GtkWebView::OnChildPosition), this);
    gtk_overlay_add_overlay(overlay, GTK_WIDGET(m_view));
}

void GtkWebView::Detach()
{
    GtkWidget* widget = GTK_WIDGET(m_view);
    if (m_overlay) {
        g_signal_handlers_disconnect_by_data(m_overlay, this);
        g_object_remove_weak_pointer(G_OBJECT(m_overlay), reinterpret_cast<gpointer*>(&m_overlay));
        m_overlay = nullptr;
    }
    if (GtkWidget* parent = gtk_widget_get_parent(widget))
        gtk_container_remove(GTK_CONTAINER(parent), widget);
}

Rect GtkWebView::PlaceInTopLevel() const
{
    if (!IsWindow(m_host) || !IsWindowVisible(m_host))
        return {};
    const HWND root = GetAncestor(m_host, GA_ROOT);
    Rect client, rootRect;
    Point origin{0, 0};
    if (IsIconic(root) || !GetClientRect(m_host, &client) || !ClientToScreen(m_host, &origin) ||
        !GetWindowRect(root, &rootRect))
        return {};
    const Point at{origin.x - rootRect.left, origin.y - rootRect.top};
    return {at.x, at.y, at.x + client.Width(), at.y + client.Height()};
}

gboolean GtkWebView::OnChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer self)
{
    auto* me = static_cast<GtkWebView*>(self);
    if (widget != GTK_WIDGET(me->m_view))
        return FALSE;
    *allocation = {me->m_place.left, me->m_place.top, me->m_place.Width(), me->m_place.Height()};
    return TRUE;
}

}  // namespace platform::web

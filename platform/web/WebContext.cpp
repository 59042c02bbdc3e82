#include "platform/web/WebContext.h"

#include "platform/web/GtkWebView.h"
#include "platform/web/OndraScheme.h"

#include <cstdlib>
#include <string>

namespace platform::web {

namespace {

constexpr char kSchemeName[] = "ondra";
constexpr char kOwnerKey[] = "ondra-web-view";
constexpr guint kStatusOk = 200;
constexpr guint kStatusNotFound = 404;
constexpr gsize kReadChunk = 16384;

std::string ReadAll(GInputStream* stream)
{
    std::string out;
    if (!stream)
        return out;
    char chunk[kReadChunk];
    for (;;) {
        const gssize got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr);
        if (got <= 0)
            break;
        out.append(chunk, static_cast<size_t>(got));
    }
    return out;
}

void Finish(WebKitURISchemeRequest* request, guint status, const char* reason, const WebResource& resource)
{
    GBytes* bytes = g_bytes_new(resource.bytes.data(), resource.bytes.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(resource.bytes.size()));
    webkit_uri_scheme_response_set_status(response, status, reason);
    if (!resource.mimeType.empty()) {
        // The type as WebKit takes it, and as the page reads it from the headers.
        webkit_uri_scheme_response_set_content_type(response, resource.mimeType.c_str());
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Type", resource.mimeType.c_str());
        webkit_uri_scheme_response_set_http_headers(response, headers);
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Runs on the UI thread while the page may wait (a synchronous host call): it answers at once
// and never waits for the page.
void OnOndraRequest(WebKitURISchemeRequest* request, gpointer)
{
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    auto* owner = view ? static_cast<GtkWebView*>(g_object_get_data(G_OBJECT(view), kOwnerKey)) : nullptr;
    const OndraRequest parsed = ParseOndraRequest(webkit_uri_scheme_request_get_uri(request));
    const std::string body =
        parsed.hostCall ? ReadAll(webkit_uri_scheme_request_get_http_body(request)) : std::string();
    if (const auto answer = AnswerOndraRequest(parsed, body, owner))
        Finish(request, kStatusOk, "OK", *answer);
    else
        Finish(request, kStatusNotFound, "Not Found", WebResource{"text/plain", "not found"});
}

WebKitWebContext* MakeContext()
{
    // Drawing without the compositor is faster under X and takes far less memory, with the
    // same pixels; whoever set the variable themselves keeps their choice.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, kSchemeName, &OnOndraRequest, nullptr, nullptr);
    // Pages on the scheme call back to their own origin with XMLHttpRequest.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                                kSchemeName);
    return context;
}

}  // namespace

WebKitWebContext* SharedWebContext()
{
    static WebKitWebContext* const context = MakeContext();
    return context;
}

void AttachToView(WebKitWebView* view, GtkWebView* owner)
{
    g_object_set_data(G_OBJECT(view), kOwnerKey, owner);
}

}  // namespace platform::web

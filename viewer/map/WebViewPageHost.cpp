/*
 * Connects a web view to the page's handlers, then loads the HTML. The load comes last so that the
 * zoom and handlers are in place before the page makes its first request.
 */
#include "map/WebViewPageHost.h"

void WebViewPageHost::Open(const std::string& html, const std::string& baseUri, double zoom, Handlers handlers)
{
    m_view->SetZoom(zoom);
    m_view->SetHostCallHandler(std::move(handlers.hostCall));
    m_view->SetResourceHandler(
        [resource = std::move(handlers.resource)](const std::string& url) -> std::optional<platform::web::WebResource> {
            if (!resource)
                return std::nullopt;
            std::optional<mappage::MapPageResponse> file = resource(url);
            // No handler and an unknown file give the same answer, nullopt.
            if (!file)
                return std::nullopt;
            return platform::web::WebResource{std::move(file->mimeType), std::move(file->bytes)};
        });
    m_view->SetMessageHandler(std::move(handlers.message));
    m_view->LoadHtml(html, baseUri);
}

#include "platform/web/OndraScheme.h"

#include "platform/web/BuiltInFiles.h"

#include <glib.h>

namespace platform::web {

namespace {

constexpr std::string_view kScheme = "ondra://";
constexpr std::string_view kCallPath = "/call";
constexpr std::string_view kMethodKey = "method=";
constexpr char kJsonType[] = "application/json; charset=utf-8";

std::string Unescaped(std::string_view text)
{
    // GLib returns null for a malformed escape or an escaped NUL, and such a value then reads as
    // empty.
    gchar* plain = g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr);
    if (!plain)
        return {};
    std::string out(plain);
    g_free(plain);
    return out;
}

// The value of `key` in a query string ("a=1&method=M").
std::string QueryValue(std::string_view query, std::string_view key)
{
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        // The key includes its "=", so "method=" cannot match a longer name such as "methods=1".
        // The first match wins.
        if (pair.substr(0, key.size()) == key)
            return Unescaped(pair.substr(key.size()));
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace

OndraRequest ParseOndraRequest(std::string_view url)
{
    OndraRequest request;
    request.url = std::string(url);
    std::string_view rest = url.substr(0, url.find('#'));
    if (rest.substr(0, kScheme.size()) == kScheme)
        rest.remove_prefix(kScheme.size());
    const size_t pathStart = rest.find('/');
    if (pathStart == std::string_view::npos)
        rest = "/";
    else
        rest.remove_prefix(pathStart);
    const size_t queryStart = rest.find('?');
    request.path = std::string(rest.substr(0, queryStart));
    const std::string_view query =
        queryStart == std::string_view::npos ? std::string_view() : rest.substr(queryStart + 1);
    request.hostCall = request.path == kCallPath;
    if (request.hostCall)
        request.method = QueryValue(query, kMethodKey);
    return request;
}

std::optional<WebResource> AnswerOndraRequest(const OndraRequest& request, const std::string& body,
                                              OndraResponder* responder)
{
    if (request.hostCall) {
        const std::string args = body.empty() ? "[]" : body;
        return WebResource{kJsonType, responder ? responder->AnswerHostCall(request.method, args) : "null"};
    }
    // Built-in files come before the responder, which therefore cannot replace one of them.
    if (const EmbeddedFile* file = FindEmbeddedFile(BuiltInFiles(), request.path))
        return WebResource{std::string(file->mimeType), std::string(file->bytes)};
    return responder ? responder->FindResource(request.url) : std::nullopt;
}

}  // namespace platform::web

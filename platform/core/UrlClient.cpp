/*
 * Fetches a web address with one blocking HTTP/1.0 request over a GIO connection. Get takes the
 * address apart, connects, sends the request text, reads until the head is complete and enough of
 * the body has come, then checks the status line and cuts the body. A failure at any step gives
 * nullopt without a reason. Redirects are not followed: a 301 comes back as the answer. The
 * client's one GCancellable goes into the connect, write and read steps, so Cancel reaches
 * whichever is under way.
 */
#include "platform/core/UrlClient.h"

#include <gio/gio.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr char kUserAgent[] = "OndraViewer";
constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;
constexpr size_t kReadChunk = 4096;
// A status line and headers longer than this are not a web server's.
constexpr size_t kMaxHead = 64 * 1024;

template <typename T>
struct GObjectUnref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct UriFree {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

struct Target {
    bool tls = false;
    std::string host;
    uint16_t port = 0;
    std::string pathAndQuery;
};

std::optional<Target> ParseTarget(const std::string& url)
{
    std::unique_ptr<GUri, UriFree> uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri || !g_uri_get_host(uri.get()) || !*g_uri_get_host(uri.get()))
        return std::nullopt;
    const char* scheme = g_uri_get_scheme(uri.get());
    Target target;
    if (g_ascii_strcasecmp(scheme, "https") == 0)
        target.tls = true;
    else if (g_ascii_strcasecmp(scheme, "http") != 0)
        return std::nullopt;
    target.host = g_uri_get_host(uri.get());
    const int port = g_uri_get_port(uri.get());
    // GLib reports -1 when the address names no port; the scheme's usual port then applies.
    target.port = port > 0 ? static_cast<uint16_t>(port) : (target.tls ? kHttpsPort : kHttpPort);
    const char* path = g_uri_get_path(uri.get());
    target.pathAndQuery = path && *path ? path : "/";
    if (const char* query = g_uri_get_query(uri.get()))
        target.pathAndQuery += std::string("?") + query;
    return target;
}

std::string Request(const Target& target)
{
    // HTTP/1.0 with the connection closed: the body ends where the stream ends.
    const bool defaultPort = target.port == (target.tls ? kHttpsPort : kHttpPort);
    // A colon marks an IPv6 address, which needs brackets to keep it apart from the port: "::1" on
    // port 8080 becomes "[::1]:8080".
    const bool ipv6 = target.host.find(':') != std::string::npos;
    std::string host = ipv6 ? "[" + target.host + "]" : target.host;
    if (!defaultPort)
        host += ":" + std::to_string(target.port);
    return "GET " + target.pathAndQuery + " HTTP/1.0\r\nHost: " + host + "\r\nUser-Agent: " + kUserAgent +
           "\r\nAccept: */*\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

// "HTTP/1.x NNN ..." gives NNN.
std::optional<int> StatusOf(const std::string& head)
{
    int major = 0;
    int minor = 0;
    int status = 0;
    // %3d reads at most three digits, and the range check refuses shorter numbers such as 42.
    if (std::sscanf(head.c_str(), "HTTP/%d.%d %3d", &major, &minor, &status) != 3 || status < 100 || status > 999)
        return std::nullopt;
    return status;
}

}  // namespace

struct UrlClient::Impl {
    uint32_t timeoutSeconds;
    // Owned by the client and never reset, which is why one Cancel also stops later requests.
    GCancellable* cancel;
};

UrlClient::UrlClient(uint32_t timeoutSeconds) : m_impl(new Impl{timeoutSeconds, g_cancellable_new()}) {}

// No Get or Cancel may still be running on another thread: both use m_impl, which is freed here.
UrlClient::~UrlClient()
{
    g_object_unref(m_impl->cancel);
    delete m_impl;
}

void UrlClient::Cancel()
{
    g_cancellable_cancel(m_impl->cancel);
}

std::optional<UrlAnswer> UrlClient::Get(const std::string& url, size_t maxBody)
{
    const std::optional<Target> target = ParseTarget(url);
    if (!target || g_cancellable_is_cancelled(m_impl->cancel))
        return std::nullopt;
    GObjectPtr<GSocketClient> client(g_socket_client_new());
    g_socket_client_set_timeout(client.get(), m_impl->timeoutSeconds);
    g_socket_client_set_tls(client.get(), target->tls);
    // Connecting by the address, scheme and all, lets the system's proxy settings for that scheme
    // apply.
    GObjectPtr<GSocketConnection> connection(
        g_socket_client_connect_to_uri(client.get(), url.c_str(), target->port, m_impl->cancel, nullptr));
    if (!connection)
        return std::nullopt;
    const std::string request = Request(*target);
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
    if (!g_output_stream_write_all(out, request.data(), request.size(), nullptr, m_impl->cancel, nullptr))
        return std::nullopt;
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection.get()));
    std::string received;
    size_t headEnd = std::string::npos;
    char chunk[kReadChunk];
    for (;;) {
        // The difference is the body received so far. With maxBody 0 the loop stops as soon as the
        // head is complete.
        if (headEnd != std::string::npos && received.size() - headEnd >= maxBody)
            break;
        const gssize n = g_input_stream_read(in, chunk, sizeof chunk, m_impl->cancel, nullptr);
        // An error or a cancel drops what has come so far, unlike the orderly end of the stream at
        // 0.
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        received.append(chunk, static_cast<size_t>(n));
        if (headEnd == std::string::npos) {
            // Searches everything received, not just the new chunk, because the blank line may be
            // split between two reads.
            const size_t blank = received.find("\r\n\r\n");
            if (blank != std::string::npos)
                headEnd = blank + 4;
            else if (received.size() > kMaxHead)
                return std::nullopt;
        }
    }
    if (headEnd == std::string::npos)
        return std::nullopt;
    const std::optional<int> status = StatusOf(received.substr(0, headEnd));
    if (!status)
        return std::nullopt;
    // The last chunk can bring more than was asked for, so the body is cut to maxBody here.
    return UrlAnswer{*status, received.substr(headEnd, maxBody)};
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What a web server answered: the status of its status line and the body that followed.
struct UrlAnswer {
    int status = 0;
    std::string body;
};

// Plain GET requests to web servers (http and https, through the system's proxy when one is set),
// asking "Accept: */*" and nothing cached. Requests block their thread up to the client's time
// limit; Cancel, from any thread, ends the one under way at once and refuses every later one.
class UrlClient {
public:
    explicit UrlClient(uint32_t timeoutSeconds);
    ~UrlClient();
    UrlClient(const UrlClient&) = delete;
    UrlClient& operator=(const UrlClient&) = delete;

    // The server's answer, with at most maxBody bytes of its body (the rest is left unread); nullopt
    // when the address is not an http or https address, the server cannot be reached, the time ran
    // out, the request was cancelled or the answer is not HTTP.
    std::optional<UrlAnswer> Get(const std::string& url, size_t maxBody);
    void Cancel();

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace platform

#pragma once

#include "platform/web/WebView.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// What an ondra:// request asks for: a host call (…/call?method=M, with the POST body as the
// arguments) or a resource.
struct OndraRequest {
    bool hostCall = false;
    std::string method;  // decoded
    std::string url;     // the whole address, for resources
    std::string path;    // "/leaflet/leaflet.js"
};

OndraRequest ParseOndraRequest(std::string_view url);

// Who answers requests on a web view's behalf.
class OndraResponder {
public:
    virtual ~OndraResponder() = default;
    virtual std::string AnswerHostCall(const std::string& method, const std::string& argsJson) = 0;
    virtual std::optional<WebResource> FindResource(const std::string& url) = 0;
};

// The answer to a request: a host call's JSON, a built-in file, the responder's resource, or
// nothing (404).
std::optional<WebResource> AnswerOndraRequest(const OndraRequest& request, const std::string& body,
                                              OndraResponder* responder);

}  // namespace platform::web

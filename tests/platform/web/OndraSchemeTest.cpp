#include "platform/web/BuiltInFiles.h"
#include "platform/web/OndraScheme.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace platform::web;
using platform::EmbeddedFile;
using platform::FindEmbeddedFile;

namespace {

TEST(OndraScheme, TellsHostCallsFromResources)
{
    struct Case {
        const char* url;
        bool hostCall;
        const char* method;
        const char* path;
    };
    // The path must be exactly /call to make a host call; /calls and /call/more are resources, and
    // their method stays empty even when the query has one. The method is percent-decoded, so
    // Set%20Send becomes "Set Send", and a fragment is cut off. A call without a method is still a
    // host call. The host part does not decide: map and ie give the same result.
    const Case cases[] = {
        {"ondra://map/call?method=JS2C_GetData", true, "JS2C_GetData", "/call"},
        {"ondra://ie/call?method=JS2C_GetData", true, "JS2C_GetData", "/call"},
        {"ondra://map/call?x=1&method=Set%20Send&y=2", true, "Set Send", "/call"},
        {"ondra://map/call?method=%E3%81%82#frag", true, "\xE3\x81\x82", "/call"},
        {"ondra://map/call", true, "", "/call"},
        {"ondra://map/calls?method=M", false, "", "/calls"},
        {"ondra://map/call/more?method=M", false, "", "/call/more"},
        {"ondra://map/leaflet/leaflet.js?v=2", false, "", "/leaflet/leaflet.js"},
        {"ondra://map", false, "", "/"},
        {"ondra://map/", false, "", "/"},
    };
    for (const Case& c : cases) {
        const OndraRequest request = ParseOndraRequest(c.url);
        EXPECT_EQ(request.hostCall, c.hostCall) << c.url;
        EXPECT_EQ(request.method, c.method) << c.url;
        EXPECT_EQ(request.path, c.path) << c.url;
        // The URL is kept as it was given, with query and fragment, although the path drops them.
        EXPECT_EQ(request.url, c.url);
    }
}

// Answers host calls with what it was asked, and has one resource.
class EchoResponder : public OndraResponder {
public:
    // Returns the method's name in quotes, which is valid JSON for the plain names used here.
    std::string AnswerHostCall(const std::string& method, const std::string& argsJson) override
    {
        calls.emplace_back(method, argsJson);
        return "\"" + method + "\"";
    }
    std::optional<WebResource> FindResource(const std::string& url) override
    {
        // Recorded before the comparison, so requests that find nothing are listed too.
        asked.push_back(url);
        if (url == "ondra://map/page.js")
            return WebResource{"application/javascript", "1;"};
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> calls;
    std::vector<std::string> asked;
};

TEST(OndraScheme, AnswersHostCallsBuiltInFilesAndResources)
{
    EchoResponder responder;
    const auto call = AnswerOndraRequest(ParseOndraRequest("ondra://map/call?method=M"), "[1,\"a\"]", &responder);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->bytes, "\"M\"");
    EXPECT_EQ(call->mimeType, "application/json; charset=utf-8");
    // A call without a body has no arguments.
    AnswerOndraRequest(ParseOndraRequest("ondra://map/call?method=N"), "", &responder);
    // The second call had an empty body and must arrive as an empty JSON array, so a responder can
    // parse the arguments in either case.
    const std::vector<std::pair<std::string, std::string>> expectedCalls = {{"M", "[1,\"a\"]"}, {"N", "[]"}};
    EXPECT_EQ(responder.calls, expectedCalls);

    // The responder does not know this URL, so the answer has to come from the built-in files.
    const auto leaflet = AnswerOndraRequest(ParseOndraRequest("ondra://map/leaflet/leaflet.js"), "", &responder);
    ASSERT_TRUE(leaflet);
    EXPECT_EQ(leaflet->mimeType, "application/javascript");
    EXPECT_NE(leaflet->bytes.find("Leaflet"), std::string::npos);
    const auto page = AnswerOndraRequest(ParseOndraRequest("ondra://map/page.js"), "", &responder);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bytes, "1;");
    EXPECT_FALSE(AnswerOndraRequest(ParseOndraRequest("ondra://map/none.png"), "", &responder));
    // The Leaflet request is absent here: a built-in file is served without asking the responder.
    // The order matches the order of the requests.
    EXPECT_EQ(responder.asked, (std::vector<std::string>{"ondra://map/page.js", "ondra://map/none.png"}));

    // With no one to answer: host calls get null, resources nothing.
    const auto orphan = AnswerOndraRequest(ParseOndraRequest("ondra://map/call?method=M"), "[]", nullptr);
    ASSERT_TRUE(orphan);
    // The caller still gets valid JSON to parse when no responder is there.
    EXPECT_EQ(orphan->bytes, "null");
    EXPECT_FALSE(AnswerOndraRequest(ParseOndraRequest("ondra://map/page.js"), "", nullptr));
}

TEST(OndraScheme, LeafletIsBuiltInWhole)
{
    // The eight bytes that begin every PNG file. The hex escape ends at the P, which is not a hex
    // digit.
    const std::string pngSignature = "\x89PNG\r\n\x1a\n";
    struct Case {
        const char* path;
        const char* mimeType;
        std::string start;
    };
    const Case cases[] = {
        {"/leaflet/leaflet.js", "application/javascript", "/* @preserve\n * Leaflet "},
        {"/leaflet/leaflet.css", "text/css", ".leaflet-pane"},
        {"/leaflet/images/layers.png", "image/png", pngSignature},
        {"/leaflet/images/layers-2x.png", "image/png", pngSignature},
        {"/leaflet/images/marker-icon.png", "image/png", pngSignature},
        {"/leaflet/images/marker-icon-2x.png", "image/png", pngSignature},
        {"/leaflet/images/marker-shadow.png", "image/png", pngSignature},
    };
    for (const Case& c : cases) {
        const EmbeddedFile* file = FindEmbeddedFile(BuiltInFiles(), c.path);
        // Stops the test on a missing file, because the pointer is used right after.
        ASSERT_TRUE(file) << c.path;
        EXPECT_EQ(file->mimeType, c.mimeType);
        // Requires content beyond the expected start, so a file cut off after its first bytes
        // fails.
        ASSERT_GT(file->bytes.size(), c.start.size());
        EXPECT_EQ(file->bytes.substr(0, c.start.size()), c.start) << c.path;
    }
    // The script ends where the library's text ends, not in the next file.
    const EmbeddedFile* script = FindEmbeddedFile(BuiltInFiles(), "/leaflet/leaflet.js");
    ASSERT_TRUE(script);
    const std::string whole(script->bytes);
    // A PNG signature inside the script would mean that its range runs on into an image.
    EXPECT_EQ(whole.find("\x89PNG"), std::string::npos);
    EXPECT_EQ(whole.back(), '\n');
    // Lookup needs the exact path: another file name finds nothing, and neither does the right
    // name without its leading slash.
    EXPECT_FALSE(FindEmbeddedFile(BuiltInFiles(), "/leaflet/leaflet.min.js"));
    EXPECT_FALSE(FindEmbeddedFile(BuiltInFiles(), "leaflet/leaflet.js"));
}

}  // namespace

/*
 * Checks the traffic between a host program and the page in its web view, in both directions. The
 * page calls host objects and waits for JSON answers, while the host runs scripts, posts messages,
 * serves resources, reloads and zooms. Most checks go through the fixture's Evaluate, which makes
 * the page post a value and takes the next message from the queue. Messages left over from an
 * earlier step would therefore be taken for the answer, so a test must read what it caused before
 * it evaluates.
 */
#include "WebViewFixture.h"

#include "platform/web/PageShim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using platform::Rect;
using platform::web::WebResource;

namespace {

// 400 pixels wide, the number the zoom test starts from.
constexpr Rect kHostRect{40, 40, 440, 340};

class WebViewPageTest : public webtest::WebViewTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before a view is made.
        WebViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeView(kHostRect);
    }

    // The host calls the page made, in order: method and arguments.
    std::vector<std::pair<std::string, std::string>> calls;
};

TEST_F(WebViewPageTest, PageCallsTheHostSynchronouslyAndGetsItsAnswers)
{
    // Answers are JSON text, so a string carries its own quotes; the page receives the parsed
    // value.
    view->SetHostCallHandler([this](const std::string& method, const std::string& args) -> std::string {
        calls.emplace_back(method, args);
        if (method == "JS2C_GetData")
            return "\"こんにちは！\"";
        if (method == "JS2C_GetDataList")
            return "[\"hello\",\"world\"]";
        if (method == "TestMethod")
            return "\"TestMethod(abc, -5) called.\\n\"";
        return "null";
    });
    ASSERT_TRUE(Load("<html><body></body></html>"));

    struct Case {
        const char* call;
        const char* answer;  // as the page sees it, posted back as JSON
        const char* method;
        const char* args;
    };
    const Case cases[] = {
        {"chrome.webview.hostObjects.sync.sample.JS2C_GetData()", "\"こんにちは！\"", "JS2C_GetData", "[]"},
        {"chrome.webview.hostObjects.sync.sample.JS2C_GetDataList()", "[\"hello\",\"world\"]", "JS2C_GetDataList",
         "[]"},
        {"chrome.webview.hostObjects.sync.sample.TestMethod('abc', -5)", "\"TestMethod(abc, -5) called.\\n\"",
         "TestMethod", "[\"abc\",-5]"},
        // Any object name reaches the same handler; arguments keep their types and text.
        {"chrome.webview.hostObjects.sync.other.Unknown([1, 2.5], {k: 'ü \"q\"'}, null, true)", "null", "Unknown",
         "[[1,2.5],{\"k\":\"ü \\\"q\\\"\"},null,true]"},
        // The page of the older browser calls its external object the same way.
        {"window.external.JS2C_GetData('x&y=z')", "\"こんにちは！\"", "JS2C_GetData", "[\"x&y=z\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Emptied for each case so that calls[0] belongs to the expression under test.
        calls.clear();
        EXPECT_EQ(Evaluate(c.call), c.answer);
        // No waiting is needed: the host call had to be answered before the page could post the
        // value just read.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, c.method);
        EXPECT_EQ(calls[0].second, c.args);
    }
    // Awaiting or printing a host object asks the host nothing.
    calls.clear();
    // Awaiting an object looks up its then member, which must not appear as a callable host
    // method.
    EXPECT_EQ(Evaluate("typeof chrome.webview.hostObjects.sync.sample.then"), "\"undefined\"");
    EXPECT_TRUE(calls.empty());
}

TEST_F(WebViewPageTest, PageFunctionsGivenToTheHostRunWhenTheHostSays)
{
    view->SetHostCallHandler([this](const std::string& method, const std::string& args) -> std::string {
        calls.emplace_back(method, args);
        return "null";
    });
    ASSERT_TRUE(Load("<html><body></body></html>"));
    view->RunScript("chrome.webview.hostObjects.sync.sample.CallCallbackAsynchronously("
                    "function () { chrome.webview.postMessage('first'); }, 7);"
                    "chrome.webview.hostObjects.sync.sample.CallCallbackAsynchronously("
                    "function () { chrome.webview.postMessage('second'); });"
                    "chrome.webview.hostObjects.sync.sample.CallCallbackAsynchronously(null);");
    // Nothing is posted back by this script, so the test waits on the recorded calls instead.
    ASSERT_TRUE(Pump([&] { return calls.size() == 3; }, webtest::kPageWaitMs));
    EXPECT_EQ(calls[0].second, "[{\"ondraCallback\":1},7]");
    EXPECT_EQ(calls[1].second, "[{\"ondraCallback\":2}]");
    EXPECT_EQ(calls[2].second, "[null]");
    EXPECT_TRUE(messages.empty());  // nothing runs during the call

    view->RunScript(platform::web::RunPageCallbackScript(2));
    view->RunScript(platform::web::RunPageCallbackScript(2));  // once only
    view->RunScript(platform::web::RunPageCallbackScript(9));  // never given
    view->RunScript(platform::web::RunPageCallbackScript(1));
    // The callbacks were run as 2, 2, 9, 1. A second run of 2 would put another "second" ahead of
    // "first", and a message from 9 would show up there too.
    EXPECT_EQ(NextMessage(), "\"second\"");
    EXPECT_EQ(NextMessage(), "\"first\"");
    EXPECT_EQ(Evaluate("'end'"), "\"end\"");
}

TEST_F(WebViewPageTest, ScriptsRunOneAfterAnotherInTheOrderGiven)
{
    ASSERT_TRUE(Load("<html><body><script>window.seen = [];</script></body></html>"));
    constexpr int kScripts = 40;
    for (int i = 0; i < kScripts; ++i) {
        view->RunScript("window.seen.push(" + std::to_string(i) + ");");
        // After number 20 a script throws; numbers 21 to 39 must still be added.
        if (i == kScripts / 2)
            view->RunScript("throw new Error('a faulty script');");
    }
    std::string expected = "[";
    for (int i = 0; i < kScripts; ++i)
        expected += (i ? "," : "") + std::to_string(i);
    expected += "]";
    // The question is itself a script given last, so its answer shows the array after the 40
    // pushes: [0,1,2 and so on up to 39].
    EXPECT_EQ(Evaluate("window.seen"), expected);
}

TEST_F(WebViewPageTest, HostMessagesArriveAsMessageEventsInOrder)
{
    // The echo reports the type beside the data, which tells a parsed object from a string holding
    // the same JSON.
    ASSERT_TRUE(Load(R"(<html><body><script>
        function echo(e) { chrome.webview.postMessage({type: typeof e.data, data: e.data}); }
        chrome.webview.addEventListener('message', echo);
        window.stopEcho = function () { chrome.webview.removeEventListener('message', echo); };
        </script></body></html>)"));
    view->PostMessageJson(R"({"val_command":"update","list":[1,2],"text":"こんにちは！"})");
    // Quotes, newlines and backslashes have meaning in script source and in JSON, so this text
    // must come through both unchanged.
    view->PostMessageString("a \"quoted\"\nline\\ and \xE2\x80\xA8 separator");
    // Given as JSON, the quoted text is parsed and reaches the page as a string without the outer
    // quotes.
    view->PostMessageJson("\"just a string\"");
    EXPECT_EQ(NextMessage(), R"({"type":"object","data":{"val_command":"update","list":[1,2],"text":"こんにちは！"}})");
    EXPECT_EQ(NextMessage(),
              "{\"type\":\"string\",\"data\":\"a \\\"quoted\\\"\\nline\\\\ and \xE2\x80\xA8 separator\"}");
    EXPECT_EQ(NextMessage(), R"({"type":"string","data":"just a string"})");

    view->RunScript("stopEcho();");
    view->PostMessageJson("1");
    EXPECT_EQ(Evaluate("'after'"), "\"after\"");  // the echo would have come first
}

TEST_F(WebViewPageTest, ResourcesComeFromTheHandlerOrLeafletAndTheRestIsNotFound)
{
    std::vector<std::string> asked;
    view->SetResourceHandler([&asked](const std::string& url) -> std::optional<WebResource> {
        asked.push_back(url);
        // The page asks for app.js; the handler sees it resolved against the base address that
        // Load gives.
        if (url == "ondra://map/app.js")
            return WebResource{"application/javascript", "window.appLoaded = 'yes';"};
        // The odd size of 7 by 5 is read back below, which shows that this very picture was
        // decoded.
        if (url == "ondra://map/pictures/dot.svg")
            return WebResource{"image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg' width='7' height='5'></svg>"};
        return std::nullopt;
    });
    ASSERT_TRUE(Load(R"(<html><head>
        <link rel="stylesheet" href="leaflet/leaflet.css">
        <script src="leaflet/leaflet.js"></script>
        <script src="app.js"></script>
        </head><body><img id="dot" src="pictures/dot.svg"></body></html>)"));

    EXPECT_EQ(Evaluate("window.appLoaded"), "\"yes\"");
    // Gives "function" only if L is an object and has a map function; a missing L gives false.
    EXPECT_EQ(Evaluate("typeof L === 'object' && typeof L.map"), "\"function\"");
    EXPECT_EQ(Evaluate("[document.getElementById('dot').naturalWidth, document.getElementById('dot').naturalHeight]"),
              "[7,5]");
    // Leaflet's style sheet is in force, and its pictures are served beside it.
    EXPECT_EQ(Evaluate("document.styleSheets[0].cssRules.length > 10"), "true");
    // The request is synchronous, so its status, content type and whether it has a body are ready
    // as the expression's value.
    const std::string status = "(function (path) { var r = new XMLHttpRequest(); r.open('GET', path, false); "
                               "r.send(); return [r.status, r.getResponseHeader('Content-Type'), "
                               "r.responseText.length > 0]; })";
    EXPECT_EQ(Evaluate(status + "('leaflet/images/marker-icon.png')"), "[200,\"image/png\",true]");
    EXPECT_EQ(Evaluate(status + "('leaflet/images/layers-2x.png')"), "[200,\"image/png\",true]");
    EXPECT_EQ(Evaluate(status + "('nowhere.js')"), "[404,\"text/plain\",true]");
    // An address under leaflet/ that is not built in still goes to the handler, and becomes a 404
    // once that gives nullopt.
    EXPECT_EQ(Evaluate(status + "('leaflet/not-there.js')"), "[404,\"text/plain\",true]");
    // Built-in files never reach the handler; the rest do, with their whole address.
    for (const std::string& url : asked) {
        EXPECT_EQ(url.find("leaflet/leaflet."), std::string::npos) << url;
        EXPECT_EQ(url.find("leaflet/images/"), std::string::npos) << url;
    }
    for (const char* url : {"ondra://map/nowhere.js", "ondra://map/leaflet/not-there.js"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), url), asked.end()) << url;
}

TEST_F(WebViewPageTest, ReloadLoadsThePageAgainAndZoomScalesIt)
{
    int pageStarts = 0;
    view->SetHostCallHandler([&pageStarts](const std::string& method, const std::string&) -> std::string {
        if (method == "PageStarted")
            ++pageStarts;
        return "null";
    });
    // The page calls the host while it is being parsed, so each load adds one to pageStarts before
    // it finishes.
    ASSERT_TRUE(
        Load("<html><body><script>chrome.webview.hostObjects.sync.sample.PageStarted();</script></body></html>"));
    EXPECT_EQ(pageStarts, 1);
    // Taken before Reload, so that the finish of the new load is what ends the wait.
    const int before = loads;
    view->Reload();
    ASSERT_TRUE(Pump([&] { return loads > before; }, webtest::kPageWaitMs));
    EXPECT_TRUE(lastLoadOk);
    EXPECT_EQ(pageStarts, 2);

    const int width = std::stoi(Evaluate("window.innerWidth"));
    EXPECT_EQ(width, kHostRect.Width());
    view->SetZoom(0.65);
    // The new zoom may reach the page after SetZoom returns, so the width is asked for until it
    // grows.
    EXPECT_TRUE(Pump([&] { return std::stoi(Evaluate("window.innerWidth")) > width; }, webtest::kPageWaitMs));
    // Zooming out fits more CSS pixels into the same window: 400 / 0.65 is about 615.4, and the
    // margin of 2 allows for rounding.
    EXPECT_NEAR(std::stoi(Evaluate("window.innerWidth")), kHostRect.Width() / 0.65, 2);
}

}  // namespace

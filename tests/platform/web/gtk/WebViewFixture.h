#pragma once

#include "support/display/GtkFixture.h"

#include "platform/web/WebView.h"

#include <deque>
#include <memory>
#include <string>

namespace webtest {

// Long enough for a loaded machine to start WebKit's processes and load a page.
constexpr int kPageWaitMs = 30000;

// A web view over one of our windows on the virtual display; what the page posts is kept in
// order, and the load's outcome is kept.
class WebViewTest : public gtktest::GtkWindowTest {
protected:
    void TearDown() override
    {
        view.reset();
        GtkWindowTest::TearDown();
    }

    // A top-level window at `rect` with a web view over it.
    void MakeView(const platform::Rect& rect) { MakeViewOn(window = Make(nullptr, rect)); }

    void MakeViewOn(platform::HWND host)
    {
        view = platform::web::WebView::Create(host);
        ASSERT_NE(view, nullptr);
        view->SetMessageHandler([this](const std::string& json) { messages.push_back(json); });
        view->SetLoadFinishedHandler([this](bool ok) {
            ++loads;
            lastLoadOk = ok;
        });
    }

    // Loads a page on the ondra scheme and waits until it finished loading.
    bool Load(const std::string& html)
    {
        const int before = loads;
        view->LoadHtml(html, "ondra://map/");
        return Pump([&] { return loads > before; }, kPageWaitMs) && lastLoadOk;
    }

    // The next message the page posted (JSON), or "" when none came in time.
    std::string NextMessage()
    {
        if (!Pump([&] { return !messages.empty(); }, kPageWaitMs))
            return {};
        std::string next = messages.front();
        messages.pop_front();
        return next;
    }

    // Runs `expression` in the page and gives back its value as JSON.
    std::string Evaluate(const std::string& expression)
    {
        view->RunScript("chrome.webview.postMessage(" + expression + ");");
        return NextMessage();
    }

    std::unique_ptr<platform::web::WebView> view;
    std::deque<std::string> messages;
    int loads = 0;
    bool lastLoadOk = false;
};

}  // namespace webtest

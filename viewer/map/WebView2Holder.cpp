/*
 * Keeps one web view for the map page and a copy of the latest state exchanged with it. Init loads
 * the embedded HTML and wires the page's calls to the host object; scripts and states then go out
 * through the web view. States sent by PostState and messages received from the page overwrite the
 * same kept texts, which StateText reads.
 */
#include "map/WebView2Holder.h"

#include "map/HostWebViewObject.h"

#include "platform/core/Text.h"
#include "platform/ui/Resources.h"

namespace {

// The page's HTML: resource 316, UTF-8 text; a byte-order mark before it is dropped.
std::string MapPageHtml()
{
    const platform::ResourceBytes bytes = platform::FindResource(platform::ResourceKind::Html, mappage::kMapPageId);
    if (bytes.Empty())
        return {};
    std::string html(reinterpret_cast<const char*>(bytes.data), bytes.size);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (html.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
        html.erase(0, kByteOrderMark.size());
    return html;
}

}  // namespace

bool CWebView2Holder::Init(platform::HWND window, const MapPageHostFactory& factory, HostWebViewObject& host,
                           MapPageHost::Resource resources)
{
    if (m_initialised)
        return HasWebView();
    // Set before anything can fail, so a failed attempt is not repeated and later calls just
    // report whether a web view exists.
    m_initialised = true;
    const std::string html = MapPageHtml();
    if (html.empty() || !factory)
        return false;
    m_webview = factory(window);
    if (!m_webview)
        return false;
    MapPageHost::Handlers handlers;
    // The host is captured by reference and must outlive the page's calls.
    handlers.hostCall = [&host](const std::string& method, const std::string& args) { return host.Call(method, args); };
    handlers.resource = std::move(resources);
    handlers.message = [this](const std::string& json) { OnWebMessageReceived(json); };
    m_webview->Open(html, mappage::kMapBaseUri, kZoom, std::move(handlers));
    return true;
}

bool CWebView2Holder::ExecuteScript(const std::u16string& script)
{
    if (!m_webview)
        return false;
    m_webview->RunScript(platform::ToUtf8(script));
    return true;
}

bool CWebView2Holder::PostState(const std::string& json)
{
    if (!m_webview)
        return false;
    KeepStateTexts(json);
    m_webview->PostMessageJson(json);
    return true;
}

void CWebView2Holder::OnWebMessageReceived(const std::string& json)
{
    KeepStateTexts(json);
}

void CWebView2Holder::KeepStateTexts(const std::string& json)
{
    // The old texts go first, so a field the new message lacks does not keep its earlier value.
    m_json.Clear();
    m_json.Parse(platform::ToUtf16(json));
}

std::u16string CWebView2Holder::StateText(const std::string& field) const
{
    return m_json.Value(platform::ToUtf16(field));
}

/*
 * Hosts the page in a web view made while the dialog initialises. The page's calls go to the
 * external object, and its file requests are answered from the map page files and the tile source.
 * In the other direction everything travels as script text through ExecScript, including the map
 * state that UpdateData writes.
 */
#include "map/GoogleMapDlg.h"

#include "map/JsonText.h"
#include "map/MapPages.h"

#include "platform/core/Text.h"
#include "platform/ui/Resources.h"

#include <utility>

namespace {

// The page is shown at its own size.
constexpr double kPageZoom = 1.0;

}  // namespace

CGoogleMapDlg::CGoogleMapDlg(mappage::MapTileSource tiles, int32_t showInfo)
    : platform::Dialog(kTemplateId), m_mapState(showInfo), m_tiles(std::move(tiles))
{
}

bool CGoogleMapDlg::OnInitDialog()
{
    m_web = platform::web::WebView::Create(Handle());
    // The dialog still opens without a web view. No load handler is registered then, and
    // ExecScript drops what it is given.
    if (!m_web)
        return true;
    m_web->SetHostCallHandler(
        [this](const std::string& method, const std::string& argsJson) { return m_external.Call(method, argsJson); });
    m_web->SetResourceHandler([this](const std::string& url) -> std::optional<platform::web::WebResource> {
        auto file = mappage::ServeMapPageFile(url, m_tiles);
        if (!file)
            return std::nullopt;
        return platform::web::WebResource{std::move(file->mimeType), std::move(file->bytes)};
    });
    // All three handlers are set before LoadHtml, so the page finds them in place from its first
    // request on.
    m_web->SetLoadFinishedHandler([this](bool ok) { OnDocumentComplete(ok); });
    const auto page = platform::FindResource(platform::ResourceKind::Html, mappage::kIeMapPageId);
    m_web->LoadHtml(std::string(reinterpret_cast<const char*>(page.data), page.size), mappage::kIeMapPageUri);
    return true;
}

// Fields written before the page existed were lost: the page gets the state again once loaded.
void CGoogleMapDlg::OnDocumentComplete(bool ok)
{
    if (!ok)
        return;
    m_web->SetZoom(kPageZoom);
    UpdateData();
}

void CGoogleMapDlg::ExecScript(const std::string& script)
{
    if (m_web)
        m_web->RunScript(script);
}

void CGoogleMapDlg::CallPageFunction(const std::string& name)
{
    // The name goes in as a JSON string literal, and the typeof test turns a missing function into
    // no call instead of a script error.
    ExecScript("(function (f) { if (typeof f === \"function\") f(); })(window[" + JsonString(platform::ToUtf16(name)) +
               "]);");
}

void CGoogleMapDlg::UpdateData()
{
    // The state message's members fill the hidden fields of the same names.
    ExecScript("(function (fields) { for (var id in fields) { var e = document.getElementById(id); "
               "if (e) e.value = fields[id]; } })(" +
               m_mapState.StateMessage() + ");");
}

#pragma once

#include "map/IHostWebViewFuncs.h"
#include "map/IeExternalObject.h"
#include "map/MapStateRecord.h"
#include "map/MapTileSource.h"

#include "platform/ui/Dialog.h"
#include "platform/web/WebView.h"

#include <memory>
#include <string>

// The map dialog on the older map page (HTML 167): the page is shown in a web view over the
// dialog's client area, reaches the facade's host methods through its external object, and
// learns the map state from its hidden fields, which the dialog writes. Nothing in the viewer
// makes this dialog; the map facade uses the web view dialog.
class CGoogleMapDlg : public platform::Dialog {
public:
    static constexpr int kTemplateId = 165;

    // tiles: where the page's map draws its tiles from; showInfo: the map state's show-info flag.
    explicit CGoogleMapDlg(mappage::MapTileSource tiles, int32_t showInfo = 0);

    // The facade's functions behind the page's external object; null: none (the methods answer
    // empty values).
    void SetHostFuncs(IHostWebViewFuncs* funcs) { m_external.SetTarget(funcs); }
    MapStateRecord& MapState() { return m_mapState; }

    // Runs a script text in the page; nothing while there is no web view.
    void ExecScript(const std::string& script);
    // Calls the page function of that name without arguments; nothing when the page has none.
    void CallPageFunction(const std::string& name);
    // Writes the map state into the page's hidden fields.
    void UpdateData();

    // The web view showing the page; null where none can be made (no display).
    platform::web::WebView* WebView() const { return m_web.get(); }

protected:
    bool OnInitDialog() override;
    // Enter and Escape leave the map open.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnDocumentComplete(bool ok);

    MapStateRecord m_mapState;
    IeExternalObject m_external;
    mappage::MapTileSource m_tiles;
    std::unique_ptr<platform::web::WebView> m_web;
};

#pragma once

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Dialog.h"

#include <string>

class ViewerApp;

// A notice of one text with links on white; a clicked link opens in the desktop's browser.
// The caller gives the text before the window is made and asks afterwards whether the person
// closed the notice (declined) or confirmed it with Enter.
class UpdateDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 322;
    static constexpr int kLink = 1177;
    static constexpr int kClose = 2;

    explicit UpdateDialog(const ViewerApp& app);

    // The text with links (<a href="...">...</a>); with `centre` the notice is laid out at a
    // fixed size in the middle of the screen.
    void SetText(const char16_t* text, int centre);
    bool IsDeclined() const { return m_bDeclined != 0; }

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    const ViewerApp& m_app;
    int32_t m_bDeclined = 0;
    platform::HBRUSH m_hbrWhite = nullptr;
    std::u16string m_strText;
    int32_t m_bCentre = 0;

    void LayOutCentred();
    platform::LRESULT OnLinkClick(const platform::NMHDR& header);
    platform::LRESULT OnEraseBkgnd(platform::DeviceContext& dc);
};

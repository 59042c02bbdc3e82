#pragma once

#include "controls/ColorCStatic/VideoPaneOwner.h"

#include "platform/controls/Static.h"
#include "platform/ui/Menu.h"

#include <memory>
#include <string>
#include <vector>

// The video pane, window class "ColorCStatic": a static that fills itself with its colour, asks
// the library to redraw the current frame on every repaint, goes full screen and back on a
// double click and offers the playback commands in a context menu (menu 259) in the UI
// language. Without an owner it is a plain coloured static with its text.
class CColorCStatic : public platform::Static {
public:
    static constexpr const char16_t* kWindowClass = u"ColorCStatic";

    CColorCStatic(platform::HWND hwnd, const platform::CreateStruct& cs);

    static bool RegisterWindowClass();

    void SetBkColor(uint32_t color) { m_fillColor = color; }
    // The colour of the text, answered to the reflected WM_CTLCOLORSTATIC.
    void SetTextColor(uint32_t color) { m_textColor = color; }
    void SetOwnerDlg(VideoPaneOwner* owner) { m_owner = owner; }
    // Pictures the main window hands over with the pane; kept for it, never drawn.
    void SetExtraBitmaps(std::vector<std::shared_ptr<platform::Bitmap>> bitmaps)
    {
        m_extraBitmaps = std::move(bitmaps);
    }
    const std::vector<std::shared_ptr<platform::Bitmap>>& ExtraBitmaps() const { return m_extraBitmaps; }

    // Takes the pane full screen, or back into its owner (as the Escape key does with (0, (0, 0))).
    void OnLButtonDblClk(uint32_t flags, platform::Point point);
    // Brings the pane back into its owner when it fills the screen; nothing otherwise.
    void ExitFullScreen();
    // Shows the context menu at a point of the client area.
    void OnRButtonDown(uint32_t flags, platform::Point point);

    // Set while any pane fills the screen.
    static bool SharedFullScreen();
    // The menu while the context menu is open, else none.
    platform::HMENU ContextMenu() const { return m_menu; }

    // The on-screen text the main window registers with the library; the pane never reads it.
    // The library keeps the text's address, so it lives as long as the pane.
    void SetOsdText(const std::u16string& text) { m_strOsdText = text; }
    const std::u16string& OsdText() const { return m_strOsdText; }

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    void OnPaint(platform::DeviceContext& dc) override;
    void OnMouseDown(int button, platform::Point point, uint32_t keys) override;
    void OnDoubleClick(int button, platform::Point point, uint32_t keys) override;
    void OnSize(platform::Size client) override;
    void OnTextChanged() override;

private:
    std::u16string m_strOsdText;
    uint32_t m_fillColor = 0;
    uint32_t m_textColor = 0;
    bool m_fill = true;
    VideoPaneOwner* m_owner = nullptr;
    platform::Rect m_savedRect;  // in the owner's client coordinates, while full screen
    platform::HMENU m_menu = nullptr;
    std::vector<std::shared_ptr<platform::Bitmap>> m_extraBitmaps;

    bool InOwner() const;
    void EnterFullScreen();
    void ReturnToOwnerView();
    void PaintText(platform::DeviceContext& dc, const platform::Rect& client);
};

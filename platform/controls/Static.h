#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ControlImage.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/Icon.h"

#include <memory>

namespace platform {

// Static styles: the low five bits are the kind of static.
enum StaticStyle : uint32_t {
    SS_LEFT = 0x00,
    SS_CENTER = 0x01,
    SS_RIGHT = 0x02,
    SS_ICON = 0x03,
    SS_BLACKRECT = 0x04,
    SS_GRAYRECT = 0x05,
    SS_WHITERECT = 0x06,
    SS_BLACKFRAME = 0x07,
    SS_GRAYFRAME = 0x08,
    SS_WHITEFRAME = 0x09,
    SS_SIMPLE = 0x0B,
    SS_LEFTNOWORDWRAP = 0x0C,
    SS_OWNERDRAW = 0x0D,
    SS_BITMAP = 0x0E,
    SS_ETCHEDHORZ = 0x10,
    SS_ETCHEDVERT = 0x11,
    SS_ETCHEDFRAME = 0x12,
    SS_TYPEMASK = 0x1F,
    SS_NOPREFIX = 0x80,
    SS_NOTIFY = 0x100,
    SS_CENTERIMAGE = 0x200,
    SS_RIGHTJUST = 0x400,
    SS_REALSIZEIMAGE = 0x800,
    SS_SUNKEN = 0x1000,
    SS_ENDELLIPSIS = 0x4000,
};

enum StaticMessage : uint32_t {
    STM_SETICON = 0x0170,
    STM_GETICON = 0x0171,
    STM_SETIMAGE = 0x0172,
    STM_GETIMAGE = 0x0173,
};

// WM_COMMAND codes a static with SS_NOTIFY sends its parent.
enum StaticNotification : unsigned { STN_CLICKED = 0, STN_DBLCLK = 1, STN_ENABLE = 2, STN_DISABLE = 3 };

// The window class "Static": text, pictures (icon, bitmap), filled and framed rectangles,
// etched lines and owner-drawn statics, by the style's low five bits. Before painting it asks the
// parent for its colours (WM_CTLCOLORSTATIC): the parent's text colour, background colour and
// mode and brush are what it paints with. Without SS_NOTIFY the mouse passes through it.
class Static : public Control {
public:
    Static(HWND hwnd, const CreateStruct& cs);

    static bool Register();

    // STM_SETIMAGE: returns the previous image of that type (IMAGE_BITMAP or IMAGE_ICON).
    uintptr_t SetImage(uint32_t type, uintptr_t handle);
    uintptr_t GetImage(uint32_t type) const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnDoubleClick(int button, Point point, uint32_t keys) override;
    void OnEnable(bool enabled) override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    ControlImage m_image;

    bool Notifies() const { return (Style() & SS_NOTIFY) != 0; }
    void SendDrawItem(DeviceContext& dc);
};

}  // namespace platform

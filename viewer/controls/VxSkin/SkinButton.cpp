#include "VxSkin/SkinButton.h"

#include "VxSkin/SkinStrip.h"

#include "platform/controls/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

using namespace platform;

namespace {

constexpr uint32_t kHoverTimeMs = 1;
constexpr int kImageGrowth = 4;

}  // namespace

bool CSkinButton::Create(int bitmapId, uint32_t style, const Rect& rect, HWND parent, int id)
{
    m_width = rect.Width();
    m_height = rect.Height();
    WindowCreate create;
    create.className = u"Button";
    create.text = u"button";
    create.style = WS_CHILD | (style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    create.rect = rect;
    create.parent = parent;
    create.id = id;
    const HWND hwnd = CreateWindowEx(create);
    if (!hwnd)
        return false;
    m_images = ImageList::Create(m_width, m_height, ILC_COLOR32, 0, kImageGrowth);
    if (const std::shared_ptr<Bitmap> strip = LoadBitmapResource(bitmapId); strip && m_images)
        m_images->Add(*strip, nullptr);
    return SubclassWindow(hwnd);
}

void CSkinButton::SetChecked(bool checked)
{
    m_toggled = checked;
    if (Handle())
        InvalidateRect(Handle(), nullptr, false);
}

LRESULT CSkinButton::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case OCM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        DrawImage(*item->hDC, ImageFor(item->itemState));
        return 1;
    }
    case WM_MOUSEMOVE:
        TrackMouseEvent({TME_HOVER | TME_LEAVE, Handle(), kHoverTimeMs});
        break;
    case WM_MOUSEHOVER:
        if (!m_toggled) {
            WindowDC dc(Handle());
            DrawImage(dc.Dc(), kFrameHover);
        }
        break;
    case WM_MOUSELEAVE:
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        break;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return CallPrevious(message, wParam, lParam);
}

int CSkinButton::ImageFor(uint32_t itemState) const
{
    if (itemState & ODS_GRAYED)
        return kFrameHover;
    if (itemState & ODS_DISABLED)
        return kFrameDisabled;
    if ((itemState & (ODS_SELECTED | ODS_CHECKED)) || m_toggled)
        return kFramePressed;
    return kFrameNormal;
}

void CSkinButton::DrawImage(DeviceContext& dc, int image) const
{
    if (m_images)
        m_images->Draw(dc, image, 0, 0, ILD_TRANSPARENT);
}

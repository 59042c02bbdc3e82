/*
 * Draws a button from images cut out of one bitmap strip. Create makes the window first and loads
 * the strip after it, and OCM_DRAWITEM then picks an image from the item state and m_toggled. The
 * hover image takes its own path: mouse moves ask for tracking, WM_MOUSEHOVER paints straight onto
 * the window, and the leave handler repaints to remove it. A click leaves m_toggled alone; it
 * changes through SetChecked.
 */
#include "controls/VxSkin/SkinButton.h"

#include "controls/VxSkin/SkinStrip.h"

#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

using namespace platform;

namespace {

constexpr uint32_t kHoverTimeMs = 1;
constexpr int kImageGrowth = 4;

}  // namespace

CSkinButton::CSkinButton(HWND hwnd, const CreateStruct& create)
    : Button(hwnd, create), m_width(create.rect.Width()), m_height(create.rect.Height())
{
}

bool CSkinButton::RegisterWindowClass()
{
    // The static runs the registration once; later calls get the remembered result, even a failed
    // one.
    static const bool registered = RegisterClassOf<CSkinButton>(kWindowClass);
    return registered;
}

CSkinButton* CSkinButton::Create(int bitmapId, uint32_t style, const Rect& rect, HWND parent, int id)
{
    if (!RegisterWindowClass())
        return nullptr;
    WindowCreate create;
    create.className = kWindowClass;
    create.text = u"button";
    // The kind bits hold one value rather than separate flags, so the caller's kind is cleared
    // before owner-draw is put in.
    create.style = WS_CHILD | (style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    create.rect = rect;
    create.parent = parent;
    create.id = id;
    auto* button = Get<CSkinButton>(CreateWindowEx(create));
    if (button)
        button->LoadImages(bitmapId);
    return button;
}

void CSkinButton::LoadImages(int bitmapId)
{
    // Images take the size the window was created with: for a button 20 wide, image 2 starts at x
    // = 40 of the strip.
    m_images = ImageList::Create(m_width, m_height, ILC_COLOR32, 0, kImageGrowth);
    if (const std::shared_ptr<Bitmap> strip = LoadBitmapResource(bitmapId); strip && m_images)
        m_images->Add(*strip, nullptr);
    Invalidate();
}

void CSkinButton::SetChecked(bool checked)
{
    m_toggled = checked;
    Invalidate();
}

bool CSkinButton::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case OCM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        DrawImage(*item->hDC, ImageFor(item->itemState));
        *result = 1;
        return true;
    }
    case WM_MOUSEHOVER:
        // Straight onto the window, until the next paint; the default handling follows.
        if (!m_toggled) {
            WindowDC dc(Handle());
            DrawImage(dc.Dc(), kFrameHover);
        }
        return false;
    default: return Button::HandleMessage(message, wParam, lParam, result);
    }
}

void CSkinButton::OnMouseMove(Point point, uint32_t keys)
{
    TrackMouseEvent({TME_HOVER | TME_LEAVE, Handle(), kHoverTimeMs});
    Button::OnMouseMove(point, keys);
}

void CSkinButton::OnMouseLeave()
{
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Button::OnMouseLeave();
}

int CSkinButton::ImageFor(uint32_t itemState) const
{
    // The disabled states are tested first, so a toggled button that is disabled does not show the
    // pressed image.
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

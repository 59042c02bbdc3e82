/*
 * Gives a dialog a picture background, rounded corners and dragging by its body. SetBitmap
 * supplies the picture that both erasing and the resize handling depend on; without it those steps
 * leave the work to the base class.
 */
#include "controls/VxSkin/VxSkinDialog.h"

#include "controls/VxSkin/SkinBackground.h"
#include "controls/VxSkin/SkinStrip.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SystemMetrics.h"

using namespace platform;

namespace {

constexpr char16_t kBackgroundFile[] = u"UI\\bg.bmp";

}  // namespace

CVxSkinDialog::CVxSkinDialog(int templateId, HWND parent) : Dialog(templateId), m_parent(parent) {}

intptr_t CVxSkinDialog::DoModal()
{
    return Dialog::DoModal(m_parent);
}

bool CVxSkinDialog::Create()
{
    return Dialog::Create(m_parent);
}

bool CVxSkinDialog::SetBitmap(int bitmapId)
{
    m_background = LoadSkinPicture(kBackgroundFile, bitmapId);
    // The picture may be set before the window exists; the first erase then picks it up.
    if (Handle())
        InvalidateRect(Handle(), nullptr, true);
    return m_background != nullptr;
}

void CVxSkinDialog::SetRoundCorner(int width, int height)
{
    m_cornerWidth = width;
    m_cornerHeight = height;
}

bool CVxSkinDialog::OnEraseBkgnd(DeviceContext& dc)
{
    if (!m_background)
        return false;
    Rect client;
    GetClientRect(Handle(), &client);
    const Size limit{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    PaintSkinBackground(dc, m_background, {client.Width(), client.Height()}, limit);
    return true;
}

void CVxSkinDialog::OnSize()
{
    if (!m_background)
        return;
    // The right and bottom parts of the picture move with the window's size, so the whole client
    // area is repainted, not just the newly exposed strip.
    InvalidateRect(Handle(), nullptr, true);
    Rect client;
    GetClientRect(Handle(), &client);
    const Region outline = Region::FromRoundRect(client, m_cornerWidth, m_cornerHeight);
    SetWindowRgn(Handle(), &outline, true);
}

LRESULT CVxSkinDialog::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        // The base class handles the new size first, and its result is what the caller gets.
        const LRESULT result = Dialog::WindowProc(message, wParam, lParam);
        OnSize();
        return result;
    }
    // The caption press is posted, so the base class sees the ordinary press before the drag
    // begins.
    case WM_LBUTTONDOWN:
        // No caption: the body stands in for it.
        PostMessage(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        break;
    // Swallowed, so the second press of a double click starts no drag.
    case WM_LBUTTONDBLCLK: return 0;
    case WM_ERASEBKGND:
        if (OnEraseBkgnd(*reinterpret_cast<DeviceContext*>(wParam)))
            return 1;
        break;
    default: break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

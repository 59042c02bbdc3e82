#include "controls/ColorCStatic/TransStatic.h"

#include "platform/gfx/RasterOps.h"
#include "platform/ui/Paint.h"

using namespace platform;

namespace {

// The colour of a picture's pixels that let the parent show through.
constexpr uint32_t kKeyRed = 0x0000FF;
// Where the mask is set the destination stays, elsewhere the picture is copied.
constexpr uint32_t kKeepMaskedRop = 0xCCAA0020;

}  // namespace

CTransStatic::CTransStatic(HWND hwnd, const CreateStruct& cs) : Static(hwnd, cs) {}

bool CTransStatic::RegisterWindowClass()
{
    return RegisterClassOf<CTransStatic>(u"TransStatic");
}

bool CTransStatic::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != OCM_CTLCOLORSTATIC)
        return Static::HandleMessage(message, wParam, lParam, result);
    auto* dc = reinterpret_cast<DeviceContext*>(wParam);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_textColor);
    *result = reinterpret_cast<LRESULT>(NullBrushHandle());
    return true;
}

bool CTransStatic::OnEraseBackground(DeviceContext& dc)
{
    // Each window draws into pixels of its own, so the copy is shown at once: nothing of the
    // parent lies under a control that has not drawn itself yet.
    if (!m_background)
        CaptureBackground();
    if (!m_background)
        return true;
    DeviceContext copy;
    copy.SelectBitmap(m_background);
    Rect client;
    GetClientRect(Handle(), &client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &copy, 0, 0, SRCCOPY);
    return true;
}

// The parent's pixels under the control, once; they are never refreshed, so a moved static
// keeps showing its first place's background.
void CTransStatic::CaptureBackground()
{
    const HWND parent = Parent();
    if (!parent)
        return;
    Rect place;
    GetWindowRect(Handle(), &place);
    MapWindowRect(nullptr, parent, &place);
    WindowDC parentDc(parent);
    m_background = parentDc.Dc().CreateCompatibleBitmap(place.Width(), place.Height());
    if (!m_background)
        return;
    DeviceContext copy;
    copy.SelectBitmap(m_background);
    copy.BitBlt(0, 0, place.Width(), place.Height(), &parentDc.Dc(), place.left, place.top, SRCCOPY);
}

void CTransStatic::OnPaint(DeviceContext& dc)
{
    auto picture = BitmapFromHandle(reinterpret_cast<HBITMAP>(GetImage(IMAGE_BITMAP)));
    if (picture)
        return PaintKeyedPicture(dc, picture);
    Static::OnPaint(dc);
}

void CTransStatic::PaintKeyedPicture(DeviceContext& dc, const std::shared_ptr<Bitmap>& picture)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const int width = client.Width();
    const int height = client.Height();
    auto colour = Bitmap::CreateColor(width, height, kKeyRed);
    auto mask = Bitmap::CreateMonochrome(width, height);
    if (!colour || !mask)
        return;
    DeviceContext colourDc;
    colourDc.SelectBitmap(colour);
    DeviceContext pictureDc;
    pictureDc.SelectBitmap(picture);
    colourDc.BitBlt(0, 0, picture->Width(), picture->Height(), &pictureDc, 0, 0, SRCCOPY);
    DeviceContext maskDc;
    maskDc.SelectBitmap(mask);
    colourDc.SetBkColor(kKeyRed);  // a colour-to-mono copy sets the pixels of the background colour
    maskDc.BitBlt(0, 0, width, height, &colourDc, 0, 0, SRCCOPY);
    dc.MaskBlt(0, 0, width, height, &colourDc, 0, 0, mask.get(), 0, 0, kKeepMaskedRop);
}

void CTransStatic::OnTextChanged()
{
    Invalidate(true);
    UpdateWindow(Handle());
}

/*
 * Shows one picture in a borderless, top-most window of its own size, cut to shape when a
 * see-through colour is set. The picture and the colour are kept apart from the window, so both
 * may be set before Show, which creates the window, shapes it and paints it at once. The window
 * finds its object through the pointer stored while it is being created, and paints from the held
 * picture handle.
 */
#include "dialogs/SplashWindow.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterOps.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr char16_t kTitle[] = u"Banner";
constexpr uint32_t kClassStyle = 0x3000;  // byte-aligned window and client area
constexpr uint32_t kLightGray = 0xC0C0C0;
constexpr uint32_t kColorMask = 0xFFFFFF;

// The pixels of the picture that are not of the see-through colour.
Region OpaquePart(const Bitmap& picture, uint32_t transparentColor)
{
    // The colour is converted once to the pixels' own layout; the mask then leaves the top byte of
    // each pixel out of the comparison.
    const uint32_t key = ColorRefToPixel(transparentColor);
    const PixelBuffer& pixels = picture.Pixels();
    Region opaque;
    for (int y = 0; y < pixels.height; ++y) {
        int x = 0;
        while (x < pixels.width) {
            while (x < pixels.width && (pixels.At(x, y) & kColorMask) == key)
                ++x;
            // Each run of opaque pixels becomes a rectangle one row high. With see-through pixels
            // at 0, 1 and 4 of a five-pixel row, the run starts at 2, ends before 4 and adds {2,
            // y, 4, y + 1}.
            const int start = x;
            while (x < pixels.width && (pixels.At(x, y) & kColorMask) != key)
                ++x;
            // A row that ends in see-through pixels leaves start equal to x, and no empty
            // rectangle is added.
            if (start < x)
                opaque.Combine(opaque, Region(Rect{start, y, x, y + 1}), RGN_OR);
        }
    }
    return opaque;
}

}  // namespace

SplashWindow::SplashWindow(const std::u16string& path, uint32_t transparentColor)
{
    SetBitmapFromFile(path);
    SetTransparentColor(transparentColor);
}

SplashWindow::~SplashWindow()
{
    // The window goes first because it paints from the picture handle.
    Hide();
    FreeBitmap();
}

bool SplashWindow::Show()
{
    Hide();
    WindowClass splashClass;
    splashClass.name = kClassName;
    splashClass.proc = &SplashWindow::SplashWndProc;
    splashClass.style = kClassStyle;
    splashClass.cursor = LoadCursor(IDC_WAIT);
    splashClass.hasBackground = true;
    splashClass.background = kLightGray;
    if (!RegisterClass(splashClass))
        return false;
    const Point at = Placement();
    WindowCreate create;
    create.className = kClassName;
    create.text = kTitle;
    create.style = WS_POPUP;
    create.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    create.rect = Rect{at.x, at.y, at.x + static_cast<int>(m_nWidth), at.y + static_cast<int>(m_nHeight)};
    // SplashWndProc takes this pointer out of the WM_CREATE record.
    create.createParams = this;
    m_hWnd = CreateWindowEx(create);
    if (!m_hWnd)
        return false;
    // The window is shaped while still hidden, so the see-through parts are not shown first.
    ApplyTransparency();
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    return true;
}

// Centred in the screen's full-screen area; a picture larger than that area starts at its
// top or left edge rather than far outside the screen.
Point SplashWindow::Placement() const
{
    // Signed 64-bit arithmetic keeps the difference negative for a large picture, where the
    // unsigned width would wrap. A width of 400 on 1920 gives 1520 / 2 = 760; a width of 2000
    // gives -40, raised to 0.
    const int64_t freeWidth = int64_t{GetSystemMetrics(SM_CXFULLSCREEN)} - m_nWidth;
    const int64_t freeHeight = int64_t{GetSystemMetrics(SM_CYFULLSCREEN)} - m_nHeight;
    return Point{static_cast<int>(std::max<int64_t>(freeWidth / 2, 0)),
                 static_cast<int>(std::max<int64_t>(freeHeight / 2, 0))};
}

bool SplashWindow::Hide()
{
    if (!m_hWnd)
        return false;
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return true;
}

bool SplashWindow::SetBitmap(HBITMAP bitmap)
{
    // The held picture is deleted before the new handle is looked at, so the caller must not pass
    // the handle the splash already holds.
    FreeBitmap();
    if (!bitmap)
        return true;
    // Ownership is taken before the check, so that FreeBitmap can delete a handle that turns out
    // not to be a bitmap.
    m_hBitmap = bitmap;
    const std::shared_ptr<Bitmap> picture = BitmapFromHandle(bitmap);
    if (!picture) {
        FreeBitmap();
        return false;
    }
    m_nWidth = static_cast<uint32_t>(picture->Width());
    m_nHeight = static_cast<uint32_t>(picture->Height());
    return true;
}

bool SplashWindow::SetBitmapFromFile(const std::u16string& path)
{
    const std::shared_ptr<Bitmap> picture = LoadBitmapFile(path);
    // An unreadable file becomes a null handle, which SetBitmap accepts as no picture, so the
    // result is still true.
    return SetBitmap(picture ? MakeBitmapHandle(picture) : nullptr);
}

bool SplashWindow::SetTransparentColor(uint32_t color)
{
    m_crTransparent = color;
    return ApplyTransparency();
}

bool SplashWindow::ApplyTransparency()
{
    const std::shared_ptr<Bitmap> picture = BitmapFromHandle(m_hBitmap);
    // Having nothing to apply counts as success; Show calls this again once the window exists.
    if (!m_hWnd || m_crTransparent == 0 || !picture)
        return true;
    SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    const Region opaque = OpaquePart(*picture, m_crTransparent);
    SetWindowRgn(m_hWnd, &opaque, true);
    return true;
}

void SplashWindow::FreeBitmap()
{
    if (m_hBitmap)
        DeleteBitmapHandle(m_hBitmap);
    m_hBitmap = nullptr;
}

LRESULT SplashWindow::SplashWndProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(create->createParams));
    }
    // Messages that come before WM_CREATE find no pointer here and get the default handling.
    const auto* splash = reinterpret_cast<const SplashWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (message == WM_PAINT && splash) {
        splash->Paint(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void SplashWindow::Paint(HWND hwnd) const
{
    PaintDC dc(hwnd);
    const std::shared_ptr<Bitmap> picture = BitmapFromHandle(m_hBitmap);
    if (!picture)
        return;
    DeviceContext memory;
    memory.SelectBitmap(picture);
    dc.Dc().BitBlt(0, 0, static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), &memory, 0, 0, SRCCOPY);
}

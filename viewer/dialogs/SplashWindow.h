#pragma once

#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

// A borderless, top-most window showing one picture in the middle of the screen; one colour of
// the picture can be made see-through. The splash owns its picture and its window: both go
// when it is destroyed.
class SplashWindow {
public:
    static constexpr char16_t kClassName[] = u"SPLASH";

    SplashWindow() = default;
    // With the picture of a bitmap file and a see-through colour.
    SplashWindow(const std::u16string& path, uint32_t transparentColor);
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Makes and shows the window, replacing one already shown; false when it cannot be made.
    bool Show();
    // Destroys the window; false when there is none.
    bool Hide();
    // Takes the picture (the splash deletes the one it held). None leaves the splash without a
    // picture, keeping its size; a handle that is not a bitmap is deleted and gives false.
    bool SetBitmap(platform::HBITMAP bitmap);
    // A file that cannot be read leaves the splash without a picture.
    bool SetBitmapFromFile(const std::u16string& path);
    // 0 means no see-through colour. Applied at once when the window exists.
    bool SetTransparentColor(uint32_t color);
    bool ApplyTransparency();

    platform::HWND Handle() const { return m_hWnd; }
    platform::HBITMAP Picture() const { return m_hBitmap; }

private:
    platform::HWND m_hWnd = nullptr;
    uint32_t m_crTransparent = 0;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    platform::HBITMAP m_hBitmap = nullptr;

    static platform::LRESULT SplashWndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);
    void Paint(platform::HWND hwnd) const;
    void FreeBitmap();
    platform::Point Placement() const;
};

#pragma once

#include "platform/controls/Static.h"

#include <memory>

// A static drawn over its parent as if it had no background, window class "TransStatic": at its
// first erase it keeps a copy of the parent's pixels under it and erases with that copy from
// then on. A picture it shows lets the parent show through where the picture is pure red.
class CTransStatic : public platform::Static {
public:
    CTransStatic(platform::HWND hwnd, const platform::CreateStruct& cs);

    static bool RegisterWindowClass();

    void SetTextColor(uint32_t color) { m_textColor = color; }

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    void OnPaint(platform::DeviceContext& dc) override;
    void OnTextChanged() override;

private:
    std::shared_ptr<platform::Bitmap> m_background;
    uint32_t m_textColor = 0;

    void CaptureBackground();
    void PaintKeyedPicture(platform::DeviceContext& dc, const std::shared_ptr<platform::Bitmap>& picture);
};

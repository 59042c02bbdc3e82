#pragma once

#include "VxSkin/SubclassedWindow.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/ImageList.h"

#include <memory>

// A small owner-drawn picture button made at run time, with a toggle state: its strip is cut
// into images of the button's size (0 normal, 1 mouse over, 2 pressed, checked or toggled,
// 3 disabled).
class CSkinButton : public SubclassedWindow {
public:
    // Makes the button as a child of `parent` at `rect` (its size is the images' size) with
    // the picture strip of the bitmap resource; false when the window cannot be made.
    bool Create(int bitmapId, uint32_t style, const platform::Rect& rect, platform::HWND parent, int id);

    void SetChecked(bool checked);
    bool IsChecked() const { return m_toggled; }

protected:
    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    std::unique_ptr<platform::ImageList> m_images;
    int m_width = 0;
    int m_height = 0;
    bool m_toggled = false;

    int ImageFor(uint32_t itemState) const;
    void DrawImage(platform::DeviceContext& dc, int image) const;
};

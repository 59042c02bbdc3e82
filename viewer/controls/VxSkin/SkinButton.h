#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/ImageList.h"

#include <memory>

// A small owner-drawn picture button made at run time (window class "SkinButton"), with a
// toggle state: its strip is cut into images of the button's size (0 normal, 1 mouse over,
// 2 pressed, checked or toggled, 3 disabled). A click tells the parent (BN_CLICKED); the
// toggle state is the owner's to flip.
class CSkinButton : public platform::Button {
public:
    static constexpr const char16_t* kWindowClass = u"SkinButton";

    CSkinButton(platform::HWND hwnd, const platform::CreateStruct& create);

    static bool RegisterWindowClass();
    // Makes the button as a child of `parent` at `rect` (its size is the images' size) with
    // the picture strip of the bitmap resource; none when the window cannot be made.
    static CSkinButton* Create(int bitmapId, uint32_t style, const platform::Rect& rect, platform::HWND parent, int id);

    void SetChecked(bool checked);
    bool IsChecked() const { return m_toggled; }

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    void OnMouseMove(platform::Point point, uint32_t keys) override;
    void OnMouseLeave() override;

private:
    std::unique_ptr<platform::ImageList> m_images;
    int m_width = 0;
    int m_height = 0;
    bool m_toggled = false;

    void LoadImages(int bitmapId);
    int ImageFor(uint32_t itemState) const;
    void DrawImage(platform::DeviceContext& dc, int image) const;
};

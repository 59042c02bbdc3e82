#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Dialog.h"

#include <memory>

// A dialog base with a skinned background drawn from one picture, a window outline with rounded
// corners, and no caption: a press anywhere on its client area drags the whole window. Without
// a background it paints and sizes as a plain dialog and only gains the dragging.
class CVxSkinDialog : public platform::Dialog {
public:
    CVxSkinDialog(int templateId, platform::HWND parent);

    using platform::Dialog::Create;
    using platform::Dialog::DoModal;
    // Runs or makes the dialog with the parent given at construction.
    intptr_t DoModal();
    bool Create();

    // Takes the background from the file "UI\\bg.bmp" in the current folder when that loads,
    // else from the bitmap resource; false (and no background) when neither loads. An open
    // window is repainted.
    bool SetBitmap(int bitmapId);
    // The ellipse that rounds the window's corners; it takes effect at the next resize.
    void SetRoundCorner(int width, int height);

    // Paints the background over the client area; false without a background (the default
    // erasing is then left to run). A derived dialog may call it from its own erase handling.
    bool OnEraseBkgnd(platform::DeviceContext& dc);

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    platform::HWND m_parent;
    std::shared_ptr<platform::Bitmap> m_background;
    int m_cornerWidth = 0;
    int m_cornerHeight = 0;

    void OnSize();
};

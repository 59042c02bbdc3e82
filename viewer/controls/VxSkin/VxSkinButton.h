#pragma once

#include "VxSkin/SubclassedWindow.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <memory>

// Posted to the other controls of a radio-behaving skin button's group when it is checked.
constexpr uint32_t WM_SKINBUTTON_UNCHECK = 0x500;

// How a skin button reacts to clicks, taken from its button style when it is subclassed.
enum class SkinBehaviour : int { Push = 0, CheckBox = 2, Radio = 4 };

// A button drawn from a strip of frames (normal, hover, pressed or checked, disabled, and an
// optional mask frame): subclasses a dialog's button, turns it owner-drawn, tracks the mouse for
// the hover frame, and behaves as a push button, check box or radio button by its style.
class CVxSkinButton : public SubclassedWindow {
public:
    CVxSkinButton();

    // Loads the strip (a skin file replaces the resources of the ids that have one), records
    // the frame size (the strip's width over 4, over 5 with the mask frame) and sizes the button
    // to one frame. Every drawing style draws the frame at its own size. False when no picture
    // loaded: the button then draws nothing but its caption.
    bool LoadBitmaps(int bitmapId, int drawingStyle, int drawEdge, short focusMargin, bool maskFrame);
    // The size of one frame.
    void GetFrameSize(int* width, int* height) const;

    bool IsChecked() const { return m_checked; }
    SkinBehaviour Behaviour() const { return m_behaviour; }

protected:
    void PreSubclassWindow() override;
    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    bool m_checked = false;
    SkinBehaviour m_behaviour = SkinBehaviour::Push;
    bool m_maskFrame = false;
    bool m_mouseOver = false;
    bool m_buttonDown = false;
    std::shared_ptr<platform::Bitmap> m_strip;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    short m_focusMargin = 0;
    uint32_t m_textColor;
    bool m_drawEdge = false;

    void SetCheck(bool check);
    void UncheckGroup();
    void ClickCheck();
    bool CursorOverButton() const;
    bool Pushed() const;
    bool FollowPress();
    void DrawItem(const platform::DRAWITEMSTRUCT& item);
    void DrawCaption(platform::DeviceContext& dc, platform::Rect area, uint32_t itemState);
    void OnMouseMove();
    void OnLButtonDown();
};

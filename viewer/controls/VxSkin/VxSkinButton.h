#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <memory>

// Posted to the other controls of a radio-behaving skin button's group when it is checked.
constexpr uint32_t WM_SKINBUTTON_UNCHECK = 0x500;

// How a skin button reacts to clicks, taken from its button style when it is subclassed.
enum class SkinBehaviour : int { Push = 0, CheckBox = 2, Radio = 4 };

// A button drawn from a strip of frames (normal, hover, pressed or checked, disabled, and an
// optional mask frame): takes over a dialog's button, turns it owner-drawn, tracks the mouse for
// the hover frame, and behaves as a push button, check box or radio button by its style. The
// check state is the button's own (BM_GETCHECK); a push button keeps it unchecked.
class CVxSkinButton : public platform::Button {
public:
    CVxSkinButton(platform::HWND hwnd, const platform::CreateStruct& create);

    // Takes over a button window: from now on it is a skin button, whose behaviour follows the
    // button's style at this moment; a skin button already is answered as it is. None for a
    // window that is no button.
    static CVxSkinButton* SubclassWindow(platform::HWND button);
    static CVxSkinButton* SubclassDlgItem(int id, platform::HWND parent);

    // Loads the strip (a skin file replaces the resources of the ids that have one), records
    // the frame size (the strip's width over 4, over 5 with the mask frame) and sizes the button
    // to one frame. Every drawing style draws the frame at its own size. False when no picture
    // loaded: the button then draws nothing but its caption.
    bool LoadBitmaps(int bitmapId, int drawingStyle, int drawEdge, short focusMargin, bool maskFrame);
    // The size of one frame.
    void GetFrameSize(int* width, int* height) const;

    bool IsChecked() const { return GetCheck() != platform::BST_UNCHECKED; }
    SkinBehaviour Behaviour() const { return m_behaviour; }

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    void OnMouseDown(int button, platform::Point point, uint32_t keys) override;
    void OnMouseUp(int button, platform::Point point, uint32_t keys) override;
    void OnDoubleClick(int button, platform::Point point, uint32_t keys) override;
    void OnMouseMove(platform::Point point, uint32_t keys) override;
    void OnMouseLeave() override;
    bool OnKeyDown(uint32_t key, platform::LPARAM flags) override;
    void OnKillFocus(platform::HWND next) override;

private:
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

    void ChangeCheck(bool check);
    void UncheckGroup();
    void ClickCheck();
    bool CursorOverButton() const;
    bool Pushed() const;
    bool FollowPress();
    void DrawItem(const platform::DRAWITEMSTRUCT& item);
    void DrawCaption(platform::DeviceContext& dc, platform::Rect area, uint32_t itemState);
};

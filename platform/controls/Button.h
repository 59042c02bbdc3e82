#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ControlImage.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/Icon.h"

#include <memory>

namespace platform {

// Button styles: the low four bits are the kind of button.
enum ButtonStyle : uint32_t {
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_3STATE = 0x5,
    BS_AUTO3STATE = 0x6,
    BS_GROUPBOX = 0x7,
    BS_USERBUTTON = 0x8,
    BS_AUTORADIOBUTTON = 0x9,
    BS_PUSHBOX = 0xA,
    BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF,
    BS_LEFTTEXT = 0x20,
    BS_RIGHTBUTTON = BS_LEFTTEXT,
    BS_TEXT = 0x0,
    BS_ICON = 0x40,
    BS_BITMAP = 0x80,
    BS_LEFT = 0x100,
    BS_RIGHT = 0x200,
    BS_CENTER = 0x300,
    BS_TOP = 0x400,
    BS_BOTTOM = 0x800,
    BS_VCENTER = 0xC00,
    BS_PUSHLIKE = 0x1000,
    BS_MULTILINE = 0x2000,
    BS_NOTIFY = 0x4000,
    BS_FLAT = 0x8000,
};

enum ButtonMessage : uint32_t {
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_GETSTATE = 0x00F2,
    BM_SETSTATE = 0x00F3,
    BM_SETSTYLE = 0x00F4,
    BM_CLICK = 0x00F5,
    BM_GETIMAGE = 0x00F6,
    BM_SETIMAGE = 0x00F7,
};

enum ButtonStateFlags : uint32_t {
    BST_UNCHECKED = 0x0,
    BST_CHECKED = 0x1,
    BST_INDETERMINATE = 0x2,
    BST_PUSHED = 0x4,
    BST_FOCUS = 0x8,
};

// WM_COMMAND codes a button sends its parent; the focus ones only with BS_NOTIFY.
enum ButtonNotification : unsigned {
    BN_CLICKED = 0,
    BN_DOUBLECLICKED = 5,
    BN_SETFOCUS = 6,
    BN_KILLFOCUS = 7,
};

// How a button of a style behaves and looks.
enum class ButtonKind { Push, CheckBox, Radio, GroupBox, OwnerDraw };
ButtonKind ButtonKindOf(uint32_t style);

// The window class "Button": push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons, chosen by the style's low four bits (read at each use, so that code that
// changes the style later, as the dialog manager and subclassing code do, is followed).
class Button : public Control {
public:
    Button(HWND hwnd, const CreateStruct& cs);

    static bool Register();

    ButtonKind Kind() const { return ButtonKindOf(Style()); }
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; push buttons and group boxes stay
    // unchecked, two-state buttons take any non-zero value as checked.
    int GetCheck() const { return m_check; }
    void SetCheck(int check);
    // The check and the BST_PUSHED and BST_FOCUS bits.
    uint32_t GetState() const;
    // Shows the button pressed or released, as a press of the mouse does.
    void SetPushed(bool pushed);
    // Replaces the low word of the style (the kind and the alignment); the dialog manager moves
    // the default button this way.
    void SetButtonStyle(uint32_t style, bool redraw);
    // Acts as a click of the mouse: changes an automatic button's check and tells the parent.
    void Click();
    // BM_SETIMAGE: returns the previous image of that type.
    uintptr_t SetImage(uint32_t type, uintptr_t handle);
    uintptr_t GetImage(uint32_t type) const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    void OnMouseMove(Point point, uint32_t keys) override;
    void OnMouseLeave() override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    bool OnKeyUp(uint32_t key, LPARAM flags) override;
    bool OnChar(char16_t character, LPARAM flags) override;
    void OnSetFocus(HWND previous) override;
    void OnKillFocus(HWND next) override;
    void OnEnable(bool enabled) override;
    void OnCaptureChanged(HWND newCapture) override;
    void OnSize(Size client) override;
    void OnFontChanged() override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    enum class Press { None, Mouse, Space };

    int m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_hot = false;
    Press m_press = Press::None;
    // What changed since the last owner-draw paint (ODA_*).
    uint32_t m_drawAction = 0;
    ControlImage m_image;

    bool Clickable() const;
    void EndPress();
    void ChangeAutomaticCheck();
    void NotifyFocus(unsigned code) const;
    void MarkChanged(uint32_t action);
    void SendDrawItem(DeviceContext& dc);
    void ShapeGroupBox();
};

}  // namespace platform

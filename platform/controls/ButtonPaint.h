#pragma once

#include "platform/controls/Button.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Theme.h"

#include <memory>
#include <string_view>

namespace platform {

// Everything a button's look depends on, apart from the theme.
struct ButtonLook {
    ButtonKind kind = ButtonKind::Push;
    uint32_t style = 0;  // BS_ alignment, BS_MULTILINE, BS_PUSHLIKE, BS_LEFTTEXT
    std::u16string_view text;
    int check = BST_UNCHECKED;
    bool pressed = false;
    bool hot = false;
    bool focused = false;
    bool isDefault = false;
    bool enabled = true;
    uint32_t textColor = 0x000000;      // the parent's answer to the colour question
    const Brush* background = nullptr;  // what fills behind check boxes, radios and group boxes
    std::shared_ptr<Bitmap> bitmap;     // drawn in place of the text (BS_BITMAP)
    const Icon* icon = nullptr;         // drawn in place of the text (BS_ICON)
};

// The side of the square mark of a check box or radio button.
constexpr int kButtonMarkSize = 13;
// The gap between a mark and its text.
constexpr int kButtonMarkGap = 5;

// The square of a check box's or radio button's mark within the button: at the left (the right
// with BS_LEFTTEXT), centred vertically unless BS_TOP / BS_BOTTOM; shrunk to fit a smaller button.
Rect ButtonMarkRect(const Rect& area, uint32_t style);
// Where the text goes beside the mark.
Rect ButtonMarkTextRect(const Rect& area, uint32_t style);

// The only part of a group box that exists as a window: its caption line and its frame, so that
// the controls inside, which lie below it, show through.
Region GroupBoxShape(const Rect& area, int captionHeight);

void PaintButton(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme);
void PaintPushButton(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme);
void PaintCheckMarkButton(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme);
void PaintGroupBox(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme);
// The box of a check box alone: accent fill with a white tick when checked, a white dash when
// indeterminate.
void PaintCheckBoxMark(DeviceContext& dc, const Rect& box, const ButtonLook& look, const Theme& theme);
// The circle of a radio button alone: an accent ring and dot when checked.
void PaintRadioMark(DeviceContext& dc, const Rect& box, const ButtonLook& look, const Theme& theme);

}  // namespace platform

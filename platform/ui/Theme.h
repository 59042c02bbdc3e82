#pragma once

#include <cstdint>

namespace platform {

// The colours (COLORREF, 0x00BBGGRR) and edges of the standard controls' one look: flat faces
// with a one-pixel border, an accent colour for focus, selection and checked marks. Controls
// draw from a theme, so that a program can give its own controls another one.
struct Theme {
    // Dialogs and buttons.
    uint32_t face = 0xF0F0F0;
    uint32_t faceHot = 0xFBF1E5;
    uint32_t facePressed = 0xF7E4CC;
    uint32_t faceDisabled = 0xF4F4F4;
    uint32_t border = 0xADADAD;
    uint32_t borderHot = 0xD77800;
    uint32_t borderDisabled = 0xD9D9D9;
    uint32_t text = 0x000000;
    uint32_t grayText = 0x8C8C8C;
    // Fields: edits, lists, drop-downs.
    uint32_t window = 0xFFFFFF;
    uint32_t windowText = 0x000000;
    uint32_t fieldBorder = 0x7A7A7A;
    // The accent: focus borders, default buttons, checked marks, the selection.
    uint32_t accent = 0xD77800;
    uint32_t accentText = 0xFFFFFF;
    uint32_t selection = 0xD77800;
    uint32_t selectionText = 0xFFFFFF;
    uint32_t selectionInactive = 0xD9D9D9;
    uint32_t selectionInactiveText = 0x000000;
    uint32_t hotItem = 0xFCF3E5;
    // Headers, grid lines, bars.
    uint32_t headerFace = 0xFFFFFF;
    uint32_t headerDivider = 0xE5E5E5;
    uint32_t gridLine = 0xF0F0F0;
    uint32_t barFill = 0x06B025;
    uint32_t barBack = 0xE6E6E6;
    uint32_t trackChannel = 0xE7EAEA;
    // Tooltips and popups.
    uint32_t infoBack = 0xFFFFFF;
    uint32_t infoText = 0x575757;
    uint32_t infoBorder = 0x767676;
    uint32_t menuBack = 0xF9F9F9;
    uint32_t menuHot = 0xE8CC91;
    uint32_t menuSeparator = 0xD7D7D7;
};

// The look every standard control starts with.
const Theme& DefaultTheme();

}  // namespace platform

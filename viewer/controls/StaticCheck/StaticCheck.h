#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <string>

// The select-all check box of a dialog, control 1032: hidden at start, read and set, and placed
// for the dialog's layout at a size scaled for the screen's pixel density. It has no window of
// its own.
class CStaticCheck {
public:
    static constexpr int kCheckBoxId = 1032;

    CStaticCheck() = default;
    virtual ~CStaticCheck() = default;

    // Hides the check box; the size arguments are kept for the callers' sake and not used.
    void Init(platform::HWND dialog, int width, int height);
    int GetCheck(platform::HWND dialog) const;
    void SetCheck(platform::HWND dialog, int check);
    // Moves the check box to its place for the layout type; a dialog without it is left alone.
    void Reposition(platform::HWND dialog, int layoutType);
    // Takes the caption beside the box; the box shows no caption of its own.
    void UpdateCaption(platform::HWND owner, const std::u16string& text, int x, int y, int viewMode);
};

// Where the box goes: a 12-pixel square at 96 pixels per inch (scaled by 96 over the density and
// truncated) whose right edge sits at the layout's preset point.
platform::Rect SelectAllBoxRect(int layoutType, int dpiX, int dpiY);

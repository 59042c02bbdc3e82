/*
 * Drives a dialog's select-all check box purely through the dialog's handle, looking the control
 * up by id on each call and keeping no state. Reposition takes the screen density from the
 * dialog's device context and lets SelectAllBoxRect turn it and the layout type into a rectangle.
 */
#include "controls/StaticCheck/StaticCheck.h"

#include "platform/controls/Button.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

constexpr double kBaseDpi = 96.0;
constexpr double kBoxSide = 12.0;

struct Preset {
    int x;
    int y;
};

// The main window's layout offsets, both 0 in every layout the viewer has.
constexpr int kLayoutOffsetX = 0;
constexpr int kLayoutOffsetY = 0;

// Unknown layout types share the point (547, 671), which is also what type 2 gives while both
// offsets are 0.
Preset PresetFor(int layoutType)
{
    switch (layoutType) {
    case 0: return {1440, 1024};
    case 1: return {547, 791};
    case 2: return {547 - kLayoutOffsetY / 2, 671 - kLayoutOffsetX};
    default: return {547, 671};
    }
}

}  // namespace

Rect SelectAllBoxRect(int layoutType, int dpiX, int dpiY)
{
    const double scaleX = kBaseDpi / dpiX;
    const double scaleY = kBaseDpi / dpiY;
    const Preset preset = PresetFor(layoutType);
    // The side is cut to whole pixels: 12 at 96 dpi, 9 at 120 dpi (from 9.6) and 6 at 192 dpi.
    // Layout 1 at 96 dpi gives a box from (535, 791) to (547, 803).
    const int width = static_cast<int>(kBoxSide * scaleX);
    const int height = static_cast<int>(kBoxSide * scaleY);
    const int left = preset.x - height;
    return {left, preset.y, left + width, preset.y + height};
}

void CStaticCheck::Init(HWND dialog, int, int)
{
    // A hidden box still answers messages, so GetCheck and SetCheck work on it. Nothing in this
    // class shows it again.
    ShowWindow(GetDlgItem(dialog, kCheckBoxId), SW_HIDE);
}

int CStaticCheck::GetCheck(HWND dialog) const
{
    return static_cast<int>(SendMessage(GetDlgItem(dialog, kCheckBoxId), BM_GETCHECK, 0, 0));
}

void CStaticCheck::SetCheck(HWND dialog, int check)
{
    // Any non-zero value ticks the box.
    SendMessage(GetDlgItem(dialog, kCheckBoxId), BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CStaticCheck::Reposition(HWND dialog, int layoutType)
{
    const HWND box = GetDlgItem(dialog, kCheckBoxId);
    if (!box)
        return;
    WindowDC screen(dialog);
    const Rect place =
        SelectAllBoxRect(layoutType, screen.Dc().GetDeviceCaps(LOGPIXELSX), screen.Dc().GetDeviceCaps(LOGPIXELSY));
    MoveWindow(box, place.left, place.top, place.Width(), place.Height(), true);
}

void CStaticCheck::UpdateCaption(HWND, const std::u16string&, int, int, int) {}

/*
 * Derives a dialog's base units from its font, uses them to turn dialog units into pixels, and
 * grows client rectangles into window rectangles. MapDialogRect takes the units kept in the
 * dialog's record instead of measuring the font again. AdjustWindowRectEx takes its margins from
 * LayOutFrame, so both agree on frame and caption sizes.
 */
#include "platform/ui/DialogUnits.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/DialogRecord.h"
#include "platform/ui/FrameLayout.h"
#include "platform/ui/WindowStyles.h"

#include <memory>

namespace platform {

namespace {

constexpr std::u16string_view kAlphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLettersPerCase = 26;
constexpr int kQuartersPerUnit = 4;
constexpr int kEighthsPerUnit = 8;
constexpr int kDefaultPointSize = 8;
// A window size large enough that every frame part has its full size.
constexpr int kRoomyWindow = 4096;
// The height of a menu bar.
constexpr int kMenuBarHeight = 20;

// value * numerator / denominator rounded to the nearest integer, halves away from zero.
int ScaleRounded(int value, int numerator, int denominator)
{
    // The product is widened so that it cannot overflow int. Half the divisor is added away from
    // zero because division truncates: -3 * 6 / 4 becomes (-18 - 2) / 4 = -5.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

Size DialogBaseUnitsOf(const std::shared_ptr<Font>& font)
{
    DeviceContext dc;
    dc.SelectFont(font);
    const int width = dc.GetTextExtent(kAlphabet).cx;
    // The alphabet has 52 letters, so width / 26 is twice the average, and adding 1 before halving
    // rounds it: 338 gives 13, then 7.
    return {(width / kLettersPerCase + 1) / 2, dc.GetTextMetrics().height};
}

Rect DialogUnitsToPixels(const Rect& units, Size baseUnits)
{
    // Edges are scaled one by one, so rectangles that touch in dialog units still touch in pixels,
    // though equal widths may come out a pixel apart.
    return {ScaleRounded(units.left, baseUnits.cx, kQuartersPerUnit),
            ScaleRounded(units.top, baseUnits.cy, kEighthsPerUnit),
            ScaleRounded(units.right, baseUnits.cx, kQuartersPerUnit),
            ScaleRounded(units.bottom, baseUnits.cy, kEighthsPerUnit)};
}

std::shared_ptr<Font> DefaultDialogFont()
{
    return Font::CreatePointFont(kDefaultPointSize * 10, u"MS Shell Dlg");
}

long GetDialogBaseUnits()
{
    static const Size units = DialogBaseUnitsOf(DefaultDialogFont());
    return static_cast<long>(static_cast<uint32_t>(units.cx) | (static_cast<uint32_t>(units.cy) << 16));
}

bool MapDialogRect(HWND dialog, Rect* rect)
{
    const auto record = detail::FindDialog(dialog);
    if (!record || !rect)
        return false;
    *rect = DialogUnitsToPixels(*rect, record->baseUnits);
    return true;
}

bool AdjustWindowRectEx(Rect* rect, uint32_t style, bool menu, uint32_t exStyle)
{
    if (!rect)
        return false;
    const uint32_t frameStyle = style & ~(WS_VSCROLL | WS_HSCROLL);
    // On a roomy window without scroll bars, the distances between window and client edges are the
    // full frame thickness, whatever the size of the caller's rectangle.
    const detail::FrameLayout layout = detail::LayOutFrame(frameStyle, exStyle, {kRoomyWindow, kRoomyWindow});
    rect->left -= layout.client.left;
    rect->top -= layout.client.top + (menu ? kMenuBarHeight : 0);
    rect->right += kRoomyWindow - layout.client.right;
    rect->bottom += kRoomyWindow - layout.client.bottom;
    return true;
}

}  // namespace platform

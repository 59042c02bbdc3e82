/*
 * Lays an open dialog out again from its template at another pixel density. SetFont parses the
 * template, derives two fonts, measures the dialog font for its base units, and checks the bounds
 * before it touches the window. It then sets the fonts and moves the windows, noting the previous
 * fonts as it goes. Restore hands those back and then deletes the fonts made here; the destructor
 * calls it too.
 */
#include "controls/DlgFontResizer/DlgFontResizer.h"

#include "platform/gfx/Font.h"
#include "platform/ui/DialogStyles.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

#include <memory>

using namespace platform;

namespace {

constexpr char16_t kFallbackFace[] = u"Microsoft Sans Serif";
constexpr int kFallbackPoints = 8;
constexpr double kPointsPerInch = 72.0;
// Added before the height is truncated: 0.5 rounds to the nearest pixel, 1.5 does the same and
// adds one. At 96 pixels per inch 8 points are 10.67 pixels, which gives 11 for the dialog and 12
// for its controls.
constexpr double kDialogRounding = 0.5;
constexpr double kControlRounding = 1.5;
constexpr char16_t kAlphabet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kHalfAlphabet = 26;
// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height.
constexpr double kXUnit = 0.25;
constexpr double kYUnit = 0.125;
// The largest font and window side a layout may ask for. A damaged template can ask for a font
// of thousands of points or a dialog of 32767 units, whose window pixels could not be had; the
// viewer's own templates stay far below both.
constexpr int kMaxFontPixels = 256;
constexpr int kMaxSidePixels = 4096;

int ToPixels(int value, int baseUnit, double unit)
{
    // The half rounds positive values to the nearest pixel: 7 units at a base width of 6 are 10.5
    // and become 11.
    return static_cast<int>(value * baseUnit * unit + 0.5);
}

// The horizontal unit from the width of both alphabets, the vertical one from the text height.
Size BaseUnitsOf(HWND dialog, const std::shared_ptr<Font>& font)
{
    WindowDC dc(dialog);
    dc.Dc().SelectFont(font);
    const int height = dc.Dc().GetTextMetrics().height;
    const int width = dc.Dc().GetTextExtent(kAlphabet).cx;
    // The average width of the 52 letters, rounded to nearest in whole numbers: a width of 312
    // gives 12, then 13 / 2 = 6, while 338 gives 13, then 14 / 2 = 7.
    return {(width / kHalfAlphabet + 1) / 2, height};
}

bool FontWithinBounds(const LogFont& font)
{
    // Both signs are tested because TemplateFontAt answers negative heights, which ask for a
    // character height rather than a cell height.
    return font.height >= -kMaxFontPixels && font.height <= kMaxFontPixels;
}

bool SideWithinBounds(int value, int baseUnit, double unit)
{
    const int pixels = ToPixels(value, baseUnit, unit);
    return pixels >= -kMaxSidePixels && pixels <= kMaxSidePixels;
}

bool SizeWithinBounds(int16_t cx, int16_t cy, Size baseUnits)
{
    return SideWithinBounds(cx, baseUnits.cx, kXUnit) && SideWithinBounds(cy, baseUnits.cy, kYUnit);
}

// Whether the dialog and every control the layout moves come out within the bounds.
bool LayoutWithinBounds(const DialogTemplate& dialog, Size baseUnits)
{
    if (!SizeWithinBounds(dialog.cx, dialog.cy, baseUnits))
        return false;
    // The controls of a plain template are not moved, so their sizes do not matter.
    if (!dialog.extended)
        return true;
    for (const DialogItemTemplate& item : dialog.items) {
        if (!SizeWithinBounds(item.cx, item.cy, baseUnits))
            return false;
    }
    return true;
}

}  // namespace

LogFont TemplateFontAt(const DialogTemplate& dialog, double pixelsPerInch, double extraPixels)
{
    LogFont font;
    int points = kFallbackPoints;
    font.faceName = kFallbackFace;
    if (dialog.hasFont) {
        points = dialog.font.pointSize;
        // A point size with the top bit set is a negated one.
        if (points > INT16_MAX)
            points = 0x10000 - points;
        font.weight = dialog.font.weight;
        font.italic = dialog.font.italic;
        font.faceName = dialog.font.face;
    }
    const double pixels = points * pixelsPerInch / kPointsPerInch;
    font.height = -static_cast<int>(pixels + extraPixels);
    return font;
}

CDlgFontResizer::~CDlgFontResizer()
{
    Restore();
}

bool CDlgFontResizer::SetFont(const void*, HWND dialog, int templateId, double pixelsPerInch)
{
    // Runs before the checks, so even a call that fails releases an earlier dialog. When the same
    // dialog is set again, WM_GETFONT below then answers its own font and not one made here, which
    // is about to be deleted.
    Restore();
    const ResourceBytes bytes = FindResource(ResourceKind::Dialog, templateId);
    DialogTemplate parsed;
    if (!IsWindow(dialog) || bytes.Empty() || !ParseDialogTemplate(bytes.data, bytes.size, &parsed))
        return false;
    const LogFont dialogFont = TemplateFontAt(parsed, pixelsPerInch, kDialogRounding);
    const LogFont controlFont = TemplateFontAt(parsed, pixelsPerInch, kControlRounding);
    // Tested before a font is created, so an oversized one is never made or measured.
    if (!FontWithinBounds(dialogFont) || !FontWithinBounds(controlFont))
        return false;
    const std::shared_ptr<Font> font = Font::Create(dialogFont);
    const Size baseUnits = BaseUnitsOf(dialog, font);
    if (!LayoutWithinBounds(parsed, baseUnits))
        return false;
    // From here on the window changes. A non-null m_dialog is what tells Restore there is
    // something to undo.
    m_dialog = dialog;
    m_dialogFont = MakeFontHandle(font);
    m_controlFont = MakeFontHandle(Font::Create(controlFont));
    // Has to be read before WM_SETFONT replaces it.
    m_previousFont = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_dialogFont), 1);
    LayOutDialog(parsed, baseUnits);
    // Plain templates give only their font: their controls are left where they are.
    if (parsed.extended)
        LayOutControls(parsed, baseUnits);
    return true;
}

void CDlgFontResizer::LayOutDialog(const DialogTemplate& dialog, Size baseUnits)
{
    Point origin{0, 0};
    // The client area's top left corner stays where it is on the screen, and the rectangle built
    // from it is the client area. With base units of 6 by 13, a dialog of 200 by 100 units gets
    // 300 by 163 pixels; the frame, caption and menu are added around that.
    ClientToScreen(m_dialog, &origin);
    Rect rect{origin.x, origin.y, origin.x + ToPixels(dialog.cx, baseUnits.cx, kXUnit),
              origin.y + ToPixels(dialog.cy, baseUnits.cy, kYUnit)};
    AdjustWindowRectEx(&rect, dialog.style, !dialog.menu.Empty(), dialog.exStyle);
    // MoveWindow takes a child's position relative to its parent, but a top-level window's in
    // screen coordinates.
    if (dialog.style & WS_CHILD)
        MapWindowRect(nullptr, GetParent(m_dialog), &rect);
    MoveWindow(m_dialog, rect.left, rect.top, rect.Width(), rect.Height(), true);
}

void CDlgFontResizer::LayOutControls(const DialogTemplate& dialog, Size baseUnits)
{
    // Walks the template's items and the child windows side by side, without going back. For items
    // 10, 20, 30 and windows 10, 99, 20, window 99 is skipped, 20 is placed, and 30 finds nothing,
    // which ends the layout.
    HWND next = GetWindow(m_dialog, GW_CHILD);
    for (const DialogItemTemplate& item : dialog.items) {
        while (next && GetDlgCtrlID(next) != static_cast<int>(item.id))
            next = GetWindow(next, GW_HWNDNEXT);
        if (!next)
            return;
        const HWND control = next;
        // Stepping past the matched window lets a second item with the same id find the next
        // window instead of this one again.
        next = GetWindow(control, GW_HWNDNEXT);
        MoveWindow(control, ToPixels(item.x, baseUnits.cx, kXUnit), ToPixels(item.y, baseUnits.cy, kYUnit),
                   ToPixels(item.cx, baseUnits.cx, kXUnit), ToPixels(item.cy, baseUnits.cy, kYUnit), true);
        // The old font is noted before the new one is set, for Restore to hand back.
        m_controlsPrevious.emplace_back(control, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_controlFont), 1);
    }
}

bool CDlgFontResizer::HadFont(HFONT font) const
{
    // Checks the dialog's previous font and those of the controls, as a font made here may share
    // its handle with either.
    if (font == m_previousFont)
        return true;
    for (const auto& entry : m_controlsPrevious) {
        if (entry.second == font)
            return true;
    }
    return false;
}

bool CDlgFontResizer::Restore()
{
    if (!m_dialog)
        return false;
    // The windows get their old fonts before the new ones are deleted, so none is left using a
    // deleted handle. Windows destroyed in the meantime are passed over.
    if (IsWindow(m_dialog))
        SendMessage(m_dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_previousFont), 1);
    for (const auto& [control, previous] : m_controlsPrevious) {
        if (IsWindow(control))
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(previous), 1);
    }
    // Equal fonts share a handle: one the windows had before stays theirs.
    for (const HFONT made : {m_dialogFont, m_controlFont}) {
        if (!HadFont(made))
            DeleteFontHandle(made);
    }
    // Cleared this late because HadFont reads the list and m_previousFont in the loop above.
    m_controlsPrevious.clear();
    m_dialog = nullptr;
    m_dialogFont = m_previousFont = m_controlFont = nullptr;
    return true;
}

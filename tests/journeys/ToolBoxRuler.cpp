/*
 * Turns a shot of the dialog into a linear map from template units to screen pixels, with a scale
 * and an origin for each axis. Read measures the two white edits and compares them with their
 * known template places; ToScreen and Centre then apply that map to any template rectangle. A
 * ruler keeps the box's screen position from the time of the shot, so it must be read again if the
 * box moves.
 */
#include "ToolBoxRuler.h"

#include "support/display/ScreenChecks.h"

#include <vector>

namespace gtktest {

namespace {

// The edits in the template: left, width, height and the tops of the two.
constexpr int kEditLeft = 326;
constexpr int kEditWidth = 83;
constexpr int kEditHeight = 15;
constexpr int kNewTop = 162;
constexpr int kConfirmTop = 180;
constexpr uint32_t kEditColour = 0xFFFFFF;
constexpr int kEditMinHeight = 10;
// The edits stand in the right part of the box's lower half, in this column (a share of the
// box's width); the disabled old-password edit above them is grey.
constexpr double kEditColumn = 0.82;
constexpr int kColumnWidth = 8;

platform::Rect Edit(int top)
{
    return platform::Rect{kEditLeft, top, kEditLeft + kEditWidth, top + kEditHeight};
}

}  // namespace

platform::Rect ToolBoxRuler::NewPassword()
{
    return Edit(kNewTop);
}

platform::Rect ToolBoxRuler::Confirmation()
{
    return Edit(kConfirmTop);
}

std::optional<ToolBoxRuler> ToolBoxRuler::Read(const platform::PixelBuffer& boxShot, const platform::Rect& box)
{
    const int column = static_cast<int>(box.Width() * kEditColumn);
    const platform::Rect lowerRight{column, box.Height() / 2, column + kColumnWidth, box.Height()};
    std::vector<LineBand> edits;
    // Thinner white bands are dropped, so that they are not counted as edits.
    for (const LineBand& band : BandsOfColour(boxShot, lowerRight, kEditColour))
        if (band.bottom - band.top >= kEditMinHeight)
            edits.push_back(band);
    if (edits.size() != 2)
        return std::nullopt;
    const int line = (edits[0].top + edits[0].bottom) / 2;
    int left = column;
    int right = column;
    // Both walks start at the sampled column on the first edit's middle line, and check the bounds
    // before reading a pixel.
    while (left > 0 && boxShot.At(left - 1, line) == kEditColour)
        --left;
    while (right < box.Width() && boxShot.At(right, line) == kEditColour)
        ++right;
    const double scaleX = static_cast<double>(right - left) / kEditWidth;
    // Tops 36 pixels apart, against 18 units, give a scale of 2.
    const double scaleY = static_cast<double>(edits[1].top - edits[0].top) / (kConfirmTop - kNewTop);
    // With a scale of 2, an edit found at x 700 on the screen puts the origin at 700 - 326 * 2 =
    // 48.
    return ToolBoxRuler(scaleX, scaleY, box.left + left - kEditLeft * scaleX,
                        box.top + edits[0].top - kNewTop * scaleY);
}

platform::Rect ToolBoxRuler::ToScreen(const platform::Rect& units) const
{
    return platform::Rect{
        static_cast<int>(m_originX + units.left * m_scaleX), static_cast<int>(m_originY + units.top * m_scaleY),
        static_cast<int>(m_originX + units.right * m_scaleX), static_cast<int>(m_originY + units.bottom * m_scaleY)};
}

platform::Point ToolBoxRuler::Centre(const platform::Rect& units) const
{
    const platform::Rect onScreen = ToScreen(units);
    return platform::Point{(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2};
}

}  // namespace gtktest

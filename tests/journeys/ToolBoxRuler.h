#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

#include <optional>

namespace gtktest {

// Where a control of the ToolBox's template is on the screen. The dialog's units become pixels
// through its font, so the ruler is read off what the screen shows: the password group's new
// and confirmation edits, white boxes one under the other, fix the units' scale and origin.
class ToolBoxRuler {
public:
    // The ruler of the ToolBox in `box` (on the screen), from a shot of it; nothing while the
    // two edits are not both shown.
    static std::optional<ToolBoxRuler> Read(const platform::PixelBuffer& boxShot, const platform::Rect& box);

    // The two edits, in the template's units.
    static platform::Rect NewPassword();
    static platform::Rect Confirmation();

    platform::Rect ToScreen(const platform::Rect& units) const;
    platform::Point Centre(const platform::Rect& units) const;

private:
    ToolBoxRuler(double scaleX, double scaleY, double originX, double originY)
        : m_scaleX(scaleX), m_scaleY(scaleY), m_originX(originX), m_originY(originY)
    {
    }

    double m_scaleX, m_scaleY, m_originX, m_originY;
};

}  // namespace gtktest

#pragma once

#include "platform/gfx/GdiHandles.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/UiTypes.h"

#include <utility>
#include <vector>

// Re-fonts and re-lays-out an existing dialog as if its template had been laid out at a given
// pixel density: the template's font made at that density, the dialog and each control moved
// and sized from the template's coordinates in the new font's dialog units. Its end (or
// Restore) gives the dialog and its controls their previous fonts back and frees the fonts it
// made; the new sizes and places stay.
class CDlgFontResizer {
public:
    CDlgFontResizer() = default;
    ~CDlgFontResizer();
    CDlgFontResizer(const CDlgFontResizer&) = delete;
    CDlgFontResizer& operator=(const CDlgFontResizer&) = delete;

    // `instance` names the module of the template; the program keeps one resource registry, so
    // the template is found by its id alone. Restores a dialog still attached first. False when
    // the template is missing or damaged, or asks for a font taller than 256 pixels or a dialog or
    // control side longer than 4096 pixels at that density (nothing changes then). A control
    // missing from the dialog (or out of the template's order) stops the layout there; the
    // controls before it stay placed.
    bool SetFont(const void* instance, platform::HWND dialog, int templateId, double pixelsPerInch);
    // True when the resizer was attached and let go of its fonts.
    bool Restore();

private:
    platform::HWND m_dialog = nullptr;
    platform::HFONT m_dialogFont = nullptr;
    platform::HFONT m_previousFont = nullptr;
    platform::HFONT m_controlFont = nullptr;
    std::vector<std::pair<platform::HWND, platform::HFONT>> m_controlsPrevious;

    bool HadFont(platform::HFONT font) const;
    void LayOutDialog(const platform::DialogTemplate& dialog, platform::Size baseUnits);
    void LayOutControls(const platform::DialogTemplate& dialog, platform::Size baseUnits);
};

// The font a template asks for at a density: its own when it has one, else Microsoft Sans Serif
// at 8 points; `extraPixels` makes it that much taller (controls get one more than the dialog).
platform::LogFont TemplateFontAt(const platform::DialogTemplate& dialog, double pixelsPerInch, double extraPixels);

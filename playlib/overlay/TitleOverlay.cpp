/*
 * Wraps the controller in plain functions that accept a null one, so a failed creation passes
 * through harmlessly to a false draw result. A refused format also needs no handling in between,
 * since rendering fails without a writer.
 */
#include "overlay/TitleOverlay.h"

#include <new>

COverlayController* Overlay_Create()
{
    return new (std::nothrow) COverlayController();
}

bool Overlay_SetFormat(COverlayController* controller, int width, int height, int bitsPerPixel, int code)
{
    return controller && controller->SetFormat(width, height, bitsPerPixel, code);
}

void Overlay_SetText(COverlayController* controller, const char16_t* text, const uint8_t foreground[3], int x, int y,
                     bool background, const uint8_t backgroundColour[3], bool flip)
{
    if (!controller)
        return;
    controller->SetText(text, flip, background);
    controller->SetForeground(foreground);
    controller->SetPosition(x, y);
    // The background colour is read only when the outline is wanted, so it may be null otherwise;
    // the foreground must point to three bytes.
    if (background)
        controller->SetBackground(backgroundColour);
}

bool Overlay_DrawAndDestroy(COverlayController* controller, uint8_t* const planes[], const int lineSizes[], int preset)
{
    if (!controller)
        return false;
    bool drawn = false;
    if (planes && lineSizes && controller->Render(preset)) {
        // For packed formats only the first entry of each array is read, so shorter arrays will
        // do.
        const bool planar = controller->Format() == kOverlayYUV422;
        OverlayPlanes picture{{planes[0], planar ? planes[1] : nullptr, planar ? planes[2] : nullptr},
                              {lineSizes[0], planar ? lineSizes[1] : 0, planar ? lineSizes[2] : 0}};
        drawn = controller->Draw(picture);
    }
    controller->End();
    delete controller;
    return drawn;
}

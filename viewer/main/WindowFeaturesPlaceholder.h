#pragma once

#include "WindowFeatures.h"

// The main window while its GPS read-out and the event points are not part of it: the window
// shows no read-out, so each call finds nothing to change.
class WindowFeaturesPlaceholder final : public WindowFeatures {
public:
    void UpdateGpsDisplay(const _GpsValEntry&) override {}
    void SetGpsText(const _GpsValEntry&) override {}
    void ShowDirectionPicture(const _GpsValEntry&) override {}
    void SetGpsTextHighlight(bool) override {}
    void ShowNoHeading() override {}
    void ClearGpsCaption() override {}
    void BlankGpsTexts() override {}
    void ClearCrashPos(bool, bool, bool, bool) override {}
};

#pragma once

#include "WindowFeatures.h"

// The main window while its layout objects are not part of it: the window keeps its fixed
// view-mode-2 places, so each call finds nothing to change.
class WindowFeaturesPlaceholder final : public WindowFeatures {
public:
    void SetRepeatState(bool) override {}
    void ShowMapEntry(bool) override {}
    void ShowGSensorEntry(bool) override {}
    void Relayout() override {}
};

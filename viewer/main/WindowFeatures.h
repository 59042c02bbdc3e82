#pragma once

#include "WZPlayLib.h"

// The sample the read-out shows while there is no position: no index, no fix, no values.
inline constexpr _GpsValEntry kNoGpsFix{-1, 0, -1.0, -1.0, -1.0, -1.0};

// The parts of the main window that stand beside its main road and that the main road keeps
// informed: the layout's repeat marker and view entries.
class WindowFeatures {
public:
    virtual ~WindowFeatures() = default;

    // The layout: the repeat button's picture, the map's and the graph's entries, a relayout.
    virtual void SetRepeatState(bool on) = 0;
    virtual void ShowMapEntry(bool shown) = 0;
    virtual void ShowGSensorEntry(bool shown) = 0;
    virtual void Relayout() = 0;
};
